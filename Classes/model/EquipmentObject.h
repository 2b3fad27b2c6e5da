#pragma once

#include <string>

#include "model/HeroTypes.h"
#include "model/ItemObject.h"

struct baseWeaponryInfo;

// A piece of equipment: an item with a slot, battle properties and perhaps a suit.
class EquipmentObject : public ItemObject {
public:
    // Null when the weaponry table has no row of that id and quality. A luck or penetration of 0 adds nothing.
    static EquipmentObject* create(int unitId, int level, int quality = IQAny, int luck = 0, int penetration = 0);
    // A fresh drop, with a chance of extra luck and penetration. Null for a null prototype.
    static EquipmentObject* bornByProto(const baseWeaponryInfo* proto, int level, bool forceExtras);
    bool init(int unitId, int level, int quality);
    bool loadProperty(int unitId, int level, int quality);
    // Rebuilds the properties for a new level, keeping the extras, and saves them.
    void updateProperty(int level);

    EquipmentObject* asEquipment() override { return this; }

    // --- Properties ---

    const PropertyTable& getProperties() const { return m_properties; }
    // 0 for a property that the piece lacks.
    float getProperty(EnumBaseProperty property) const;
    void setProperty(EnumBaseProperty property, float value) { m_properties[property] = value; }
    std::string getVariablePropertyStr() const;
    void setVariablePropertyByStr(const std::string& text);

    static bool isRateProperty(EnumBaseProperty property);
    static bool isFloatProperty(EnumBaseProperty property);
    static bool isDamageorHeal(EnumBaseProperty property);
    static bool isBattleProperty(EnumBaseProperty) { return true; }

    float getScore() const { return m_score; }
    void setScore(float score) { m_score = score; }
    float getHealScore() const { return m_healScore; }
    void setHealScore(float score) { m_healScore = score; }
    int getTotal() const { return m_total; }
    void setTotal(int total) { m_total = total; }

    // --- Who wears it, and where ---

    bool isValidUserLevel(int heroLevel) const;
    bool isValidUserCareer(int heroUnitId) const;
    EnumEquipmentType getLocationType() const { return m_locationType; }
    void setLocationType(EnumEquipmentType slot) { m_locationType = slot; }
    std::string getMaskIconByLocType() const;
    enumUserLimited getUserLimited() const { return m_userLimited; }
    void setUserLimited(enumUserLimited limit) { m_userLimited = limit; }
    int getSuitId() const { return m_suitId; }
    void setSuitId(int suitId) { m_suitId = suitId; }

    // --- Prices ---

    int getPrice(bool capped) const override;
    int getSellPrice() const override;
    int getDiamondPrice() const override;
    int getGraveyardPrice() const;
    float getPlusFactorByQuality() const;
    void limitedMaxPrice(int& price) const;

private:
    void buildProperties(const baseWeaponryInfo& row, int level);
    void rollExtras(int level, bool force);
    float priceFromBase(float base) const;

    PropertyTable m_properties;
    float m_score = 0;
    float m_healScore = 0;
    EnumEquipmentType m_locationType = EnumEquipmentType::None;
    int m_total = 0;
    enumUserLimited m_userLimited = enumUserLimited::Anyone;
    int m_suitId = EnumNoSuit;
};
