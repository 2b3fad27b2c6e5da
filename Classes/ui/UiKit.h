#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "player/PlayerTypes.h"
#include "ui/Tags.h"
#include "ui/UiTypes.h"

class UnLockLevelBox;
class YesNoDialog;

// Steps that many screens take.
namespace kit {

// The game's own colours, beside those of engine::colors.
inline constexpr engine::Color kGreen{48, 208, 11};
inline constexpr engine::Color kYellow{245, 222, 77};
inline constexpr engine::Color kOrange{255, 102, 0};
inline constexpr engine::Color kPurple{134, 114, 208};
inline constexpr engine::Color kTitleColor{232, 210, 156};

// --- Words ---

// A text of the "msgInfo" section, and of the castle's interface.
std::string msgText(const std::string& key);
std::string uiText(const std::string& key);
// A text of the map's words, of the dialogues' and of the tips'.
std::string mapText(const std::string& key);
std::string dialogText(const std::string& key);
std::string tipText(const std::string& key);
// A label and its value, the items of a list, and a number of hundredths, punctuated as the language writes them.
std::string labelled(const std::string& label, const std::string& value);
std::string listed(const std::vector<std::string>& items);
std::string percent(const std::string& number);
// A sum of four digits and more with the language's mark between its thousands ("64,900", "64.900").
std::string grouped(long long number);
// A text with an addition in brackets after it, "Warden's Suit (3/5)": spaced where the language spaces, in full-width
// brackets where it writes them.
std::string bracketed(const std::string& text, const std::string& addition);
// A level and a battle power written short, as the language writes them: "Lv.5" on an icon, "Lv 5" under a skill,
// "Crush Lv5" in a caption; a power below 10,000 whole, then in thousands ("12.3k") and in millions ("123.4m") from
// where the language turns to them, cut to the tenth; a language that counts in ten thousands ("3.9만") names its own
// two units and turns to the second at its size.
std::string levelText(int level);
std::string spacedLevelText(int level);
std::string nameAndLevel(const std::string& name, int level);
std::string shortNumber(std::int64_t score);
// The noun that follows a count, of the forms that `forms` lists as "one|other" (Russian "one|few|many"); a noun that
// never changes gives one form.
std::string counted(const std::string& forms, long long count);
// Tells the assertion printer about a broken assumption.
void report(const std::string& text);

// --- Pictures and labels ---

// From the frame cache, else from a file, else a placeholder that shows the missing name.
engine::Sprite* sprite(const std::string& name);
engine::Label* label(const std::string& text, int fontSize, engine::Color color = engine::colors::kWhite);
engine::Label* outlinedLabel(const std::string& text, int fontSize, engine::Color color = engine::colors::kWhite,
                             int outline = 1);
// An item's level for the lower right corner of its picture, `pictureWidth` wide, anchored there: set a point at a time
// smaller than `fontSize` until it takes no more than that share of the width, so that a long form ("레벨 50") stays a
// mark in the corner and leaves the picture to be seen.
inline constexpr float kIconLevelShare = 0.55f;
engine::Label* iconLevelLabel(int level, int fontSize, float pictureWidth);
// The same for a label that shows it already, after a level change.
void setIconLevel(engine::Label* label, int level, int fontSize, float pictureWidth);

// --- Widgets ---

// Between a caption and its value: a third of the captions' usual size.
inline constexpr float kCaptionGap = 7;

// These do nothing for a null node.
engine::Button* onClick(engine::Button* button, std::function<void()> handler);
// A thin black line around a button's title, as the stock boxes draw theirs.
engine::Button* outlineTitle(engine::Button* button);
// For a text, a label or a button's title.
void setText(engine::Node* node, const std::string& text);
// For a name in a text, a label or a button's title that has `width` to show in: set a point at a time smaller than
// `fontSize`, the layout's size, until it shows whole, and cut with "..." only past three quarters of that size.
void setFittedName(engine::Node* node, const std::string& name, int width, float fontSize);
// Texts that stand together, as the captions of a column of buttons do, set at one size: the largest at which each
// shows whole within the width that its layout gives it, so that none reads smaller than its neighbours.
void setAtOneSize(const std::vector<engine::Node*>& texts);
// Enables and brightens, or disables and greys.
void setActive(engine::Widget* widget, bool active);
// Greys a control that is not open yet and hangs a padlock on its left end. It still takes taps, to say why.
void showLocked(engine::Widget* widget, bool locked);
// Moves `node` sideways until its left edge stands `gap` to the right of its sibling `neighbour`.
void placeRightOf(engine::Node* node, const engine::Node* neighbour, float gap = 10);
// The same, but only when it stands nearer than that: a caption moved toward its check box stops short of it.
inline constexpr float kCheckBoxGap = 10;
void keepRightOf(engine::Node* node, const engine::Node* neighbour, float gap);
// Values stand where the layout put them, right of their captions, until a caption in the language at hand comes
// nearer than `gap` to its value: then every value of the column moves along by as much, so the column stays straight.
struct CaptionedValue {
    const engine::Node* caption;
    engine::Node* value;
};
void keepValuesClear(std::initializer_list<CaptionedValue> column, float gap = kCaptionGap);
// Lays `backdrop` over the part of `area` that the window shows, whatever the scale and place of its parent.
void stretchOver(engine::Node* backdrop, const engine::Node* area);

// --- Prices ---

struct Price {
    enumResourceType resource = enumResourceType::Gold;
    int amount = 0;
    bool isCost = true;  // false for what the player is offered
};

// Empty for an unknown resource.
std::string resourceIcon(enumResourceType resource);
// The resource's icon with the amount beside it, anchored at its centre.
engine::Node* priceTag(Price price, int fontSize = 22);
// A screen's own way of pairing a price: the icon `iconWidth` wide and anchored at its left middle, the number named
// "amount" `gap` to the right of the icon's left edge, the pair centred on the node's origin in whole points.
struct PairedPriceLook {
    float iconWidth;
    int gap;
    std::string font;
    int fontSize;
};
engine::Node* pairedPrice(const std::string& icon, int amount, const PairedPriceLook& look);
// The same with the amount already written out, as kit::grouped writes a large sum.
engine::Node* pairedPrice(const std::string& icon, const std::string& amount, const PairedPriceLook& look);
// The size of a node's box; a node without a width of its own takes the size of its widest child.
engine::Size sizeOf(const engine::Node& node);
// Puts a price tag at `offset` from the middle of a button, in place of an earlier one.
void showPriceOn(engine::Node* button, Price price, engine::Vec2 offset = {}, int fontSize = 22);
// Charges the gems, or offers the store and returns false.
bool spendGems(int amount);

// --- Messages ---

// A toast without a title, at that fraction of the window's height.
void toast(const std::string& text, float height = 0.5f);
// The same for a key of the "msgInfo" section.
void toastMsg(const std::string& key, float height = 0.5f);

// A centred confirmation on a modal layer. The first answer closes it and then runs its callback; its buttons act once.
// The callbacks are the owner's (see YesNoDialog): they never run once it is gone, and the question goes with it.
//     kit::confirm(this, {.text = kit::msgText("confirmBuy"), .price = kit::Price{enumResourceType::Gem, 60}, .onYes =
//     buy});
struct Confirm {
    std::string text{};
    std::string title{};  // empty for the default
    std::optional<Price> price{};
    std::function<void()> onYes{};
    std::function<void()> onNo{};
    int zOrder = zorder::kConfirm;
    int tag = -1;
    enumDialogAniType animation = DialogAniNone;
    bool closesOnOutsideTap = true;
    bool okOnly = false;  // one button, which runs onYes
};
// Null without a main scene.
YesNoDialog* confirm(const engine::Object* owner, Confirm request);

// Presents a panel in the middle of the screen, on a dim layer that removes it at a tap unless `closesOnTap` is off.
void showCentred(engine::Node* panel, bool closesOnTap = true);
void hideCentred();
// A centred help box with one wrapped paragraph for each text; they may carry colour markup.
UnLockLevelBox* showHelp(const std::string& title, const std::vector<std::string>& paragraphs, float width = 500);
// A centred notice of plain text.
void showNotice(const std::string& title, const std::string& text, float width = 400);

}  // namespace kit
