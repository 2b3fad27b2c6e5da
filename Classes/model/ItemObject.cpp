/*
 * Fills an item from its table row, prices it and applies its effect to a fighter. create runs
 * init, which copies the row's values into the item; getDiamondPrice and the static getItemType
 * look the row up again at each call. Of the prices here, only getPrice depends on the screen that
 * is open.
 */
#include "model/ItemObject.h"

#include <fmt/format.h>

#include "battle/actor/RoundActor.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"

namespace {

constexpr int kBlackMarketMarkup = 10;
constexpr double kSellShare = 0.4;

// Twice what the level being played pays out.
int towerKeyPrice() {
    const baseLevelInfo* entrance = MapManager::getInstance()->getEntranceFloor();
    return 2 * DropsManager::getLevelDropMoney(entrance ? entrance->unlock_lv : 0);
}

void heal(RoundActor& fighter, float amount) {
    fighter.updateHP(amount, EDamageType::Heal, true, false);
    fighter.showDamageAndUpdateHpBar(amount, EDamageType::Heal, true);
}

}  // namespace

ItemObject* ItemObject::create(int unitId, int count) {
    return engine::make<ItemObject>(unitId, count);
}

bool ItemObject::init(int unitId, int count) {
    setCount(count);
    return loadProperty(unitId);
}

bool ItemObject::loadProperty(int unitId) {
    const baseItemInfo* row = GameData::getItemInfoFromMap(unitId);
    // The test comes before the first property is written, so a failed load leaves them as they
    // were.
    if (!row || row->prop_id == 0) return false;

    setUnitID(unitId);
    setPrice(row->price);
    m_identity = 0;
    m_itemType = static_cast<EnumItemType>(row->type);
    m_maxCount = row->max_count;
    m_name = localName(*row);
    m_textureFile = row->texture_file;
    m_effect = row->effect;
    m_quality = static_cast<EnumItemQuality>(row->quality);
    return true;
}

// The unit id, price, type, name and texture are kept.
void ItemObject::reset() {
    setCount(1);
    setLevel(0);
    m_posId = m_previousPosId = -1;
    m_maxCount = 1;
    m_containerType = ContainerNone;
    m_identity = 0;
    m_quality = IQNormal;
    m_isTempInvisible = false;
    m_effect.clear();
    m_hue = 0;
}

EnumItemType ItemObject::getItemType(int unitId) {
    const baseItemInfo* row = GameData::getItemInfoFromMap(unitId);
    return row ? static_cast<EnumItemType>(row->type) : EnumItemType::Equipment;
}

void ItemObject::setPosID(int posId) {
    // Only a real move is recorded: going from 3 to 5 leaves 3 as the previous place, and setting
    // 5 again keeps it.
    if (posId != m_posId) m_previousPosId = std::exchange(m_posId, posId);
}

std::string ItemObject::getBgFile() const {
    return isEquipment() ? fmt::format("kuang_{}.png", static_cast<int>(m_quality)) : "kuang_blue.png";
}

int ItemObject::getPrice(bool /*capped*/) const {
    // On the dungeon map a price of 50 becomes 500, while the tower key ignores its own price and
    // follows the level.
    if (CastleUIManager::sharedInstance()->getUIStatus(true) != UIStatusDungeonMap) return m_price.value;
    return getUnitID() == item::kTowerKey ? towerKeyPrice() : m_price.value * kBlackMarketMarkup;
}

int ItemObject::getSellPrice() const {
    // Taken from the base price, so the dungeon markup has no part in it. The cast cuts the
    // fraction: 99 gives 39.6 and so 39.
    return static_cast<int>(m_price.value * kSellShare);
}

int ItemObject::getDiamondPrice() const {
    const baseItemInfo* row = GameData::getItemInfoFromMap(getUnitID());
    return row ? row->diamond : 0;
}

// Effects read like "heal(30):healpoison()".
void ItemObject::runEffectAt(RoundActor* fighter, float factor) const {
    if (!fighter || text::isNone(m_effect)) return;

    for (const std::string& effect : text::splitNonEmpty(m_effect, ":")) {
        // The keyword ends at the first round bracket, or at a square one when there is no round
        // one; with neither, find gives npos and the whole text is the keyword.
        const std::string keyword = effect.substr(0, effect.find(text::contains(effect, "(") ? '(' : '['));
        const std::string argument = text::between(effect, "(", ")");
        if (keyword == "heal") {
            heal(*fighter, static_cast<float>(text::toInt(argument)));
        } else if (keyword == "healpercent") {
            // With healpercent(20), 500 maximum health and a factor of 1.5, the heal is 150. The
            // plain heal above ignores the factor.
            heal(*fighter, text::toFloat(argument) / 100 * fighter->getMaxHP() * factor);
        } else if (keyword == "healbleed") {
            fighter->clearBuffById(EnumBuffID::BuffBleed);
        } else if (keyword == "healpoison") {
            fighter->clearBuffById(EnumBuffID::BuffPoison);
        }
    }
}
