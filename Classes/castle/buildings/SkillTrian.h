#pragma once

#include <array>

#include "castle/buildings/HeroServiceDialog.h"

class SkillData;

// The training ground: raises a hero's skill by one level for gold and the books of the hero's career.
class SkillTrian : public HeroServiceDialog {
public:
    static SkillTrian* create();
    bool init() override;

    static int getUpdateSkillGold(int requiredHeroLevel);
    // 0 for a career without a book.
    static int getBookIdByRoleId(int unitId);
    static int booksNeeded(int skillLevel, bool longCooldown);

    void onCloseClicked(engine::Object* sender) override;
    // Shows or hides the selected skill's name and ranks in the room itself, with its costs where the layout has
    // figures for them outside the upgrade panel.
    void loadBtn(bool shown);

protected:
    void initDialog() override;
    void addEvents() override;
    void onOpened() override;
    void onHeroTapped(HeroData& hero) override;

private:
    static constexpr int kNoSlot = -1;

    struct Cost {
        int heroLevel = 0;
        int gold = 0;
        int bookId = 0;
        int books = 0;
    };

    SkillData* skillIn(int slot) const;
    Cost costOfNextLevel(const SkillData& skill) const;
    void loadSkillList();
    void loadSkillData(int slot);
    void refreshFrame();
    void writeCosts(engine::Node* panel, const SkillData& skill) const;
    void showUpgradePanel(const SkillData& skill);
    void showSkillMsg(SkillData& skill);
    void payForLevelUp();
    void celebrate(const SkillData& skill);

    std::array<engine::Node*, 4> m_skillSlots{};
    engine::Node* m_upgradePanel = nullptr;
    engine::RefPtr<HeroData> m_selectedHero;
    int m_selectedSlot = kNoSlot;
};
