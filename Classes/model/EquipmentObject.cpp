/*
 * Builds a piece of equipment from its weaponry row and derives properties, scores and prices from
 * its level and quality. Creation runs through init and loadProperty to buildProperties, which
 * fills the property table and both scores; bornByProto then rolls the extras on top. The buy and
 * graveyard prices share priceFromBase, while the sell price is a capped share of the buy price.
 * Quality has to be set before the scores are built, since it picks their factor.
 */
#include "model/EquipmentObject.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Careers.h"
#include "dungeon/drops/DropsManager.h"
#include "model/Rules.h"
#include "player/LevelTables.h"
#include "storage/BagDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"

using namespace engine;
using enum EnumBaseProperty;

namespace {

constexpr int kMaxBuyPrice = 36000000;
constexpr double kSellShare = 0.3;
constexpr int kWearsAnythingFromLevel = 30;
constexpr int kLevelsAboveWearer = 2;

constexpr double kLuckChance = 0.1;
constexpr int kMinLuck = 5;
constexpr double kPenetrationChance = 0.05;
constexpr int kMinPenetrationDraw = 20;

// Each battle property: its columns in the weaponry table, and its weight in the two scores.
struct PropertyRule {
    EnumBaseProperty property;
    float baseWeaponryInfo::*base;
    float baseWeaponryInfo::*growth;
    float scoreWeight;
    float healScoreWeight;
};
// Luck and penetration have no columns here, so a rebuild leaves them alone. Penetration enters
// the scores through its own weight below, and luck does not enter them.
constexpr PropertyRule kPropertyRules[] = {
    {MaxHp, &baseWeaponryInfo::HP, &baseWeaponryInfo::g_hp, 0.3f, 0.3f},
    {Attack, &baseWeaponryInfo::AP, &baseWeaponryInfo::g_ap, 1, 0.3f},
    {HealPoint, &baseWeaponryInfo::HEAL, &baseWeaponryInfo::g_heal, 0, 1.5f},
    {Speed, &baseWeaponryInfo::SPEED, &baseWeaponryInfo::g_speed, 4, 4},
    {Dodge, &baseWeaponryInfo::DOD, &baseWeaponryInfo::g_dodge, 64, 64},
    {Accuracy, &baseWeaponryInfo::ACC, &baseWeaponryInfo::g_acc, 64, 19.2f},
    {Critical, &baseWeaponryInfo::CRI, &baseWeaponryInfo::g_critical, 64, 64},
    {CriticalRes, &baseWeaponryInfo::CRI_RES, &baseWeaponryInfo::g_cri_res, 64, 64},
    {Protection, &baseWeaponryInfo::PROT, &baseWeaponryInfo::g_protect, 4, 4},
};
constexpr float kPenetrationWeight = 4;

struct QualityRule {
    float scoreFactor;
    float majorPlusFactor;  // weapons and breastplates
    float minorPlusFactor;
    int maxSellPrice;
    float gemDivisor;
};
// Indexed directly by quality, so the rows must keep the order of the enum.
constexpr std::array<QualityRule, IQGodlike + 1> kQualityRules = {{
    {1, 8, 6, 8000, 32},
    {1, 10, 7.5f, 8000, 16},
    {1, 11, 8.25f, 24000, 8},
    {1, 12, 9, 40000, 4},
    {1.1f, 13.2f, 9.9f, 80000, 2},
    {1.2f, 14.5f, 10.9f, 160000, 1},
}};

// Null for a quality outside the table; callers must handle that before they read a factor.
const QualityRule* ruleOf(EnumItemQuality quality) {
    return quality >= IQNormal && quality <= IQGodlike ? &kQualityRules[quality] : nullptr;
}

int penetrationFor(int draw, int level) {
    // The bonus joins the draw before the integer division. A draw of 30 gives 5 at level 10, 20
    // at level 20 and 35 at level 38.
    const int bonus = level >= 38 ? 180 : level >= 20 ? 90 : 0;
    return (draw + bonus) / 6;
}

enumUserLimited classOf(int heroUnitId) {
    switch (career::of(heroUnitId)) {
        case career::kAssassin:
        case career::kGunner:
        case career::kWitchHunter: return enumUserLimited::Light;
        case career::kPriest:
        case career::kAlchemist:
        case career::kSeer: return enumUserLimited::Robe;
        case career::kCrusader:
        case career::kKnight:
        case career::kWyrmcaller: return enumUserLimited::Heavy;
        // A career not listed here can wear only pieces that are open to anyone.
        default: return enumUserLimited::Anyone;
    }
}

}  // namespace

EquipmentObject* EquipmentObject::create(int unitId, int level, int quality, int luck, int penetration) {
    EquipmentObject* piece = make<EquipmentObject>(unitId, level, quality);
    // Set after the piece is built, so luck and penetration given here are not in its first
    // scores.
    if (piece && luck != 0) piece->setProperty(Luck, static_cast<float>(luck));
    if (piece && penetration != 0) piece->setProperty(Penetration, static_cast<float>(penetration));
    return piece;
}

EquipmentObject* EquipmentObject::bornByProto(const baseWeaponryInfo* proto, int level, bool forceExtras) {
    EquipmentObject* piece = proto ? create(proto->weapon_id, level, proto->quality) : nullptr;
    if (piece) piece->rollExtras(level, forceExtras);
    return piece;
}

bool EquipmentObject::init(int unitId, int level, int quality) {
    return loadProperty(unitId, level, quality);
}

bool EquipmentObject::loadProperty(int unitId, int level, int quality) {
    const baseWeaponryInfo* row = GameData::getWeaponryInfoFromMapByID(unitId, quality);
    // The check comes before the setters, so a failed load changes nothing. A row with id 0 counts
    // as missing.
    if (!row || row->weapon_id == 0) return false;

    setUnitID(unitId);
    setItemType(EnumItemType::Equipment);
    setNameStr(localName(*row));
    // Taken from the row and not from the argument, which may be IQAny.
    setQuality(static_cast<EnumItemQuality>(row->quality));
    setTextureFile(row->texture_file);
    setHueValue(row->hue);
    m_locationType = static_cast<EnumEquipmentType>(row->category);
    m_total = static_cast<int>(row->total);
    m_userLimited = static_cast<enumUserLimited>(row->limited);
    // Cleared before buildProperties, which would otherwise count an earlier penetration in the
    // scores.
    m_properties[Penetration] = 0;
    buildProperties(*row, level);
    return true;
}

// Extras survive because the rebuild writes only the properties in kPropertyRules. A penetration
// rolled earlier does count in the scores from here on.
void EquipmentObject::updateProperty(int level) {
    const baseWeaponryInfo* row = GameData::getWeaponryInfoFromMapByID(getUnitID(), getQuality());
    if (!row) return;
    buildProperties(*row, level);
    BagDAO::updateItemProperty(this);
}

void EquipmentObject::buildProperties(const baseWeaponryInfo& row, int level) {
    setLevel(std::clamp(level, 1, kMaxEquipmentLevel));
    m_suitId = row.suit_id;

    m_score = m_healScore = 0;
    for (const PropertyRule& rule : kPropertyRules) {
        // Growth counts from level 1 on: base 100 with growth 5 gives 105 at level 1 and 150 at
        // level 10.
        const float value = row.*rule.base + static_cast<float>(getLevel()) * row.*rule.growth;
        m_properties[rule.property] = value;
        m_score += rule.scoreWeight * value;
        m_healScore += rule.healScoreWeight * value;
    }
    const QualityRule* quality = ruleOf(getQuality());
    // Penetration is added before the quality factor applies. A sum of 200 with penetration 10
    // becomes 240, and a factor of 1.1 makes it 264.
    for (float* score : {&m_score, &m_healScore}) {
        *score = (*score + kPenetrationWeight * getProperty(Penetration)) * (quality ? quality->scoreFactor : 1);
    }
}

// The scores stay those of the plain piece.
void EquipmentObject::rollExtras(int level, bool force) {
    // The chance stands first, so a forced piece uses up the same random draw as any other.
    if (rules::chance(kLuckChance) || force) {
        const int luck = DropsManager::getEquipmentLuckValue();
        // A luck of 3 is dropped on an ordinary roll but raised to 5 on a forced one.
        if (force || luck >= kMinLuck) setProperty(Luck, static_cast<float>(std::max(luck, kMinLuck)));
    }
    if (rules::chance(kPenetrationChance) || force) {
        const int draw = DropsManager::getEquipmentPenetration();
        // Forcing skips only the chance: a draw below 20 still adds no penetration.
        if (draw >= kMinPenetrationDraw) setProperty(Penetration, static_cast<float>(penetrationFor(draw, level)));
    }
}

float EquipmentObject::getProperty(EnumBaseProperty property) const {
    const auto found = m_properties.find(property);
    return found == m_properties.end() ? 0 : found->second;
}

std::string EquipmentObject::getVariablePropertyStr() const {
    std::string text;
    // Property number 3 with value 12.5 is written as "3_12.50:", so anything past two decimals is
    // lost on saving.
    for (const auto& [property, value] : m_properties)
        text += fmt::format("{}_{:.2f}:", static_cast<int>(property), value);
    return text;
}

void EquipmentObject::setVariablePropertyByStr(const std::string& text) {
    for (const std::string& entry : text::splitNonEmpty(text, ":")) {
        const std::vector<std::string> parts = text::split(entry, "_");
        // Entries without exactly two parts are skipped, and properties that the text does not
        // name keep their values.
        if (parts.size() == 2)
            setProperty(static_cast<EnumBaseProperty>(text::toInt(parts[0])), text::toFloat(parts[1]));
    }
}

bool EquipmentObject::isRateProperty(EnumBaseProperty property) {
    // Whatever is not listed counts as a rate, so a new flat property must be added here.
    return !contains(std::array{Attack, Speed, MaxHp, Protection, Recovery, HealPoint, Luck, Penetration}, property);
}

bool EquipmentObject::isFloatProperty(EnumBaseProperty property) {
    return contains(std::array{Speed, Protection, Recovery, Penetration}, property);
}

bool EquipmentObject::isDamageorHeal(EnumBaseProperty property) {
    return contains(std::array{Attack, Recovery, HealPoint}, property);
}

bool EquipmentObject::isValidUserLevel(int heroLevel) const {
    // A level 10 hero can wear pieces up to level 12. From level 30, or for the ancient suit, the
    // piece's level does not matter.
    return heroLevel >= kWearsAnythingFromLevel || m_suitId == EnumAncient ||
           getLevel() <= heroLevel + kLevelsAboveWearer;
}

bool EquipmentObject::isValidUserCareer(int heroUnitId) const {
    return m_userLimited == enumUserLimited::Anyone || m_userLimited == classOf(heroUnitId);
}

std::string EquipmentObject::getMaskIconByLocType() const {
    return fmt::format("equipment_loc_{}.png", static_cast<int>(m_locationType));
}

float EquipmentObject::getPlusFactorByQuality() const {
    const QualityRule* rule = ruleOf(getQuality());
    if (!rule) {
        CastleUIManager::printAssertInfo("getGraveyardPrice");
        return 1;
    }
    const bool major = m_locationType == EnumEquipmentType::Weapon || m_locationType == EnumEquipmentType::Breast;
    return major ? rule->majorPlusFactor : rule->minorPlusFactor;
}

float EquipmentObject::priceFromBase(float base) const {
    // With a base of 1000, a price factor of 2 and a plus factor of 12, the price is 12 * (1000 *
    // 2 / 40) = 600.
    return getPlusFactorByQuality() * (base * qualityPriceFactor(getQuality()) / 40);
}

int EquipmentObject::getPrice(bool capped) const {
    const int price = rules::truncate(priceFromBase(levelPriceTable(getLevel())));
    return capped ? std::min(price, kMaxBuyPrice) : price;
}

int EquipmentObject::getSellPrice() const {
    // The share is taken from the capped buy price, and the quality's own limit comes after it. A
    // price of 100000 sells for 24000 where that is the limit.
    int price = rules::truncate(getPrice(true) * kSellShare);
    limitedMaxPrice(price);
    return price;
}

void EquipmentObject::limitedMaxPrice(int& price) const {
    // Qualities below IQNormal use its limit. One above the table is reported and leaves the price
    // unchanged.
    const QualityRule* rule = ruleOf(std::max(getQuality(), IQNormal));
    if (!rule) return CastleUIManager::printAssertInfo("limitedMaxPrice error case");
    price = std::min(price, rule->maxSellPrice);
}

int EquipmentObject::getGraveyardPrice() const {
    return rules::truncate(priceFromBase(revivePriceTable(getLevel())));
}

int EquipmentObject::getDiamondPrice() const {
    const QualityRule* rule = ruleOf(getQuality());
    // At level 10 the worth is 10 * 1.06^9, about 16.9; a divisor of 4 gives 4 and a divisor of 32
    // gives 0.
    const auto worth = static_cast<float>(getLevel() * std::pow(1.06, getLevel() - 1));
    return rule ? rules::truncate(worth / rule->gemDivisor) : 0;
}
