#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/view/TurnStrip.h"
#include "ui/BaseDialog.h"

/// The panel under a battle: a hero's skills, the order of the round, and the switches.
///
/// Pressing a skill marks its targets, letting go on it uses it, and holding it shows what it does.
class RoundBattleDialog : public BaseDialog {
public:
    static constexpr int kSkillButtonCount = 4;
    static constexpr char kLayoutName[] = "RoundBattleDialog.csb";
    static constexpr char kLayoutBaseName[] = "RoundBattleDialog";

    static RoundBattleDialog* create();
    // Makes the glyphs of the panel's captions, its numbers and these fighters' names before any panel is shown.
    static void prepareGlyphs(const std::vector<std::string>& names);

    void resetInfo();
    void clearBattleInfo();
    void updateRoundNumber(const std::string& round);
    void addReportToListview(const std::string& report);

    // ---- The skill buttons (RoundBattleDialogSkills.cpp)
    void loadHeroPanel(RoundActor* hero);
    /// An index without a button takes the frame away.
    void focusOnBtnByIndex(int index);
    void setSkillBtnCover(bool covered);
    bool isCovered() const { return m_cover->isVisible(); }
    void duangSkillBtn(const SkillData* skill);
    void duangLockIcon(const SkillData* skill);
    void showSkillTip();
    void hideSkillTip();

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    // ---- The order of the round
    void onReceivedCheckRound();
    void onReceivedCheckRole();
    void onReceivedRoleDead(const RoundActor* actor);
    /// The fighter whose turn it is takes the line under the strip, and the strip's mark, whatever the strip's order.
    void showTurnOf(const RoundActor& actor);

protected:
    void initDialog() override;
    void addEvents() override;
    void correctSafeArena(float dt) override;
    void onDialogShowed() override;
    void longPressCallBack(float dt) override;

private:
    struct SkillButton {
        engine::Sprite* sprite = nullptr;
        engine::Vec2 rest;

        SkillData* skill() const { return sprite->getUserObject<SkillData>(); }
    };

    void loadSkillBtn(SkillButton& button, SkillData* skill);
    SkillButton* buttonOf(const SkillData* skill);
    SkillButton* buttonAt(engine::Vec2 worldPoint);
    void raiseSkillBtn(const SkillButton& button, float height);
    /// The shown hero, while it is that hero's turn to choose.
    RoundActor* commandedHero() const;
    void selectSkillAt(engine::Vec2 worldPoint);
    /// True when the skill was released.
    bool useSkill(SkillData& skill);
    void onExchangeClicked();
    void onPassClicked();
    void endPress();

    void onSpeedClicked();
    void onAutoClicked();
    void onSuicideButtonClicked();
    static void onYesSuicideClicked();
    void showFrontOfStrip();
    void loadHeadIconInfo(engine::Sprite& icon);
    void writeInfoLine(const RoundActor& actor);
    void showFitted(engine::Text& name, const std::string& text, int room);

    TurnStrip m_strip;
    std::array<SkillButton, kSkillButtonCount> m_skillButtons;
    engine::Node* m_cover = nullptr;
    engine::Sprite* m_focusFrame = nullptr;
    engine::Sprite* m_tipArrow = nullptr;
    engine::Button* m_passButton = nullptr;
    engine::Button* m_exchangeButton = nullptr;
    engine::Button* m_speedButton = nullptr;
    engine::Button* m_autoButton = nullptr;

    engine::RefPtr<RoundActor> m_shownFighter;
    const RoundActor* m_infoFighter = nullptr;  // only compared
    float m_nameFontSize = 0;                   // of the layout, before a long name was set smaller

    // The touch under way.
    SkillButton* m_pressedButton = nullptr;
    bool m_passPressed = false;
    bool m_longPressing = false;
};
