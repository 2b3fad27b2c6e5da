/*
 * Carries out the small steps that screens share: it fetches and punctuates words, fits text to
 * its room, builds price tags, and opens questions and panels. Words come from ConfigManager, and
 * helpers such as percent and levelText fill patterns fetched through uiText, so punctuation
 * belongs to the language's texts and not to the code. Nothing is remembered here between calls; a
 * later call finds what an earlier one left by its tag or name on the node itself. A price runs
 * from showPriceOn through priceTag to grouped and resourceIcon. Questions go through confirm,
 * while help boxes and notices go through showCentred, which hideCentred undoes.
 */
#include "ui/UiKit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/UnLockLevelBox.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace kit {
namespace {

// showPriceOn both adds and removes its tag under this name; if the two differed, old prices would
// pile up on the button.
constexpr char kPriceTagName[] = "priceTag";
// At font size 22 the icon of a price tag is 30.8 points high.
constexpr float kIconPerFontSize = 1.4f;
constexpr float kIconGap = 5;
constexpr int kHelpFontSize = 24;

// A node without a size of its own is as wide as its widest child.
float widthOf(const Node& node) {
    float width = node.getBoundingBox().size.width;
    if (width > 0) return width;
    // Takes the widest child and not the span of them all: two children 40 wide side by side give
    // 40. Without children the width stays 0.
    for (const Node* child : node.getChildren()) width = std::max(width, child->getBoundingBox().size.width);
    return width;
}

// Wraps an answer's action for one of the dialog's buttons. The dialog is held by a plain pointer,
// so the callback may run only while the dialog exists.
YesNoDialog::Callback closeThen(YesNoDialog* dialog, std::function<void()> action) {
    return [dialog, action = std::move(action)](Object*) {
        if (dialog->getIsDialogHiding()) return;  // one answer only, however slowly it slides away
        // Hiding starts before the action runs, so whatever the action opens comes up with this
        // dialog already on its way out. An empty action just closes it.
        dialog->hideDialog(true);
        if (action) action();
    };
}

}  // namespace

std::string msgText(const std::string& key) {
    return ConfigManager::sharedInstance()->getMsgInfo(key);
}

std::string uiText(const std::string& key) {
    return ConfigManager::sharedInstance()->getUIInfo(key);
}

std::string labelled(const std::string& label, const std::string& value) {
    return engine::formatText(uiText("labelled"), label, value);
}

std::string listed(const std::vector<std::string>& items) {
    return text::join(items, uiText("listSeparator"));
}

std::string percent(const std::string& number) {
    return engine::formatText(uiText("percent"), number);
}

std::string grouped(long long number) {
    constexpr long long kGroupedFrom = 1000;
    // The sign is taken off first, so that the positions below count digits only, and is put back
    // at the end.
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (number <= -kGroupedFrom || number >= kGroupedFrom) {
        const std::string mark = uiText("thousandsMark");
        // Goes from right to left, so a mark put in does not shift the places still to come:
        // 1234567 is cut at 4 and then at 1, giving 1,234,567. The index is signed because it ends
        // below zero here, at -2. With six digits it stops at 0, so no mark leads the number.
        for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), mark);
    }
    return number < 0 ? "-" + digits : digits;
}

std::string bracketed(const std::string& text, const std::string& addition) {
    return engine::formatText(uiText("bracketed"), text, addition);
}

std::string levelText(int level) {
    return engine::formatText(uiText("level"), level);
}

std::string spacedLevelText(int level) {
    return engine::formatText(uiText("levelSpaced"), level);
}

std::string nameAndLevel(const std::string& name, int level) {
    return engine::formatText(uiText("nameAndLevel"), name, level);
}

namespace {

// The size of one of the pack's two units for the short form, or the usual size when it names none.
std::int64_t unitOf(const std::string& unitKey, std::int64_t usual) {
    const std::int64_t written = text::toInt64(uiText(unitKey));
    // A unit under 10 is refused because inUnit divides by a tenth of it, which would be zero in
    // whole numbers.
    return written >= 10 ? written : usual;
}

// A number in one of those units, cut to the tenth.
std::string inUnit(std::int64_t score, const std::string& form, std::int64_t unit) {
    // Whole-number division cuts and never rounds up: 12,999 in units of 1000 gives 12 and 999 /
    // 100 = 9, so 12.9.
    return engine::formatText(uiText(form), score / unit, score % unit / (unit / 10));
}

}  // namespace

// Picks the form by size: all digits below 10,000, then the first unit, then the second from the
// size that the language names. A negative score gives the word "error" in place of a number.
std::string shortNumber(std::int64_t score) {
    if (score < 0) return "error";
    if (score < 10'000) return std::to_string(score);
    // A language that counts in thousands goes to millions at a million, for "1248,9 тыс." reads badly.
    const std::int64_t large = unitOf("millionsUnit", 1'000'000);
    // unitOf reads the turning point too, not just the units. With the usual values 1,248,900
    // gives 1248 and 9 in thousands; a language that names 1,000,000 as "millionsFrom" gets 1 and
    // 2 in millions.
    if (score < unitOf("millionsFrom", 100'000'000)) return inUnit(score, "thousands", unitOf("thousandsUnit", 1000));
    return inUnit(score, "millions", large);
}

std::string counted(const std::string& forms, long long count) {
    const std::vector<std::string> choices = text::split(forms, "|");
    // Needed before the last line, where size() - 1 of an empty list would wrap round to a huge
    // index.
    if (choices.empty()) return forms;
    const std::size_t form = text::pluralForm(StringManager::sharedInstance()->getCurLanguageStr(), count);
    // A form past the end falls back to the last one listed, so a noun with a single form gives it
    // for every count.
    return choices[std::min(form, choices.size() - 1)];
}

std::string mapText(const std::string& key) {
    return ConfigManager::sharedInstance()->getMapInfo(key);
}

std::string dialogText(const std::string& key) {
    return ConfigManager::sharedInstance()->getTextInfo("dialognfo", key);
}

std::string tipText(const std::string& key) {
    return ConfigManager::sharedInstance()->getTextInfo("tip", key);
}

void report(const std::string& text) {
    CastleUIManager::printAssertInfo(text);
}

Sprite* sprite(const std::string& name) {
    return Sprite::createOrPlaceholder(name);
}

Label* label(const std::string& text, int fontSize, Color color) {
    Label* made = StringManager::sharedInstance()->createLabel(text, fontSize);
    made->setTextColor(color);
    return made;
}

Label* outlinedLabel(const std::string& text, int fontSize, Color color, int outline) {
    Label* made = label(text, fontSize, color);
    made->enableOutline(colors::kBlack, static_cast<float>(outline));
    return made;
}

Label* iconLevelLabel(int level, int fontSize, float pictureWidth) {
    // Starts empty because setIconLevel sets both words and size. The bottom right anchor keeps
    // the mark in its corner while the size shrinks.
    Label* made = label("", fontSize);
    made->setAnchorPoint(anchor::kBottomRight);
    setIconLevel(made, level, fontSize, pictureWidth);
    return made;
}

void setIconLevel(Label* label, int level, int fontSize, float pictureWidth) {
    // Below this the figures stop being readable on a phone, whatever the language.
    constexpr float kSmallest = 12;
    if (!label) return;
    label->setString(levelText(level));
    float size = static_cast<float>(fontSize);
    // Starts again from the full size and not from the label's present one, so a shorter text can
    // grow back after a longer one. On a picture 100 wide the figures may take 55; the size drops
    // by one until they do or until it reaches 12. A `fontSize` of 12 or less is left as it is.
    label->setFontSize(size);
    // An outline is drawn around the figures and is not counted against them.
    const auto figuresWidth = [label] { return label->getContentSize().width - 2 * label->getStyle().outline; };
    while (size > kSmallest && figuresWidth() > kIconLevelShare * pictureWidth) label->setFontSize(--size);
}

Button* onClick(Button* button, std::function<void()> handler) {
    if (button) button->onClick(std::move(handler));
    return button;
}

Button* outlineTitle(Button* button) {
    if (button) button->setTitleOutline(colors::kBlack, 1);
    return button;
}

void setText(Node* node, const std::string& text) {
    if (node) StringManager::sharedInstance()->setTextOrLabelFontName(node, text);
}

void setFittedName(Node* node, const std::string& name, int width, float fontSize) {
    Label* label = dynamic_cast<Label*>(node);
    if (auto* text = dynamic_cast<Text*>(node)) label = text->getLabel();
    if (auto* button = dynamic_cast<Button*>(node)) label = button->getTitleLabel();
    // A node of another kind is left untouched, without even the name set.
    if (!label) return;
    // A label that the layout keeps narrower than that would only squeeze the name further.
    if (label->getMaxWidth() > 0) width = std::min(width, static_cast<int>(label->getMaxWidth()));
    // The whole name goes in before the font is read, so the fit is measured in the font that the
    // label has after setText. The second setText below puts in the text as fitted, which may be
    // cut.
    setText(node, name);
    const auto fitted = StringManager::sharedInstance()->fitName(name, width, label->getFontName(), fontSize);
    label->setFontSize(fitted.fontSize);
    setText(node, fitted.text);
}

// Works in two passes: the first finds the smallest of the sizes that fit, the second gives it to
// every label. Three texts that fit at 24, 18 and 20 all end at 18. Null nodes and nodes without a
// label are passed over.
void setAtOneSize(const std::vector<Node*>& texts) {
    const auto labelOf = [](Node* node) -> Label* {
        if (auto* text = dynamic_cast<Text*>(node)) return text->getLabel();
        if (auto* button = dynamic_cast<Button*>(node)) return button->getTitleLabel();
        return dynamic_cast<Label*>(node);
    };
    // Measured as the label lays itself out, its outline on either side included.
    const auto fittedSize = [](const Label& label) {
        const std::string& text = label.getString();
        const float outline = 2 * label.getStyle().outline;
        // The search starts at the label's present size and only goes down, so calling this again
        // after the texts grow shorter does not enlarge them. A label without a maximum width
        // keeps its size, and none goes below 1.
        float size = label.getFontSize();
        while (label.getMaxWidth() > 0 && size > 1 &&
               engine::measureText(text, label.getFontName(), size).width + outline > label.getMaxWidth()) {
            --size;
        }
        return size;
    };
    float size = std::numeric_limits<float>::max();
    for (Node* node : texts) {
        if (const Label* label = labelOf(node)) size = std::min(size, fittedSize(*label));
    }
    for (Node* node : texts) {
        if (Label* label = labelOf(node)) label->setFontSize(std::min(size, label->getFontSize()));
    }
}

void setActive(Widget* widget, bool active) {
    if (!widget) return;
    widget->setEnabled(active);
    widget->setBright(active);
}

void showLocked(Widget* widget, bool locked) {
    // The padlock is found again by this tag among the widget's children, so repeated calls hang
    // just one; unlocking hides it and keeps it for the next time.
    constexpr int kPadlockTag = 7401;
    constexpr float kPadlockScale = 0.6f;
    if (!widget) return;
    // Only the brightness changes. Disabling the widget as setActive does would also stop the taps
    // that explain the lock.
    widget->setBright(!locked);
    Node* padlock = widget->getChildByTag(kPadlockTag);
    if (locked && !padlock) {
        padlock = Sprite::createOrPlaceholder("lock.png");
        padlock->setScale(kPadlockScale);
        // Placed from the widget's size at the first locking; a widget resized later keeps the
        // padlock where it was.
        padlock->setPosition(widget->getContentSize().at({0, 0.5f}));
        widget->addChild(padlock, 1, kPadlockTag);
    }
    if (padlock) padlock->setVisible(locked);
}

void placeRightOf(Node* node, const Node* neighbour, float gap) {
    if (!node || !neighbour) return;
    // Cut to whole points: a neighbour 81 wide, anchored at its middle and standing at 100.6, has
    // its edge at trunc(40.5 + 100) = 140. A node anchored at its left then goes to 150 with a gap
    // of 10. Both positions must be in the same parent's coordinates.
    const float edge =
        std::trunc((1 - neighbour->getAnchorPoint().x) * widthOf(*neighbour) + std::trunc(neighbour->getPositionX()));
    node->setPositionX(std::trunc(node->getAnchorPoint().x * widthOf(*node) + edge + gap));
}

void keepRightOf(Node* node, const Node* neighbour, float gap) {
    if (!node || !neighbour) return;
    // Noted before placeRightOf overwrites it, so that the larger of the two wins and the node
    // never moves left. A node at 200 that would be placed at 150 stays at 200.
    const float x = node->getPositionX();
    placeRightOf(node, neighbour, gap);
    node->setPositionX(std::max(x, node->getPositionX()));
}

void keepValuesClear(std::initializer_list<CaptionedValue> column, float gap) {
    float shift = 0;
    for (const auto& [caption, value] : column) {
        // A hidden caption does not widen the shift, though its value still moves with the column
        // below.
        if (!caption || !value || !caption->isVisible()) continue;
        const float captionEnd = caption->getPositionX() + (1 - caption->getAnchorPoint().x) * widthOf(*caption);
        const float valueStart = value->getPositionX() - value->getAnchorPoint().x * widthOf(*value);
        // The largest need decides for all: with captions ending at 120 and 90, values starting at
        // 110 and a gap of 7, the needs are 17 and -13, so both values move by 17. As the shift
        // starts at 0, values never move left.
        shift = std::max(shift, captionEnd + gap - valueStart);
    }
    if (shift <= 0) return;
    for (const auto& [caption, value] : column) {
        // Rounded up, since rounding down could eat into the gap just made.
        if (value) value->setPositionX(std::ceil(value->getPositionX() + shift));
    }
}

void stretchOver(Node* backdrop, const Node* area) {
    if (!backdrop || !area || !backdrop->getParent()) return;
    // Only the part inside the window counts. Its two corners are then turned into the parent's
    // coordinates, so under a parent scaled to a half, 400 points on the screen become a width of
    // 800. Two corners are enough only while the parent is not rotated, and the backdrop's own
    // scale is not reckoned in.
    const Rect box = area->getWorldBox().intersected({Vec2{}, winSize()});
    const Vec2 low = backdrop->getParent()->convertToNodeSpace(box.origin);
    const Vec2 high = backdrop->getParent()->convertToNodeSpace({box.maxX(), box.maxY()});
    backdrop->setAnchorPoint(anchor::kBottomLeft);
    backdrop->setPosition(low);
    backdrop->setContentSize({high.x - low.x, high.y - low.y});
}

std::string resourceIcon(enumResourceType resource) {
    switch (resource) {
        case enumResourceType::Gem: return "gem_icon.png";
        case enumResourceType::Water: return "water_icon.png";
        case enumResourceType::Gold: return "gold_icon.png";
    }
    // Reached by a value that is none of the three, since the switch has no default.
    return {};
}

Node* priceTag(Price price, int fontSize) {
    const float iconSide = static_cast<float>(fontSize) * kIconPerFontSize;
    Sprite* icon = sprite(resourceIcon(price.resource));
    // Scaled by height, so icons of different shapes line up with the text. The width is read
    // below, after this, because it depends on the scale.
    icon->setScale(iconSide / icon->getContentSize().height);
    Label* amount = outlinedLabel(grouped(price.amount), fontSize);
    amount->setName("amount");

    const float iconWidth = icon->getBoundingBox().size.width;
    icon->setPosition(iconWidth / 2, iconSide / 2);
    amount->setAnchorPoint(anchor::kLeft);
    amount->setPosition(iconWidth + kIconGap, iconSide / 2);

    Node* tag = Node::create();
    // Lets a fade of the tag reach its icon and amount.
    tag->setCascadeOpacityEnabled(true);
    tag->setAnchorPoint(anchor::kCenter);
    // The box runs from the icon's left edge to the amount's right edge, so the centre anchor
    // centres the pair and not just one of them. A square icon at size 22 puts the amount at 30.8
    // + 5 = 35.8.
    tag->setContentSize({amount->getBoundingBox().maxX(), iconSide});
    tag->addChild(icon);
    tag->addChild(amount);
    return tag;
}

Size sizeOf(const Node& node) {
    Size size = node.getBoundingBox().size;
    if (size.width > 0) return size;
    for (const Node* child : node.getChildren()) {
        // Width and height come from the same child, the widest, even if another child is taller.
        if (child->getBoundingBox().size.width > size.width) size = child->getBoundingBox().size;
    }
    return size;
}

Node* pairedPrice(const std::string& icon, int amount, const PairedPriceLook& look) {
    return pairedPrice(icon, grouped(amount), look);
}

Node* pairedPrice(const std::string& icon, const std::string& amount, const PairedPriceLook& look) {
    Label* number = Label::create(amount, look.font, static_cast<float>(look.fontSize));
    number->setName("amount");
    number->setTextColor(kTitleColor);
    number->setAnchorPoint(anchor::kLeft);
    Sprite* picture = sprite(icon);
    picture->setScale(look.iconWidth / picture->getContentSize().width);
    picture->setAnchorPoint(anchor::kLeft);
    // The gap runs from the icon's left edge, so it has to include the icon's width. A number 41
    // wide with a gap of 32 gives -73 / 2 = -36 in whole numbers: the icon starts at -36, the
    // number at -4, and the pair ends at 37.
    const int left = -(static_cast<int>(number->getContentSize().width) + look.gap) / 2;
    picture->setPosition(static_cast<float>(left), 0);
    number->setPosition(static_cast<float>(left + look.gap), 0);
    Node* tag = Node::create();
    tag->addChild(picture);
    tag->addChild(number);
    return tag;
}

void showPriceOn(Node* button, Price price, Vec2 offset, int fontSize) {
    if (!button) return;
    // The old tag is removed and a new one built, so a change of resource or font size shows as
    // well as a change of amount.
    button->removeChildByName(kPriceTagName);
    Node* tag = priceTag(price, fontSize);
    tag->setPosition(button->getContentSize().center() + offset);
    button->addChild(tag, 1, kPriceTagName);
}

bool spendGems(int amount) {
    PlayerManager* player = PlayerManager::sharedInstance();
    // Checked before anything is taken, so a refusal costs nothing, and having exactly the amount
    // is enough. Callers hand over the goods only when this returns true.
    if (player->getResource(enumResourceType::Gem) < amount) {
        CastleUIManager::sharedInstance()->showGotoStoreRequire();
        return false;
    }
    player->addResource(enumResourceType::Gem, -amount);
    return true;
}

void toast(const std::string& text, float height) {
    CastleUIManager::sharedInstance()->showWeakMsgInfo("", text, CastleUIManager::getPosAt(0.5f, height));
}

void toastMsg(const std::string& key, float height) {
    toast(msgText(key), height);
}

YesNoDialog* confirm(const Object* owner, Confirm request) {
    Node* scene = CastleUIManager::sharedInstance()->getMainScene();
    // Without a main scene no dialog is made and neither callback ever runs, so callers that use
    // the result must check it for null.
    YesNoDialog* dialog = scene ? YesNoDialog::create() : nullptr;
    if (!dialog) return nullptr;

    dialog->setOkMode(request.okOnly);
    dialog->setContent(request.text, request.title);
    if (request.price) dialog->setPrice(request.price->resource, request.price->isCost, request.price->amount);
    // OK gets a copy of onYes and Yes then takes the original. In the other order OK would be
    // given an emptied function and would only close the dialog.
    dialog->setOnOkClick(owner, closeThen(dialog, request.onYes));
    dialog->setOnYesClick(owner, closeThen(dialog, std::move(request.onYes)));
    dialog->setOnNoClick(owner, closeThen(dialog, std::move(request.onNo)));
    for (Button* button : {dialog->getYesButton(), dialog->getNoButton(), dialog->getOkButton()}) {
        // Works beside the check in closeThen: this limits each button by itself, while that one
        // also stops a No that follows a Yes.
        if (button) button->setActsOnce(true);
    }

    dialog->placeAtCentre();
    scene->addChild(dialog, request.zOrder, request.tag);
    // It stands in the middle already, and centring would move it on from there.
    dialog->showDialog(request.animation == DialogAniCentre ? DialogAniNone : request.animation);
    CastleUIManager::showModalLayer(dialog, request.closesOnOutsideTap);
    return dialog;
}

void showCentred(Node* panel, bool closesOnTap) {
    CastleUIManager::sharedInstance()->showCenterWithModalGuard(panel, zorder::kTopmost, tag::kCentredPanel,
                                                                closesOnTap, tag::kGuard);
}

void hideCentred() {
    // Hides the guard by its tag, so it needs no pointer to the panel that showCentred was given.
    CastleUIManager::sharedInstance()->hideGuardModalLayer(true, tag::kGuard);
}

UnLockLevelBox* showHelp(const std::string& title, const std::vector<std::string>& paragraphs, float width) {
    UnLockLevelBox* box = UnLockLevelBox::create(DynamicExpandBox::kDefaultFrame, title, {width, 0});
    for (const std::string& paragraph : paragraphs) {
        // The gap goes in front of each paragraph, the first included, which also sets the text
        // off from the title.
        box->addSpace(width, DynamicExpandBox::kLineGap);
        box->addContent(paragraph, colors::kWhite, kHelpFontSize, true);
    }
    box->show();
    showCentred(box);
    return box;
}

void showNotice(const std::string& title, const std::string& text, float width) {
    // Takes the frame last, where UnLockLevelBox::create takes it first.
    MsgInfoBox* box = MsgInfoBox::create(title, text, {width, 0}, DynamicExpandBox::kDefaultFrame);
    box->directShow();
    showCentred(box);
}

}  // namespace kit
