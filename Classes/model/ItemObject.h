#pragma once

#include <string>

#include "engine/Engine.h"
#include "model/ItemTypes.h"
#include "model/SafeValue.h"

class EquipmentObject;
class RoundActor;

// One stack of items that the player owns or is offered.
class ItemObject : public engine::Object {
public:
    // Null when the item table has no such row.
    static ItemObject* create(int unitId, int count);
    bool init(int unitId, int count);
    bool loadProperty(int unitId);
    void reset();

    // Every id that the item table lacks counts as equipment.
    static EnumItemType getItemType(int unitId);
    EnumItemType getItemType() const { return m_itemType; }
    void setItemType(EnumItemType type) { m_itemType = type; }
    bool isEquipment() const { return m_itemType == EnumItemType::Equipment; }
    // Null for anything but a piece of equipment.
    virtual EquipmentObject* asEquipment() { return nullptr; }

    // Feeds the item to a fighter; `factor` scales heals that are a share of its health.
    void runEffectAt(RoundActor* fighter, float factor) const;

    // --- Prices ---

    // `capped` matters to equipment only.
    virtual int getPrice(bool capped) const;
    void setPrice(int price) { m_price.value = price; }
    virtual int getSellPrice() const;
    virtual int getDiamondPrice() const;

    // --- What it is ---

    int getUnitID() const { return m_unitId.value; }
    void setUnitID(int unitId) { m_unitId.value = unitId; }
    int getCount() const { return m_count.value; }
    void setCount(int count) { m_count.value = count; }
    int getMaxCount() const { return m_maxCount; }
    void setMaxCount(int count) { m_maxCount = count; }
    int getLevel() const { return m_level.value; }
    void setLevel(int level) { m_level.value = level; }
    EnumItemQuality getQuality() const { return m_quality; }
    void setQuality(EnumItemQuality quality) { m_quality = quality; }
    const std::string& getEffectStr() const { return m_effect; }
    void setEffectStr(std::string effect) { m_effect = std::move(effect); }

    // --- Where it is ---

    // The key of its row; 0 until it is first stored.
    int getIdentity() const { return m_identity; }
    void setIdentity(int identity) { m_identity = identity; }
    EContainerType getContainerType() const { return m_containerType; }
    void setContainerType(EContainerType type) { m_containerType = type; }
    // The place in its container, from 1, or the slot number while it is worn.
    int getPosID() const { return m_posId; }
    int getPreviousPosID() const { return m_previousPosId; }
    void setPosID(int posId);

    // --- How it looks ---

    const std::string& getNameStr() const { return m_name; }
    void setNameStr(std::string name) { m_name = std::move(name); }
    const std::string& getTextureFile() const { return m_textureFile; }
    void setTextureFile(std::string file) { m_textureFile = std::move(file); }
    std::string getBgFile() const;
    float getHueValue() const { return m_hue; }
    void setHueValue(float hue) { m_hue = hue; }
    bool getIsTempInvisible() const { return m_isTempInvisible; }
    void setIsTempInvisible(bool invisible) { m_isTempInvisible = invisible; }

private:
    SafeValueInt m_unitId;
    SafeValueInt m_count{.value = 1};
    SafeValueInt m_level;
    SafeValueInt m_price;
    EnumItemType m_itemType = EnumItemType::Ordinary;
    EnumItemQuality m_quality = IQNormal;
    int m_maxCount = 1;
    std::string m_effect;

    int m_identity = 0;
    EContainerType m_containerType = ContainerNone;
    int m_posId = -1;
    int m_previousPosId = -1;

    std::string m_name;
    std::string m_textureFile;
    float m_hue = 0;
    bool m_isTempInvisible = false;
};
