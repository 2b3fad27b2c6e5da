/*
 * Builds the text of the item pop-up line by line. addDescription() chooses by the item's kind:
 * equipment gets its own sequence of lines, other kinds a name and a description, some with a
 * price. Static helpers turn enum values and numbers into words, and one property table serves
 * both the captions and the order of the lines. The hero may be null, which only affects the suit
 * lines.
 */
#include <algorithm>
#include <array>

#include "castle/items/ItemBox.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr Color kGrey{150, 150, 150};
constexpr Color kCareerBlue{33, 132, 225};
// The index is the quality, so the order matters: 0 is white, 5 is purple.
constexpr std::array kQualityColors{colors::kWhite, kit::kGreen,  kit::kYellow,
                                    kit::kOrange,   colors::kRed, kit::kPurple};
// Runs parallel to kEquipmentSlots: getPosDescription() finds the slot's index there and reads the
// key here, so both must keep the same order.
constexpr std::array kSlotKeys{"weapon", "assistant", "breast", "head", "shoes", "ring"};
// These languages have no room for the word "quality" in front.
constexpr std::array<std::string_view, 6> kWordyLanguages{"en", "ru", "de", "es", "fr", "pt"};

struct PropertyLine {
    EnumBaseProperty property;
    const char* key;
    Color color = colors::kWhite;
};
// The order here is the order in which the box lists the properties. One without an entry gets no
// line, and getPropertyDescription() reports it as unknown.
constexpr PropertyLine kPropertyLines[] = {
    {EnumBaseProperty::Attack, "ap"},
    {EnumBaseProperty::HealPoint, "healPoint"},
    {EnumBaseProperty::MaxHp, "basehp"},
    {EnumBaseProperty::Accuracy, "acc"},
    {EnumBaseProperty::Critical, "critical"},
    {EnumBaseProperty::Dodge, "dodge"},
    {EnumBaseProperty::Protection, "prot"},
    {EnumBaseProperty::CriticalRes, "cri_res"},
    {EnumBaseProperty::Speed, "speed"},
    {EnumBaseProperty::Recovery, "rpr"},
    {EnumBaseProperty::Luck, "luck", colors::kGreen},
    {EnumBaseProperty::Penetration, "penetration", colors::kGreen},
};

std::string bagText(const std::string& key) {
    return ConfigManager::sharedInstance()->getBagInfo(key);
}

// The first test that matches decides the format. Damage or healing of 0.4 is raised to 1, a rate
// of 0.15 reads 15, and a plain value of 7.9 is cut to 7.
std::string propertyValueText(EnumBaseProperty property, float value) {
    if (EquipmentObject::isDamageorHeal(property)) return formatText("%.0f", std::max(value, 1.0f));
    if (EquipmentObject::isRateProperty(property)) return formatText("%.0f", value * 100);
    if (EquipmentObject::isFloatProperty(property)) return formatShown("%.1f", value);
    return std::to_string(static_cast<int>(value));
}

// A line for each token of "heal(50):healbleed".
std::string foodEffectText(const std::string& effects) {
    std::string lines;
    for (const std::string& token : text::split(effects, ":")) {
        // For heal(50) the key is heal and the amount 50. healbleed has no bracket, so find()
        // gives npos and substr() keeps the whole token.
        const std::string key = token.substr(0, token.find('('));
        const std::string amount = text::between(token, "(", ")");
        if (key == "heal") lines += formatText(bagText("food_heal"), text::toInt(amount));
        if (key == "healpercent") lines += formatShown(bagText("food_healpercent"), text::toFloat(amount));
        if (key == "healbleed" || key == "healpoison") lines += bagText("food_" + key);
        lines += '\n';
    }
    return lines;
}

}  // namespace

Color ItemBox::getColorByLevel(int quality) {
    // Qualities 0 to 5 have a colour; -1 or 6 falls back to grey. std::ssize is signed, so the
    // comparison with an int mixes no signs.
    return quality >= 0 && quality < std::ssize(kQualityColors) ? kQualityColors[quality] : colors::kGray;
}

std::string ItemBox::getPosDescription(EnumEquipmentType slot) {
    const int index = indexOf(kEquipmentSlots, slot);
    if (index >= 0) return ConfigManager::sharedInstance()->getEquipmentType(kSlotKeys[index]);
    kit::report("unkown EnumEquipmentType");
    return "unknown";
}

std::string ItemBox::getPropertyDescription(EnumBaseProperty property) {
    for (const PropertyLine& line : kPropertyLines) {
        if (line.property == property) return bagText(line.key);
    }
    kit::report("unkown property");
    return bagText("unknownAttribute");
}

// Equipment takes its gem price from the player's black market by unit id, other goods carry their
// own. payFor() asks here too, so the box names the currency that is charged. Zero or less means
// gold.
int ItemBox::gemPriceOf(const ItemObject& good) {
    return good.isEquipment() ? PlayerManager::sharedInstance()->getBlackMarketDiamond(good.getUnitID())
                              : good.getDiamondPrice();
}

// An item in no container has no price. Outside the shop the text gives the sell price; in the
// shop it gives gems when there are any, otherwise gold.
std::string ItemBox::priceText(const ItemObject& item) {
    if (item.getContainerType() == ContainerNone) return {};
    if (item.getContainerType() != ContainerShop)
        return formatText(bagText("sellprice"), kit::grouped(item.getSellPrice()));
    const int gems = gemPriceOf(item);
    return gems > 0 ? formatText(bagText("costGem"), kit::grouped(gems))
                    : formatText(bagText("buyprice"), kit::grouped(item.getPrice(true)));
}

void ItemBox::addDescription(ItemObject& item, HeroData* hero) {
    if (const EquipmentObject* piece = item.asEquipment()) return loadEquipmentInfo(*piece, hero);
    switch (item.getItemType()) {
        case EnumItemType::Food:
        case EnumItemType::Book:
        case EnumItemType::Supply:
        case EnumItemType::Blessing: return loadSupplyInfo(item);
        case EnumItemType::Ordinary:
        case EnumItemType::Resource:
        case EnumItemType::RandomEquipment:
        case EnumItemType::Honour:
        case EnumItemType::DungeonOnly: return loadPlainInfo(item);
        default: return;  // a kind that the box cannot tell of
    }
}

void ItemBox::loadPlainInfo(const ItemObject& item) {
    const baseItemInfo* record = GameData::getItemInfoFromMap(item.getUnitID());
    if (!record) return;
    addLine(localName(*record), getColorByLevel(record->quality), kTitleSize);
    // Food comes here by way of loadSupplyInfo(). Its description is put together from the effect
    // string, while other kinds use the text of their record.
    const bool isFood = item.getItemType() == EnumItemType::Food;
    const std::string description = isFood ? foodEffectText(item.getEffectStr()) : localText(record->describe);
    if (!text::isNone(description)) addLine(description, kit::kTitleColor, kLineSize);
}

void ItemBox::loadSupplyInfo(const ItemObject& item) {
    loadPlainInfo(item);
    addLine(priceText(item), kit::kTitleColor, kLineSize);
}

void ItemBox::loadEquipmentInfo(const EquipmentObject& piece, const HeroData* hero) {
    const baseWeaponryInfo* record = GameData::getWeaponryInfoFromMapByID(piece.getUnitID(), piece.getQuality());
    // Without a record for this id and quality the piece's own name is used, so the box still gets
    // a title.
    addLine(record ? localName(*record) : piece.getNameStr(), getColorByLevel(piece.getQuality()), kTitleSize);
    addLine(formatText(bagText("level"), piece.getLevel()), kGrey, kLineSize);
    addQualityAndSlot(piece);
    for (const PropertyLine& line : kPropertyLines) addPropertyLine(piece, line.property, line.color);
    if (piece.getUserLimited() != enumUserLimited::Anyone) {
        addLine(bagText("carrer_limited_title"), kGrey, kLineSize);
        addLine(bagText(formatText("carrer_limited_%d", piece.getUserLimited())), kCareerBlue, kLineSize);
    }
    if (piece.getSuitId() != EnumNoSuit) addSuitLines(piece.getSuitId(), hero);
    if (piece.getContainerType() != ContainerNone) addLine(priceText(piece), kit::kTitleColor, kLineSize);
}

void ItemBox::addQualityAndSlot(const EquipmentObject& piece) {
    StringManager* strings = StringManager::sharedInstance();
    const std::string quality = bagText(formatText("quality_%d", piece.getQuality()));
    const std::string slot = getPosDescription(piece.getLocationType());
    const bool captioned = !contains(kWordyLanguages, strings->getCurLanguageStr());
    const std::string line = (captioned ? kit::labelled(bagText("quality"), quality) : quality) + "|" + slot;
    // A line up to 240 wide stays whole. A wider one is split into quality and slot, without the
    // caption.
    if (measureText(line, strings->getFontName(), kLineSize).width <= kWrapWidth) {
        return addLine(line, kit::kTitleColor, kLineSize);
    }
    for (const std::string& part : {quality, slot})
        addLine(part, kit::kTitleColor, kLineSize, false, false, Align::Left);
}

void ItemBox::addPropertyLine(const EquipmentObject& piece, EnumBaseProperty property, Color color) {
    const float value = piece.getProperty(property);
    // A property of zero adds no line, so loadEquipmentInfo() can run through the whole table for
    // any piece.
    if (value != 0)
        addLine(kit::labelled(getPropertyDescription(property), propertyValueText(property, value)), color, kLineSize);
}

void ItemBox::addSuitLines(int suitId, const HeroData* hero) {
    const baseSuitInfo* suit = GameData::getSuitInfo(suitId);
    if (!suit) return;
    // The suit's name decides for its bonuses as well: with LC in it each text is looked up as a
    // key, otherwise the plain fields are used.
    const bool isTranslated = text::contains(suit->local_name, "LC");
    const auto words = [=](const std::string& key, const std::string& plain) {
        return isTranslated ? localText(key) : plain;
    };
    // With two of six pieces worn this reads 2/6; without a hero only the 6 is shown.
    const std::string count =
        hero ? formatText("%d/%d", hero->checkSuitCountOnbody(suitId), suit->total) : std::to_string(suit->total);
    addLine(kit::bracketed(words(suit->local_name, suit->name), count), kit::kTitleColor, kLineSize, false, false,
            Align::Left);

    const std::pair<std::string, int> bonuses[] = {{words(suit->local_desc_2, suit->desc_2), 2},
                                                   {words(suit->local_desc_4, suit->desc_4), 4},
                                                   {words(suit->local_desc_total, suit->desc_total), suit->total}};
    const int tiersReached = hero ? hero->checkSuitEffect(suitId) : 0;
    for (int tier = 0; const auto& [bonus, pieces] : bonuses) {
        // tier counts from 1 and moves on before empty bonuses are skipped, so a suit without a
        // four-piece text keeps its full set as tier 3. With two tiers reached, the first two
        // lines are green and the third is grey.
        const Color color = ++tier <= tiersReached ? kit::kGreen : kGrey;
        if (!text::isNone(bonus)) addLine(kit::bracketed(bonus, std::to_string(pieces)), color, kLineSize);
    }
    if (suitId == EnumAncient) addLine(kit::msgText("ancient_property"), kit::kGreen, kLineSize);
}
