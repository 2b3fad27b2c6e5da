#pragma once

#include <map>
#include <set>
#include <string>

#include "dungeon/entry/SettlementRules.h"
#include "engine/Engine.h"
#include "ui/BaseDialog.h"

class CharactorData;
class HeroData;
class ItemGameObject;
class ItemObject;
class PageExpander;
struct baseLevelInfo;

// Closes a run: its outcome, each hero's fate and the rewards. Whatever is rolled here is stored at once, so a game
// that dies on this screen shows the same settlement at its next start.
class SettlementScene : public BaseDialog {
public:
    static engine::Scene* createScene();
    static SettlementScene* create(const std::string& layout);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onTouchEnded(const engine::Touch& touch) override;

    // What each living hero of `party` brings home from a won run of `level`, before the blessings' and the
    // hero's own factors. It is rated against the party's levels once each living hero has the experience still
    // owed to it, such as that of a fight just won, since the settlement rates the party as it comes home.
    static int levelExperience(const baseLevelInfo& level, const engine::RefVector<HeroData>& party,
                               int owedToEach = 0);
    // The experience line of a hero, as the settlement writes it.
    static std::string experienceLine(int base, double multiplier);

protected:
    void initDialog() override;

private:
    static constexpr char kGainedTraitsKey[] = "settle_saved_charactor";
    static constexpr char kLostTraitsKey[] = "settle_saved_lose_charactor";
    static constexpr char kLostItemsKey[] = "settleLoseItem";
    static constexpr char kBackFromDeathKey[] = "settle_back_from_death";
    static constexpr char kHasGotRewardKey[] = "settleHasGotReward";

    // One trait for each hero, by the hero's global id.
    using TraitMap = std::map<int, engine::RefPtr<CharactorData>>;

    // --- Outcome and return (SettlementScene.cpp) ---
    void settle();
    void beginOrResume();
    void initSettleType();
    void addBagButton();
    void gotoCastle();
    static void clearStoredResults();
    static bool isEndless();

    // --- Heroes (SettlementSceneHeroes.cpp) ---
    void loadHeroList();
    void fillHeroRow(engine::Widget* row, const HeroData& hero) const;
    void writeOutcomeLines(engine::Widget* row, const HeroData& hero, bool earns) const;
    void onClickedHeroItem(engine::ListEvent event);
    int baseExperience() const;
    void saveHeroState();

    // --- Traits (SettlementSceneTraits.cpp) ---
    void settleTraits();
    void loadGainCharactor(HeroData& hero);
    void getGainCharactor(HeroData& hero, bool revived);
    void loadLoseCharactor(HeroData& hero);
    void saveGainCharactor() const;
    void saveLoseCharactor() const;
    void restoreGainCharator(HeroData& hero);
    void resotoreLoseCharactor(HeroData& hero);

    // --- Rewards (SettlementSceneRewards.cpp) ---
    void settleRewards();
    void settleLostItems();
    void loadRewards();
    void loadItems();
    void createMainButton();
    void refreshMainButton();
    void createPageExpander();
    void onMainButtonClicked();
    void onFullNoClicked();
    void unpackRewards();
    void getRewardAsMoreAsPossible();
    void grantResources();
    // Where the rewards' toasts rise from: over the emblem, left of the hero rows, so that both can be read.
    engine::Vec2 rewardToastSpot();
    void markRewardTaken();

    enumSettleType m_settleType = SETTLE_WIN;
    const baseLevelInfo* m_level = nullptr;
    bool m_isNewSettle = true;
    bool m_isRunUnreadable = false;  // the run's file was lost, which costs the party nothing
    bool m_isLeaving = false;
    int m_costDays = 0;

    TraitMap m_gainCharactorMap;
    TraitMap m_loseCharactorMap;
    // The global ids of the heroes who died below and came back on this settlement, so that the row says so.
    std::set<int> m_backFromDeath;

    engine::Button* m_mainButton = nullptr;
    engine::RefPtr<PageExpander> m_pageExpander;
    bool m_hasGotReward = false;
    engine::RefVector<ItemObject> m_rewardItems;
    engine::RefVector<ItemGameObject> m_pendingItemIcons;
    engine::RefVector<ItemGameObject> m_lostItemIcons;
    int m_rewardGold = 0;
    int m_rewardWater = 0;
};
