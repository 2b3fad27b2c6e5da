/*
 * Gives model tests a game whose tables hold extra units, items and equipment with known numbers,
 * and short ways to reach the managers. The constructor adds the rows before a test body runs;
 * icon and recruit then build items and heroes from them, and fill takes up container positions.
 * The helpers work on the shared managers, so what one call changes is seen by the next.
 */
#pragma once

#include <gmock/gmock.h>

#include "config/GameData.h"
#include "config/TextUtil.h"
#include "model/EquipmentObject.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "tests/support/GameFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/UiKit.h"

// The game with a few rows of round numbers added to its tables, so that retuning the real ones breaks no sum here.
class ModelFixture : public GameFixture {
protected:
    static constexpr int kFighter = 10050;  // 100 + 10 a level health, 50 + 5 attack
    static constexpr int kHealer = 10250;
    static constexpr int kNails = 90001;  // stacks of ten
    static constexpr int kRope = 90002;
    static constexpr int kLetter = 90003;
    static constexpr int kTorch = 90004;  // dungeon only
    static constexpr int kSword = 29901;  // 10 + 2 a level attack
    static constexpr int kGodlikeSword = 29902;
    static constexpr int kFirstSuitPiece = 29911;  // six plain pieces of suit 1, by slot
    static constexpr int kAncientRing = 29921;

    ModelFixture() {
        loadGroup("common");
        for (const int id : {kFighter, kHealer}) {
            // Copies the real row, which must exist at id - 50, and changes the copy, so the real
            // unit keeps its own numbers.
            actorConfigInfo row = *GameData::getActorInfoFromMap(id - 50);
            row.hp = 100, row.g_hp = 10, row.ap = 50, row.g_ap = 5, row.death_res = 0.5f, row.g_death_res = 0;
            GameData::addActorInfo2Map(id, row);
        }
        addItemRow(kNails, EnumItemType::Supply, 10);
        addItemRow(kRope, EnumItemType::Supply, 10);
        addItemRow(kLetter, EnumItemType::Ordinary, 1);
        addItemRow(kTorch, EnumItemType::DungeonOnly, 1);
        addWeaponryRow(kSword, 1, IQNormal, EnumNoSuit, 10);
        addWeaponryRow(kGodlikeSword, 1, IQGodlike, EnumNoSuit, 10);
        addWeaponryRow(kAncientRing, 6, IQEpic, EnumAncient, 10);
        // Slots 1 to 6 get the ids 29911 to 29916. Their attack of 0 leaves a hero's attack sum to
        // other pieces and to the suit.
        for (int slot = 1; slot <= 6; ++slot) addWeaponryRow(kFirstSuitPiece + slot - 1, slot, IQNormal, 1, 0);
    }

    static PlayerManager& player() { return *PlayerManager::sharedInstance(); }
    static ItemGOManager& items() { return *ItemGOManager::getInstance(); }
    static CastleUIManager& ui() { return *CastleUIManager::sharedInstance(); }

    static ItemGameObject* icon(int unitId, int count = 1) {
        // An id without an item row gives null here and is then made as equipment, whose count is
        // 1 whatever was asked for.
        ItemObject* item = ItemObject::create(unitId, count);
        return ItemGameObject::create(item ? item : EquipmentObject::create(unitId, 1));
    }

    // In the roster, at full health and without traits.
    static HeroData* recruit(int unitId = kFighter, int level = 1) {
        HeroData* hero = player().createHero(unitId - 50, true, "", level, 50);
        // The traits have to go before the final numbers are worked out, or their effects would
        // stay in them. Saving comes last so that the save holds the finished hero.
        for (const int id : text::splitInts(hero->getSerialStrByCharactor())) hero->delCharactorById(id);
        hero->caculateFinalProperty(true);
        player().saveHero(hero);
        return hero;
    }

    // Letters stack to one, so each takes a whole position and the loop can stop at exactly the
    // number of free positions wanted.
    static void fill(EContainerType container, int positionsLeft = 0) {
        while (items().getEmptyCount(container) > positionsLeft) items().tryAddItemGO(icon(kLetter), container);
    }

    // Forgets everything that is not in the save.
    static void restart() {
        // Both managers are dropped before either is built again, so neither carries old state
        // over. Heroes and icons fetched earlier must not be used after this; ask the managers for
        // them again.
        ItemGOManager::destroyInstance();
        PlayerManager::destroyInstance();
        player().loadSetting();
        player().loadDisk();
    }

    // The texts of the waiting toasts, which are then dropped.
    static std::vector<std::string> takeToasts() {
        std::vector<std::string> texts;
        for (const MsgInfoBox* toast : ui().getPendingToasts())
            texts.push_back(toast->getMessage().title + toast->getMessage().text);
        ui().stopAndRemoveMsgInfo();
        return texts;
    }

private:
    static void addItemRow(int id, EnumItemType type, int stackLimit) {
        baseItemInfo row;
        row.prop_id = id, row.type = static_cast<int>(type), row.max_count = stackLimit, row.price = 100;
        row.name = "Item " + std::to_string(id), row.texture_file = "gold_icon.png";
        GameData::addItemInfo2Map(id, row);
    }

    static void addWeaponryRow(int id, int slot, int quality, int suit, float attack) {
        baseWeaponryInfo row;
        row.weapon_id = id, row.category = slot, row.quality = quality, row.suit_id = suit;
        // An attack of 10 grows by 2 a level. The quality is part of the key as well as of the
        // row, so a lookup with another quality misses it.
        row.AP = attack, row.g_ap = attack / 5;
        row.name = "Piece " + std::to_string(id), row.texture_file = "gold_icon.png";
        GameData::addWeaponryInfo2Map(id, row, quality);
    }
};
