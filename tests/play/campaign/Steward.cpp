/*
 * Spends a day in the castle by touching the screen as a player would, then sends the party out
 * and sees it home. spendDay leaves the judgements to company and runs the errands in a fixed
 * order, as later ones use the gold, goods and heroes that earlier ones bring. Building errands
 * pass through visit and bag errands through inBag, which open the dialog, run the errand and
 * close it again, and do nothing once the driver has noted a problem.
 */
#include "tests/play/campaign/Steward.h"

#include <algorithm>

#include "castle/Services.h"
#include "castle/buildings/HospitalDialog.h"
#include "castle/buildings/InnDialog.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "config/ids/Items.h"
#include "dungeon/entry/LevelRules.h"
#include "model/HeroData.h"
#include "model/ItemGOModel.h"
#include "model/ItemGameObject.h"
#include "tasks/TaskManager.h"
#include "tests/play/TownErrands.h"
#include "tests/play/campaign/BagPages.h"
#include "tests/play/campaign/Company.h"
#include "tests/play/campaign/Popups.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

constexpr int kMostRepeats = 40;  // of anything done "while there is more", in case a touch is refused
constexpr int kInnSeats = 9;
constexpr float kWantsRest = 0.7f;

ItemIcons bagItems(const std::function<bool(const ItemObject&)>& wanted) {
    ItemIcons icons = inventory().getItemGOModel(ContainerBag)->getItemGOs();
    std::erase_if(icons, [&](const ItemGameObject* icon) { return !wanted(*icon->getItem()); });
    std::ranges::sort(icons, {}, [](const ItemGameObject* icon) { return icon->getItem()->getPosID(); });
    return icons;
}

company::Heroes benchBeside(const Steward::Party& party) {
    company::Heroes bench;
    for (HeroData* hero : profile().getRoster()) {
        if (hero->getAppointStatus() == AppointStandby && !contains(party, hero)) bench.push_back(hero);
    }
    return bench;
}

// With 900 gold this allows up to 300 for one treatment, and the limit shrinks as gold is spent.
bool canSpare(int gold) {
    return gold <= profile().getGold() / 3;
}

}  // namespace

Steward::Party Steward::spendDay() {
    dismissPopups(m_driver);
    claimQuests();
    reviveTheDead();
    hire();
    // Picked after hiring, so that a recruit can go at once.
    Party party = company::pickParty();
    // The later errands take the least or greatest of the party, so they must not see an empty
    // one.
    if (party.size() < kPartySize) return party;

    openCaskets(party);
    equipAndSell(party);
    // After the sale, which brings gold and frees the bag slots that isWorthBuying asks for, and
    // before training, which uses the books bought here.
    shop(party);
    if (m_isDiligent) train(party);
    cureTheBench(party);
    restTheBench(party);
    return party;
}

void Steward::setOut(int level, const Party& party) {
    constexpr std::array kDifficultyButtons{"LC_Button_normal", "LC_Button_emeng", "LC_Button_hell"};
    openRegionMap(m_driver);
    dismissPopups(m_driver);
    // Level 40 gives 39 / 36 = 1, level 1200 gives 12 - 10 = 2 and level 3003 gives 2. A result
    // above 2 has no button, and at() throws on it.
    const int difficulty = level > 3000 ? level - 3001 : level > 1000 ? level / 100 - 10 : (level - 1) / 36;
    if (difficulty != static_cast<int>(profile().getDiffcultMode())) {
        m_driver.tap(kDifficultyButtons.at(difficulty));
        m_driver.wait(1);
    }
    chooseLevel(m_driver, level);
    clearTeam(m_driver);
    for (const HeroData* hero : party) tapHero(hero);
    m_driver.tap("Button_start");
    if (Driver::sees("YesNoDialog")) m_driver.tap("LC_yes_btn");
    m_driver.waitFor("ScrollMapScene");
}

void Steward::comeHome() {
    m_driver.waitFor("SettlementScene");
    for (int taps = 0; taps < kMostRepeats && Driver::sees("SettlementScene"); ++taps) {
        if (!dismissPopup(m_driver) && Driver::sees("Button_start")) m_driver.tap("Button_start");
        m_driver.wait(1);
    }
    m_driver.waitFor("MainCastle");
    m_driver.wait(1);
}

// ---- Heroes

void Steward::claimQuests() {
    if (!TaskManager::getInstance()->hasCompletedTask()) return;
    m_driver.tap("btn_renwu");
    m_driver.wait(1);
    for (int claims = 0; claims < kMostRepeats && Driver::sees("LC_btn_get_reward"); ++claims) {
        m_driver.tap("LC_btn_get_reward#0");
        m_driver.wait(1);
        // A popup ends the claiming; rewards still open wait for the next call.
        if (dismissPopup(m_driver)) break;
    }
    m_driver.tap("btn_renwu");
    m_driver.wait(1);
}

void Steward::reviveTheDead() {
    const auto isAffordable = [](const HeroData* hero) {
        return hero->getLevel() > 1 &&
               hero->getGraveyardReviveWater() <= profile().getResource(enumResourceType::Water);
    };
    if (std::ranges::none_of(profile().getDeadHeroes(), isAffordable)) return;
    visit(building::kGraveyard, "GraveYardDialog", [&] {
        // From the last to the first, because a revived hero leaves the list: reviving index 2 of
        // three keeps 0 and 1 in place. The price is checked again each time, since every revival
        // spends water.
        for (int index = static_cast<int>(profile().getDeadHeroes().size()) - 1; index >= 0; --index) {
            if (!isAffordable(profile().getDeadHeroes().at(index))) continue;
            tapInList("ListView_2", Driver::find<ListView>("ListView_2")->getItem(index));
            m_driver.tap("Button_2_0_0");
            m_driver.tap("LC_yes_btn");
            m_driver.wait(1);
        }
    });
}

void Steward::hire() {
    // True when the party is short and nobody in the tavern will do. The visit then begins with
    // one refresh of the candidates, and hires from the new ones if any suits.
    const bool needsNewFaces = company::pickParty().size() < kPartySize && !company::pickRecruit();
    if (!company::pickRecruit() && !needsNewFaces) return;
    visit(building::kTavern, "HeroBarDialog", [&] {
        if (needsNewFaces) m_driver.tap("Button_refresh");
        for (int hired = 0; hired < kMostRepeats; ++hired) {
            // Asked again after each hire, as the gold, the roster and thereby the needs have
            // changed.
            const HeroData* recruit = company::pickRecruit();
            if (!recruit) return;
            const HeroList& candidates = profile().getTavernHeroes();
            const auto row = static_cast<int>(std::ranges::find(candidates, recruit) - candidates.begin());
            tapInList("HeroBarDialog/HeroList",
                      Driver::find<ListView>("HeroBarDialog/HeroList")->getItem(row)->require("LC_btn_buy_1"));
            m_driver.wait(1);
        }
    });
}

void Steward::cureTheBench(const Party& party) {
    for (const HeroData* hero : benchBeside(party)) {
        const int vice = company::viceToCure(*hero);
        if (vice == 0 || !canSpare(static_cast<int>(HospitalDialog::curePrice(hero->getLevel())))) continue;
        visit(building::kHospital, "HospitalDialog", [&] {
            tapHero(hero);
            m_driver.wait(0.5f);
            const Node* line = Driver::find(formatText("trait_%d", vice));
            // This returns from the errand only; visit still closes the dialog.
            if (!line) return;  // every bed is taken
            tapInList("charalist", line);
            m_driver.tap("LC_Button_gougou");
        });
    }
}

void Steward::restTheBench(const Party& party) {
    for (const HeroData* hero : benchBeside(party)) {
        const int price = InnDialog::getTreatmentPrice(AppointInnWine, hero->getLevel());
        if (company::healthOf(*hero) >= kWantsRest || !canSpare(price)) continue;
        visit(building::kInn, "InnDialog", [&] {
            // Steps over seats that already show a button. With all nine passed there is no room,
            // and the hero stays as he is.
            int seat = 1;
            while (Driver::sees(formatText("Node_%d/slot_button", seat))) ++seat;
            if (seat > kInnSeats) return;
            tapHero(hero);
            m_driver.tap(formatText("Node_%d/slot_button", seat));
        });
    }
}

void Steward::train(const Party& party) {
    if (std::ranges::none_of(party, [](const HeroData* hero) { return company::skillToTrain(*hero) >= 0; })) return;
    visit(building::kTraining, "SkillTrian", [&] {
        for (const HeroData* hero : party) {
            if (company::skillToTrain(*hero) >= 0) tapHero(hero);
            // The choice is made anew for each lesson, since a lesson uses up gold and books and
            // may make another skill the best buy. Slot 0 is the widget Sprite_3_1.
            for (int lessons = 0; lessons < kMostRepeats && company::skillToTrain(*hero) >= 0; ++lessons) {
                m_driver.tap(formatText("Sprite_3_%d", company::skillToTrain(*hero) + 1));
                m_driver.tap("Button_upgrade");
                m_driver.wait(1);
            }
        }
    });
}

// ---- Goods

void Steward::shop(const Party& party) {
    const ItemList& stock = profile().getShopItems(enumShopType::Town);
    const auto wanted = [&] {
        return std::ranges::find_if(stock, [&](const ItemObject* good) {
            // A player who is not diligent shops with an empty party and so buys food only.
            return company::isWorthBuying(*good, m_isDiligent ? party : Party());
        });
    };
    if (wanted() == stock.end()) return;
    visit(building::kShop, "ShopDialog", [&] {
        for (int bought = 0; bought < kMostRepeats && wanted() != stock.end(); ++bought) {
            // The names count from 1, so the third good in stock is goods_3.
            m_driver.tap(formatText("goods_%d", static_cast<int>(wanted() - stock.begin()) + 1));
            m_driver.tap("ItemBox/buy");
            if (Driver::sees("ItemBox")) m_driver.tap(windowAt(0.05f, 0.5f));
        }
    });
}

void Steward::openCaskets(const Party& party) {
    const auto opens = [](const ItemObject& item) {
        return item.getItemType() == EnumItemType::Honour ||
               (item.getUnitID() >= item::kExpBook100 && item.getUnitID() <= item::kExpBook100000);
    };
    if (bagItems(opens).empty()) return;
    inBag([&] {
        for (int opened = 0; opened < kMostRepeats && !bagItems(opens).empty(); ++opened) {
            // The sheet is turned to the least experienced of the party before each item, so that
            // the gains are spread as experience changes.
            showHero(std::ranges::min(party, {}, &HeroData::getExp));
            tapBagItem(m_driver, bagItems(opens).front());
            // Without this break, an item that cannot be opened would be tapped again up to the
            // limit.
            if (!Driver::sees("ItemBox/open")) break;
            m_driver.tap("ItemBox/open");
        }
        if (Driver::sees("ItemBox")) m_driver.tap(windowAt(0.05f, 0.5f));
    });
}

void Steward::equipAndSell(const Party& party) {
    inBag([&] {
        // Twice, since what one hero takes off may suit another.
        for (const company::Heroes& heroes : {party, party, benchBeside(party)}) {
            // A player who is not diligent equips no one but still sells.
            for (const HeroData* hero : m_isDiligent ? heroes : company::Heroes()) {
                showHero(hero);
                m_driver.tap("LC_Button_equip_all");
            }
        }
        // The first tap starts the choosing of goods and the second, after the icons, sells them.
        // This comes after equipping because isWorthKeeping judges what nobody put on.
        m_driver.tap("btn_batch_sell");
        for (const ItemGameObject* icon :
             bagItems([&](const ItemObject& item) { return !company::isWorthKeeping(item, party); })) {
            tapBagItem(m_driver, icon);
        }
        m_driver.tap("btn_batch_sell");
        m_driver.tap("LC_btn_sort");
    });
}

// ---- Getting about

void Steward::visit(const char* building, const char* dialog, const std::function<void()>& errand) {
    // A locked building is passed over without noting a problem, so callers need not check. The
    // errand is also skipped if opening the building failed.
    if (!profile().isBuildingUnlock(building) || m_driver.hasProblems()) return;
    openBuilding(m_driver, building, dialog);
    m_driver.wait(1);
    dismissPopups(m_driver);
    if (m_driver.hasProblems()) return;
    errand();
    leaveBuilding(m_driver, dialog);
}

void Steward::inBag(const std::function<void()>& errand) {
    if (m_driver.hasProblems()) return;
    m_driver.tap("btn_beibao");
    m_driver.wait(1);
    errand();
    m_driver.tap("btnClose");
    m_driver.wait(1);
}

void Steward::showHero(const HeroData* hero) {
    const auto* sheet = Driver::find<HeroDetailDialog>("HeroDetailDialog");
    const auto placeOf = [](const HeroData* member) { return std::ranges::find(profile().getRoster(), member); };
    // Turns one page at a time towards the hero's place in the roster: from place 2 to place 5
    // takes three taps to the right. Without a sheet nothing is tapped.
    for (int turns = 0; sheet && turns < kMostRepeats && sheet->getHeroData() != hero; ++turns) {
        const bool isFurther = placeOf(hero) > placeOf(sheet->getHeroData());
        m_driver.tap(isFurther ? "HeroDetailDialog/Button_right" : "HeroDetailDialog/Button_left");
    }
}

void Steward::tapHero(const HeroData* hero) {
    // A hero who has no head in the list is passed over silently.
    for (const Widget* head : Driver::find<ListView>("HeadListLayer/HeroList")->getItems()) {
        if (head->getUserObject<HeroData>() == hero) return tapInList("HeadListLayer/HeroList", head);
    }
}

void Steward::tapInList(const std::string& list, const Node* node) {
    constexpr float kMargin = 25, kPull = 90;
    if (!node || !Driver::sees(list)) return m_driver.noteProblem("nothing to tap in " + list);
    const Rect view = Driver::find(list)->getWorldBox();
    for (int drags = 0; drags < kMostRepeats; ++drags) {
        const float offset = node->getWorldBox().center().y - view.center().y;
        // With a view 400 high, a node is in reach within 175 of the centre. Otherwise each drag
        // pulls 90 against the offset, and after 40 drags the tap is made anyway.
        if (std::abs(offset) < view.size.height / 2 - kMargin) break;
        m_driver.drag(view.center(), view.center() - Vec2(0, std::copysign(kPull, offset)));
        m_driver.wait(1);
    }
    m_driver.tap(node);
}

}  // namespace play
