/*
 * Keeps the balances of gold, gems and water, each in memory and in storage. Changes end in
 * storeAmount, which writes both places. Gold goes through gainGold, which can refuse a change and
 * caps the total, while gems and water go through addResource, which does neither.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "model/Rules.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/UiKit.h"

using enum enumResourceType;

namespace {

constexpr int kMaxGold = 40000000;
constexpr float kToastHeight = 0.4f;
constexpr int kDearestRevive = 5;
constexpr double kReviveGrowth = 1.3;
constexpr int kRicherVideosFromLevel = 50;

std::string keyOf(enumResourceType type) {
    // Apart from gold, the key contains the enum's number, so renumbering the enum would detach
    // saved amounts from their resource.
    return type == Gold ? key::kGold : fmt::format("resource_{}", static_cast<int>(type));
}

}  // namespace

// Whatever is neither gems nor water lands on gold, so callers pass one of these three types.
SafeValueInt& PlayerManager::purse(enumResourceType type) {
    if (type == Gem) return m_gems;
    return type == Water ? m_water : m_gold;
}

void PlayerManager::storeAmount(enumResourceType type, int amount) {
    purse(type).value = amount;
    KeyValueDAO::saveIntValue(keyOf(type), amount);
}

// A negative amount spends. The result is true when the balance was stored; zero returns false
// without sound or save, and a total below zero is refused with a toast.
bool PlayerManager::gainGold(int amount, bool notify) {
    if (amount == 0) return false;
    // The sum is taken in 64 bits so that it cannot overflow before it is capped. With 39,999,000
    // held, a gain of 5,000 stores 40,000,000 and still counts as a success.
    const std::int64_t total = std::int64_t{m_gold.value} + amount;
    if (total < 0) {
        kit::toastMsg("moneyNotEnough", kToastHeight);
        return false;
    }

    SoundPlayer::getInstance()->playAudio("gain_gold");
    if (total > kMaxGold) kit::toastMsg("MaxMoney", kToastHeight);
    storeAmount(Gold, static_cast<int>(std::min<std::int64_t>(total, kMaxGold)));
    if (notify) engine::notifications().post(msg::kResourceChanged);
    return true;
}

int PlayerManager::getResource(enumResourceType type) const {
    if (type == Gem) return m_gems.value;
    if (type == Water) return m_water.value;
    // Gold is not served here: it is reported and read as 0.
    kit::report(fmt::format("unhandle enumResourceType {}", static_cast<int>(type)));
    return 0;
}

void PlayerManager::addResource(enumResourceType type, int amount, bool set) {
    if (type == Gem || type == Water) {
        // With `set`, gems start from 0, so the amount replaces the balance; water is added to
        // regardless. The double keeps the sum from overflowing an int.
        const double before = set && type == Gem ? 0 : purse(type).value;
        storeAmount(type, rules::truncate(before + amount));
    }
    // The size of this one change decides, not the balance, so several small gains do not add up
    // to an unlock.
    if (type == Gem && (amount >= kGemsForDoubleSpeed || amount <= -kGemsForDoubleSpeed)) {
        NetworkManager::sharedInstance()->trySendMyUserInfo();
        setUnlock2XSpeed();
        if (amount >= kGemsForAutoFight) setUnlockAutoFight();
    }
    engine::notifications().post(msg::kResourceChanged);
}

void PlayerManager::loadResource() {
    for (const enumResourceType type : {Water, Gem, Gold}) {
        purse(type).value = KeyValueDAO::loadIntValue(keyOf(type));
        // A negative saved balance is reset to 0 in storage as well.
        if (purse(type).value < 0) storeAmount(type, 0);
    }
}

void PlayerManager::clearResource() {
    storeAmount(Gem, 0);
    storeAmount(Water, 0);
    engine::notifications().post(msg::kResourceChanged);
}

// Each revive costs 1.3 times the one before, up to the fifth, rounded to the nearest gem. From a
// base of 10 the prices are 10, 13, 17, 22 and 29, and then stay at 29.
int PlayerManager::getMapReviveGem(int basePrice, int reviveNumber) {
    const auto price =
        static_cast<float>(basePrice * std::pow(kReviveGrowth, std::min(reviveNumber, kDearestRevive) - 1));
    return rules::truncate(price + 0.5);
}

int PlayerManager::getTreasureDimoand() const {
    return getDiscoveryLv() < kRicherVideosFromLevel ? 3 : 5;
}
