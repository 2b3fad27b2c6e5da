/*
 * Pays out redeemed gift codes and watched videos. onReceivedRedeemSucceed() takes the server's
 * list of rewards and hands them one by one to grant(), which either shows the refusal or pays
 * items, gems, water, gold, an unlock, heroes and discovery levels in that order, and then reports
 * the code as complete. Items and heroes come as text lists that reward_text parses. The video
 * callbacks keep the counters in the profile, and add gems after a finished video plus a bonus
 * item once enough have been watched. Both paths end by refreshing the calendar panels.
 */
#include <algorithm>
#include <utility>

#include "app/SoundPlayer.h"
#include "castle/ItemSupplies.h"
#include "castle/Services.h"
#include "castle/town/MainCastle.h"
#include "castle/town/RewardText.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "net/NetworkManager.h"
#include "storage/SaveBatch.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kVideosForBonus = 8;
constexpr float kHighToast = 0.7f;

enum Unlock { kDoubleSpeed = 1, kAutoFight = 2, kCloudSave = 3 };

// The server refuses a gift in a few words of its own; the player reads them in the pack's language. A refusal
// that this build does not know is still shown as the server worded it, so that it can be reported.
std::string refusalReason(const std::string& answer) {
    constexpr std::pair<const char*, const char*> kReasons[] = {{"unknown code", "redeem_unknown_code"},
                                                                {"already used", "redeem_already_used"},
                                                                {"unknown player", "redeem_unknown_player"},
                                                                {"cannot store it", "redeem_not_stored"}};
    for (const auto& [word, key] : kReasons) {
        if (answer == word) return kit::uiText(key);
    }
    return answer;
}

ItemObject* createGift(int unitId, int amount, reward_text::EquipmentExtras extras) {
    if (reward_text::isEquipmentId(unitId)) {
        // An amount of 0 asks for a level that suits the player: the one for the present discovery
        // level, capped at kMaxEquipmentLevel. So "20005" gets the suited level and "20005_12"
        // gets 12.
        const int suited =
            std::min(DropsManager::getCenterEquipmentLevel(profile().getDiscoveryLv()), kMaxEquipmentLevel);
        return EquipmentObject::create(unitId, amount == 0 ? suited : amount, IQAny, extras.luck, extras.penetration);
    }
    ItemObject* gift = ItemObject::create(unitId, 1);
    if (!gift) return nullptr;
    // For honour items the amount is a level and the count stays as created; for others it is the
    // count.
    if (gift->getItemType() == EnumItemType::Honour) {
        gift->setLevel(amount);
    } else {
        gift->setCount(amount);
    }
    // A count of zero or less yields no gift, which grantItems() skips.
    return gift->getCount() > 0 ? gift : nullptr;
}

void grantItems(const std::string& items) {
    ItemIcons icons;
    for (const auto& [unitId, amount] : reward_text::loadRewardMap(items)) {
        // The extras are read from the whole list, so they are the same for each entry in it.
        ItemObject* gift = createGift(unitId, amount, reward_text::equipmentExtras(items));
        if (gift) icons.emplace_back(ItemGameObject::create(gift));
    }
    if (!icons.empty()) inventory().addItemAMAP(icons);
}

void grantGems(int gems) {
    const bool hadDoubleSpeed = profile().isUnlock2XSpeed();
    const bool hadAutoFight = profile().isUnlockAutoFight();
    profile().addResource(enumResourceType::Gem, gems);
    ui().showResItemMsginfo(item::kGems, gems, winSize().center());
    // The size of this one grant is what counts, not the gem total. A grant that reaches both
    // limits opens both features, and the flags read at the top keep an unlocked one from being
    // announced again.
    if (gems >= PlayerManager::kGemsForDoubleSpeed && !hadDoubleSpeed) {
        kit::toast(kit::mapText("unlock2xSpeed"));
        profile().setUnlock2XSpeed();
    }
    if (gems >= PlayerManager::kGemsForAutoFight && !hadAutoFight) {
        kit::toast(kit::mapText("unlockAutoFight"));
        profile().setUnlockAutoFight();
    }
}

void grantUnlock(int unlock) {
    if (unlock == kDoubleSpeed) {
        profile().setUnlock2XSpeed();
        toastTitle(kit::mapText("unlock2xSpeed"), kHighToast);
    } else if (unlock == kAutoFight) {
        profile().setUnlockAutoFight();
        toastTitle(kit::mapText("unlockAutoFight"), kHighToast);
    } else if (unlock == kCloudSave) {
        NetworkManager::sharedInstance()->requestDateTime(0);
        ui().showExtendLocalMsg("tips_cloud_save_unlocked");
    }
}

int heroLevelForProgress() {
    const baseLevelInfo* furthest = GameData::getDungeonEntranceFloor(profile().getMaxDiscovery());
    // The product is cut to a whole level: a difficulty of 33 gives 26.4, so 26.
    return furthest ? std::min(static_cast<int>(0.8 * furthest->difficult_lv), kMaxHeroLevel) : 0;
}

void grantHeroes(const std::string& heroes) {
    for (const reward_text::HeroGift& gift : reward_text::heroGifts(heroes)) {
        const int heroCareer = career::of(gift.unitId);
        if (heroCareer < career::kCrusader || heroCareer > career::kSeer) continue;
        if (!GameData::getActorInfoFromMap(gift.unitId)) continue;
        const int level = gift.level == 0 ? heroLevelForProgress() : gift.level;
        // The career is taken off the unit id and the rest is passed on as the quality: if
        // career::of() gives 10100 for 10105, that is 5.
        HeroData* hero = profile().gainHero(heroCareer, level, gift.unitId - heroCareer);
        if (hero) profile().wearSuite(hero, gift.suite, level);
    }
}

void grantDiscovery(int levels) {
    // Capped first, so that the days added below are bounded as well.
    levels = std::min(levels, kMaxDiscoveryLevel);
    profile().setAllLvComplete(levels);
    profile().addDay(kDaysPerMonth * levels);
    profile().checkWeek();
}

void grantVideoBonus() {
    profile().setWatchedAd(0);
    // While this flag is set, onVideoFinished() does not come back here.
    profile().setIsRewardWatchedAd(true);
    ItemGameObject* bonus = ItemGameObject::create(ItemObject::create(profile().getWatchedAdReward(), 1));
    if (!bonus) return;
    const ItemObject& item = *bonus->getItem();
    const std::string told =
        formatText(kit::msgText("gainSingle"), kit::msgText("gainInfo") + " " + item.getNameStr(), item.getQuality());
    for (const EContainerType container : {ContainerBag, ContainerWareHouse}) {
        // A negative result means that the item was not taken, so the warehouse is tried only
        // after the bag.
        if (inventory().tryAddItemGO(bonus, container) < 0) continue;
        kit::toast(told);
        return inventory().dispatchContentChangeEvent(container);
    }
    kit::toastMsg("notEnoughSpaceWareHouse", kHighToast);
}

}  // namespace

void MainCastle::onReceivedRedeemSucceed() {
    NetworkManager& server = *NetworkManager::sharedInstance();
    // Lives until the function returns, and so spans the grants, the saving of the list and the
    // refresh.
    const SaveBatch batch;
    // Taken out first: a grant may queue another reward, and so come back here.
    for (const redeemData& reward : std::exchange(server.getRedeemList(), {})) grant(reward);
    server.saveRedeemInfoToDisk();
    refreshCalendar();
}

void MainCastle::grant(const redeemData& reward) {
    if (!reward.error.empty())
        return kit::toast(kit::uiText("redeem_error") + "[" + refusalReason(reward.error) + "]", kRefusalHeight);

    grantItems(reward.unitId);
    if (reward.diamond > 0) grantGems(reward.diamond);
    if (reward.water > 0) {
        ui().showResItemMsginfo(item::kWater, reward.water, winSize().center());
        profile().addResource(enumResourceType::Water, reward.water);
    }
    if (reward.gold > 0) {
        ui().showResItemMsginfo(item::kGold, reward.gold, winSize().center());
        profile().gainGold(reward.gold);
    }
    grantUnlock(reward.function);
    grantHeroes(reward.hero);
    if (reward.discovery > 0) grantDiscovery(reward.discovery);
    // Sent last, after the grants; a refused reward has returned above and is not reported.
    NetworkManager::sharedInstance()->requestReedemComplete(reward.redeemCode);
}

void MainCastle::onVideoStarted() {
    SoundPlayer::getInstance()->pauseBgMusic();
}

void MainCastle::onVideoCanceled() {
    hidePanel(kVideoPanel);
}

void MainCastle::onVideoFinished() {
    profile().setIsVideoCooldown(false);
    profile().setLeftAd(profile().getLeftAd() - 1);
    profile().setWatchedAd(profile().getWatchedAd() + 1);
    // Tested after the increment: with 7 watched before, this video makes 8 and earns the bonus,
    // which sets the count back to 0.
    if (profile().getWatchedAd() >= kVideosForBonus && !profile().getIsRewardWatchedAd()) grantVideoBonus();
    SoundPlayer::getInstance()->resumeBgMusic();

    const int gems = profile().getTreasureDimoand();
    profile().addResource(enumResourceType::Gem, gems);
    kit::toast(formatText(kit::msgText("msg_gotVideoReward"), kit::grouped(gems)), kRefusalHeight);
    refreshCalendar();
}
