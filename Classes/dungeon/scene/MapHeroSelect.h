#pragma once

#include <vector>

#include "dungeon/map/DungeonEnums.h"
#include "engine/Engine.h"
#include "ui/TapGuard.h"

class DynamicExpandBox;
class HeroData;
class RoundActor;
class ScrollMapScene;

// The four heads on the dungeon HUD: selection, the head menu, swapping places and reviving one hero.
//
// The living always hold the front slots, so a living hero's stand slot is also the place of its head in the row.
class MapHeroSelect : public engine::Object {
public:
    // `panel` holds the nodes "slot_0" to "slot_3".
    static MapHeroSelect* create(engine::Widget* panel);
    ~MapHeroSelect() override;
    bool init(engine::Widget* panel);

    ScrollMapScene* getMapScene() const { return m_MapScene; }
    void setMapScene(ScrollMapScene* scene) { m_MapScene = scene; }

    void refreshHeroInfo();
    void showHeroUpgrade(const RoundActor* hero);
    void selectRole(const RoundActor* hero);
    void selectNext();
    void selectPrev();
    // Falls back on the first living hero.
    HeroData* getSelectHeroData(enumLocationType& place);
    void hideHeadMenu();
    void showBagInfo();
    // The heads come back where the battle's skills were: for a moment they take no tap, which was aimed at a skill.
    void holdTaps() { m_comebackGuard.hold(); }

private:
    static constexpr int kNoSelection = -1;
    static constexpr float kComebackSeconds = 0.5f;

    engine::Node* slotNode(int slot) const;
    engine::Node* iconAt(const engine::Vec2& worldPoint) const;
    engine::Node* selectedIcon() const;
    engine::Sprite* createHeroIcons(RoundActor* hero, int slot);
    void select(int index);
    void hideFrame();

    bool onTouchBegan(const engine::Vec2& point);
    void onTouchEnded(const engine::Vec2& point);
    void createHeadMenu();
    void showHeadMenu(const engine::Vec2& point);
    void onHeadMenuClick(int entry);
    void showSelectPrompt();
    void hideSelectPrompt();
    void exchangeHero(int slotA, int slotB);
    void askToRevive(RoundActor* hero);
    void onRestoreYes(HeroData* hero);

    ScrollMapScene* m_MapScene = nullptr;
    engine::Widget* m_panel = nullptr;
    engine::RefVector<engine::Node> m_heroIcons;  // the living first
    int m_livingCount = 0;
    int m_selectedIndex = kNoSelection;
    engine::RefPtr<engine::Sprite> m_backlight;
    engine::RefPtr<DynamicExpandBox> m_headMenu;
    bool m_isExchanging = false;
    engine::RefVector<engine::Sprite> m_exchangePrompts;
    TapGuard m_comebackGuard{kComebackSeconds};
};
