#pragma once

#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Engine.h"

class BaseDialog;
class CharactorData;
class HeroData;
class ItemObject;
class RoundActor;
class RoundBattleDialog;
class RoundBattleScene;
class RoundTimeAction;
class ScrollMapNode;
class SkillData;

/// The wording and colours of one floating label.
struct ArtFontStyle {
    std::string text;
    std::string prefix;
    std::string icon;
    engine::Color color{0, 255, 0};
    engine::Color outline{0, 255, 0};
};

/// Where an effect word and its icon stand, side by side, in a container centred on the pair: the x of the word
/// and the x of the icon. The half width is taken in whole pixels, so an odd pair leans half a pixel.
struct PairOffsets {
    float label = 0;
    float icon = 0;
};
PairOffsets pairOffsets(float labelWidth, float iconWidth);

/// Puts the furniture of a battle on the screen, and carries out what happens on the map around one. It keeps no
/// battle state, and does nothing where the node that it needs is absent.
class BattleUIManager : public engine::Node {
public:
    using Loot = engine::RefVector<ItemObject>;

    static BattleUIManager* sharedInstance();

    RoundBattleScene* getMainScene() const { return m_mainScene; }
    void setMainScene(RoundBattleScene* scene) { m_mainScene = scene; }
    void clearLevelData();

    // ---- The panel (BattleUIManager.cpp)
    RoundBattleDialog* showBattlePanel();
    RoundBattleDialog* getBattlePanel() const;
    void hideBattlePanel(bool remove);
    void loadActiveQueueUI();
    void loadBattlePanel(RoundActor* actor);
    void setSkillCover(bool covered);
    void setSeletedSkillUI(RoundActor* actor);
    void cancelSelectedSkillUI(bool includeRing);
    void duangSkillBtn(SkillData* skill);
    void duangLockIcon(SkillData* skill);
    void showRoundLabel(const std::string& round);
    void addReportToBattleListView(const std::string& report);
    /// How far to lift a bottom dialog to centre it in the area under the floor. On a very wide window, `scale`
    /// receives the factor that makes the area fit instead.
    float getBottomUIoffset(const engine::Node* area, const BaseDialog* dialog, float& scale) const;

    // ---- Over the battle ground (BattleUIManager.cpp)
    /// Marks the targets of the acting hero's selected skill.
    void showBattleHelpIcon();
    void showFocusUI(RoundActor* actor);
    void hideFocusUI();
    void showSkillName(const std::string& name, bool isLeftAttack, EnumCampMask camp);
    void setSkillNameVisible(bool visible);
    void retireSkillNames();
    /// Hides the names of skills on their way whose line crosses the height of `worldBox`; they go on unseen.
    void hideSkillNamesAcross(const engine::Rect& worldBox);
    void hideSkillName();
    void clearRisingWordsFrom(const engine::Rect& line) const;
    void showBattlefield(const RoundTimeAction* task);

    // ---- Floating labels (BattleUIManagerLabels.cpp). A key names a row of the art-font table.
    ArtFontStyle getArtColor(const std::string& key) const;
    engine::Label* showArtFont(const std::string& text, engine::Color color, engine::Color outline, int size) const;
    /// What stands along the top of the window, in world boxes, which the floating labels do not rise into.
    std::vector<engine::Rect> topFurniture() const;
    // The world boxes of the buttons shown on the running screen.
    static std::vector<engine::Rect> shownButtons();
    // The lines of the skills' banners that are up, across the window.
    std::vector<engine::Rect> skillNameLines() const;
    void showEffectLabel(RoundActor* actor, const std::string& key);
    void showPassiveCharaLabel(RoundActor* actor, const std::string& key, EOutlineColor color);
    void showDamageLabel(RoundActor* actor, int value, EDamageType kind);
    /// The zero point stands for "over the party". The label is a child of the main scene under this name.
    void showExpInfo(int amount, engine::Vec2 position);
    // Makes the glyphs of every word and number above, so that the first blows of a battle outline none.
    void prepareLabels() const;
    static constexpr char kExperienceLabelName[] = "gain_exp";
    /// Outside a battle, the name of a fighter's word or number while it rises over the map.
    static constexpr char kRisingLabelName[] = "risingLabel";
    /// Whether any such word or number still rises over the map.
    bool isRisingOverParty() const;
    /// Queues the banner of a trait and the line that the fighter says for it.
    void showCharactorInfo(RoundActor* actor, const CharactorData* fired);

    // ---- Map events (flow/MapEvents.cpp)
    /// True when the event did something. What it gives is appended to `loot`. `position` says where an ambush
    /// appears when there is no node.
    bool triggerEvent(int id, ScrollMapNode* node, Loot& loot, int count, engine::Vec2 position);
    bool tryGainCharactor(enumRollCharactor mode, float chance, EnumGoodOrBad filter, bool save);
    void addCharactorToMonster(int traitId);

    // ---- Loot, revival and blessings (BattleUIManagerMap.cpp)
    /// Throws items onto the floor around a point in world space.
    void dropItems(engine::Vec2 position, const Loot& items);
    /// With no hero, the first fallen one; at the zero point, behind the living. False when all four live.
    bool reviveHero(HeroData* hero, float hpRatio, engine::Vec2 position);
    bool blessHero(enumBless kind, int count, bool fromItem, bool announce = true);

    /// The tag of the area under the dungeon's floor, in which the bottom dialogs sit.
    static constexpr int kBottomAreaTag = 513;
    /// The height, as a share of the window's, at which the name of a skill runs across the battle, and the room it
    /// takes above and below.
    static constexpr float kSkillNameHeightShare = 0.9f;
    static constexpr float kSkillNameHalfHeight = 30;

private:
    /// Takes away the banners on their way whose ribbons lie across the line at `line`, `height` high.
    void removeSkillNamesOnLine(float line, float height);

    void clearLessonGoal(float seconds) const;
    /// The height in the battle's space at which the banner of a skill runs.
    float skillNameLine(float bannerHeight) const;
    // The words on the banner of a skill.
    static engine::Label* skillNameLabel(const std::string& name);
    void queueOverFighter(RoundActor& actor, engine::Node* label) const;

    RoundBattleScene* m_mainScene = nullptr;
    engine::RefPtr<engine::Sprite> m_focusRing;
};
