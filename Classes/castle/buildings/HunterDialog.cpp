/*
 * Lets the player choose a hunting zone, fill its team from the head list, send it out, and recall
 * it or collect its catch. A zone's status is not stored but worked out from its first hunter and
 * its waiting catch, so the same button starts, recalls or collects depending on what it finds.
 * initUI has to run before anything else touches the zones, because it links each one to its
 * rules, panel, team and saved catch. Changes to a team go through loadHuntPanel, which packs and
 * redraws it; after an action the header, details and head marks are refreshed together.
 */
#include "castle/buildings/HunterDialog.h"

#include <algorithm>

#include "app/Messages.h"
#include "battle/view/ActionCreator.h"
#include "castle/ItemSupplies.h"
#include "castle/RewardStrip.h"
#include "castle/Services.h"
#include "castle/buildings/HuntZone.h"
#include "castle/town/HubWidgets.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "storage/SaveBatch.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kDropAction = 100;
constexpr float kOvershoot = 50;
constexpr int kRecallQuestionTag = 331;
constexpr Vec2 kItemDetailOffset{300, 0};
constexpr char kCatchMark[] = "catch_mark";
constexpr float kMarkBob = 0.5f;

void mark(Sprite* panel, bool selected) {
    hub::highlight(panel, selected);
    panel->require("selected")->setVisible(selected);
}

std::string titleOf(const Node& panel) {
    for (Node* child : panel.getChildren()) {
        const auto* caption = dynamic_cast<Text*>(child);
        // The match is on the start of the name, so captions with different endings are found as
        // well. A panel without one gives an empty title.
        if (caption && caption->getName().starts_with("LC_title")) return caption->getString();
    }
    return {};
}

}  // namespace

// A catch that is still waiting for room keeps its zone finished after the hunters have gone home.
HunterDialog::HuntStatus HunterDialog::Zone::status() const {
    // The first slot speaks for the whole team, because loadHuntPanel packs the heroes to the
    // front and hunters set out together. Heroes who are only picked are on standby, so their zone
    // still counts as idle.
    const HeroData* leader = team.hero(0);
    if (!leader || leader->getAppointStatus() != rules->status) return waitingCatch.empty() ? HuntIdle : HuntComplete;
    return profile().caculateLeftWatingDay(leader) > 0 ? HuntGoing : HuntComplete;
}

HunterDialog* HunterDialog::create() {
    return make<HunterDialog>();
}

bool HunterDialog::init() {
    return initBuilding({"HunterDialog.csb", building::kHunting, UIStatusHunting, "mudi"});
}

void HunterDialog::initDialog() {
    HeroServiceDialog::initDialog();
    m_detailPanel = require("detail_panel");
    m_detailPanel->setScale(ui().getScaleFactor());
    // The prompt is kept because refreshHeader may replace it with the text about a waiting catch
    // and has to put it back later.
    m_pickPrompt = require<Text>("LC_info_selecthero")->getString();
    initUI();
    blink(require("LC_info_selectPanel"));
    dismiss(require("LC_info_selecthero"));
}

void HunterDialog::addEvents() {
    HeroServiceDialog::addEvents();
    reward_strip::prepare(require<ListView>("rewardlist"), kItemDetailOffset);
    onClick("LC_Button", [this] { onZoneAction(); });
    notifications().observe(this, msg::kHeroDataChanged, [this] { dropDismissedTeams(); });
}

// The hero sheet opens over this dialog. A hunter dismissed there calls the hunt off, so the zone starts empty.
void HunterDialog::dropDismissedTeams() {
    const auto isDismissed = [](const HeroData* hero) { return !contains(profile().getRoster(), hero); };
    for (Zone& zone : m_zones) {
        // This is a copy, as unpick changes the slots while the loop below runs. The whole team is
        // taken out, not just the dismissed hunter.
        const RefVector<HeroData> team = zone.team.heroes();
        if (std::ranges::none_of(team, isDismissed)) continue;
        for (HeroData* hero : team) unpick(zone, *hero);
        // The zone's status may have changed with its team, and the panel's caption, days and
        // button depend on it.
        if (&zone == m_selectedZone) refreshDetailPanel();
    }
}

void HunterDialog::onOpened() {
    HeroServiceDialog::onOpened();
    refreshHeadMarks();
    dressKeeperForReview("shouliec_npc_2.png");
}

void HunterDialog::initUI() {
    // Marks left from earlier picking are wiped first, so that a prepared hero in this dialog is
    // one picked in this dialog.
    for (HeroData* hero : profile().getRoster()) hero->setIsPrepared(false);
    for (std::size_t index = 0; index < m_zones.size(); ++index) {
        Zone& zone = m_zones[index];
        zone.rules = &HuntZone::all()[index];
        zone.panel = require<Sprite>(formatText("panel_%d", index + 1));
        zone.team.bind(zone.panel, c_hunt_need_count);
        zone.waitingCatch = zone.rules->waitingCatch();
        for (HeroData* hero : profile().getRoster()) {
            // Teams are not saved as such: a hunter's appointment names its zone, and slots are
            // filled in roster order.
            if (hero->getAppointStatus() != zone.rules->status) continue;
            const int slot = zone.team.getFirstEmptySlot();
            // A hunter too many is reported and then left out, since put ignores kNone.
            if (slot == HeroSlots::kNone)
                kit::report(formatText("(m_HuntHeroMap[%d]->size() > c_hunt_need_count", index + 1));
            zone.team.put(slot, hero);
        }
        // A first hunter without a last one means an incomplete team.
        if (zone.team.hero(0) && !zone.team.hero(c_hunt_need_count - 1)) kit::report("[error] should has 3 hero");
        loadHuntPanel(zone);
    }
}

void HunterDialog::loadHuntPanel(Zone& zone) {
    // Packing comes first, so the loop below can stop at the first empty slot and slot 0 holds a
    // hero whenever the team has one.
    zone.team.closeGaps();
    zone.team.clearNodes();
    for (int slot = 0; slot < c_hunt_need_count && zone.team.hero(slot); ++slot) {
        zone.team.drawHead(slot);
        zone.team.head(slot)->setName("headicon");
    }
    // The mark hangs on the panel and not on a slot, so clearNodes does not reach it. It is taken
    // off by name, or each redraw would add another.
    zone.panel->removeChildByName(kCatchMark);
    if (zone.waitingCatch.empty()) return;
    // With three places, 3 / 2 = 1 is the middle slot.
    Node* middle = zone.team.node(c_hunt_need_count / 2);
    Sprite* mark = kit::sprite("new_char.png");
    mark->setPosition(middle->getPosition());
    zone.panel->addChild(mark, middle->getLocalZOrder() + 1, kCatchMark);
    ActionCreator::runFlotageAction(mark, kMarkBob);
}

void HunterDialog::clearHuntPanel(Zone& zone) {
    // Only picks are given up. Hunters who are out, or back and not yet called home, keep their
    // places.
    if (zone.status() != HuntIdle) return;
    for (HeroData* hero : zone.team.heroes()) unpick(zone, *hero);
}

void HunterDialog::unpick(Zone& zone, HeroData& hero) {
    hero.setIsPrepared(false);
    zone.team.remove(&hero);
    // The redraw also closes the gap: removing A from [A, B, C] leaves [B, C, null]. The hero's
    // appointment is not touched here.
    loadHuntPanel(zone);
    refreshHeadMarks();
}

void HunterDialog::onTouchEnded(const Touch& touch) {
    HeroServiceDialog::onTouchEnded(touch);
    const auto zone =
        std::ranges::find_if(m_zones, [&](const Zone& z) { return z.panel->containsWorldPoint(touch.location); });
    if (zone == m_zones.end()) return;
    // The first touch on another zone only selects it, even if it lands on a head; heads respond
    // once their zone is selected.
    if (&*zone != m_selectedZone) return selectZone(*zone);

    const int slot = zone->team.slotWithHeadAt(touch.location);
    // Only an idle team can be changed. slotWithHeadAt finds drawn heads, and loadHuntPanel draws
    // them only for occupied slots, so there is a hero to take out.
    if (zone->status() == HuntIdle && slot != HeroSlots::kNone) unpick(*zone, *zone->team.hero(slot));
    refreshActionButton();
}

void HunterDialog::selectZone(Zone& zone) {
    if (m_selectedZone) {
        // The team picked for the previous zone is given up, which frees its heroes to be picked
        // for the new one.
        clearHuntPanel(*m_selectedZone);
        mark(m_selectedZone->panel, false);
    }
    m_selectedZone = &zone;
    mark(zone.panel, true);
    dismiss(require("LC_info_selectPanel"));
    refreshHeader();
    refreshDetailPanel();
    showDetailPanel();
}

void HunterDialog::onHeroTapped(HeroData& hero) {
    if (!m_selectedZone) return kit::toast(kit::uiText("select_hunt_zone"));
    if (m_selectedZone->status() != HuntIdle) return;
    if (hero.getAppointStatus() != AppointStandby) {
        kit::toast(busyText(hero), kRefusalHeight);
        return cancelItem();
    }

    dismiss(require("LC_info_selecthero"));
    const int requiredLevel = m_selectedZone->rules->levelRequirement;
    // A prepared hero was picked for this zone, because selectZone empties the one before. This
    // test stands ahead of the level test, so a second tap takes the hero out again.
    if (hero.getIsPrepared()) {
        unpick(*m_selectedZone, hero);
        refreshActionButton();
    } else if (hero.getLevel() < requiredLevel) {
        kit::toast(formatText(kit::uiText("level_requirement"), requiredLevel));
    } else {
        return pick(hero);
    }
    cancelItem();
}

// A fourth hero pushes out the one who was picked first.
void HunterDialog::pick(HeroData& hero) {
    HeroSlots& team = m_selectedZone->team;
    // Picking D for [A, B, C] takes A out and leaves [B, C, null], so the last slot is free for D.
    if (team.hero(c_hunt_need_count - 1)) unpick(*m_selectedZone, *team.hero(0));
    hero.setIsPrepared(true);
    // The newcomer goes into the last slot and the redraw below packs it forward: the first pick
    // makes [null, null, D], then [D, null, null]. The order of picking is kept that way.
    team.put(c_hunt_need_count - 1, &hero);
    loadHuntPanel(*m_selectedZone);
    refreshHeadMarks();
    refreshActionButton();
}

// The call for three heroes is only for a zone that can take them; a waiting catch says what it waits for instead.
void HunterDialog::refreshHeader() {
    auto* header = require<Text>("LC_info_selecthero");
    if (!m_selectedZone) return;
    const HuntStatus status = m_selectedZone->status();
    if (status == HuntIdle) {
        if (header->getString() != m_pickPrompt) header->setString(m_pickPrompt);
        // The prompt blinks only while nobody is picked; with one or two heroes chosen it is left
        // as it is.
        if (m_selectedZone->team.heroes().empty()) return blink(header);
        return;
    }
    dismiss(header);
    // A finished hunt whose hunters are still to be called home has no catch rolled yet, so the
    // header stays dismissed for it.
    if (status == HuntComplete && !m_selectedZone->waitingCatch.empty()) {
        header->setString(kit::uiText("hunt_catch_waiting"));
        header->setVisible(true);
    }
}

// A hunt that cannot set out yet has a dim button, which still says what is missing when pressed.
void HunterDialog::refreshActionButton() {
    auto* button = require<Button>("LC_Button");
    // Only an idle zone with too few heroes dims the button.
    const bool ready = !m_selectedZone || m_selectedZone->status() != HuntIdle ||
                       std::ssize(m_selectedZone->team.heroes()) >= c_hunt_need_count;
    button->setBright(ready);
    button->setTitleColor(ready ? colors::kWhite : colors::kGray);
}

void HunterDialog::refreshDetailPanel() {
    struct Wording {
        const char* caption;
        const char* button;
    };
    // Indexed by HuntStatus, so the rows have to follow the order of its values: idle, going,
    // complete.
    static constexpr Wording kByStatus[] = {
        {"hunt_cost_time", "hunt_btn_start"}, {"hunt_left_time", "hunt_btn_stop"}, {"hunt_complete", "hunt_btn_gain"}};

    const Zone& zone = *m_selectedZone;
    const HuntStatus status = zone.status();
    // The first zone shows 5 days before the hunt and the days still left during it. For a
    // finished hunt the number is hidden below.
    const int days = status == HuntGoing ? profile().caculateLeftWatingDay(zone.team.hero(0)) : zone.rules->dayCost;
    writeText(m_detailPanel, "lc_title", titleOf(*zone.panel));
    writeText(m_detailPanel, "LC_text_time", kit::uiText(kByStatus[status].caption),
              status == HuntComplete ? colors::kGreen : colors::kWhite);
    writeText(m_detailPanel, "text_cost", formatText(kit::uiText("number_day"), days), colors::kYellow)
        ->setVisible(status != HuntComplete);
    setText("LC_Button", kit::uiText(kByStatus[status].button));
    refreshActionButton();

    auto* preview = require<ListView>("rewardlist");
    preview->removeAllItems();
    for (const int unitId : zone.rules->possibleFinds()) {
        // The preview shows one of each possible find; how many there will be is not known until
        // the catch is rolled.
        reward_strip::append(preview, ItemGameObject::create(ItemObject::create(unitId, 1)));
    }
}

void HunterDialog::showDetailPanel() {
    const Vec2 rest = windowAt(0.05f, 0.2f);
    // A slide still under way is stopped first, so that switching zones quickly does not leave two
    // movements pulling at the panel.
    m_detailPanel->stopActionByTag(kDropAction);
    m_detailPanel->setAnchorPoint(anchor::kBottomLeft);
    m_detailPanel->setPosition(windowAt(0.05f, 1.1f));
    // The panel drops 50 below its resting place and then settles back up.
    m_detailPanel->runAction(act::sequence(act::moveTo(0.3f, rest - Vec2{0, kOvershoot}), act::moveTo(0.1f, rest)),
                             kDropAction);
}

void HunterDialog::onZoneAction() {
    if (!m_selectedZone) return;
    Zone& zone = *m_selectedZone;
    const HuntStatus status = zone.status();
    const RefVector<HeroData> team = zone.team.heroes();
    if (status == HuntIdle) {
        if (team.size() < c_hunt_need_count) return toastTitle(kit::uiText("atLeast3"));
        for (HeroData* hero : team) putToWork(*hero, zone.rules->status);
        // The heads are drawn again because they now carry the emblem of the work.
        loadHuntPanel(zone);
    } else if (status == HuntGoing) {
        // Calling a hunt back loses its days and its catch, so the player is told so and asked first.
        kit::confirm(this, {.text = kit::uiText("hunt_recall_confirm"),
                            .onYes = [this, zone = &zone] { endHunt(*zone); },
                            .tag = kRecallQuestionTag});
        // Nothing has changed yet. If the player agrees, endHunt does the refreshing itself.
        return;
    } else {
        return endHunt(zone);
    }
    afterZoneAction();
}

// The hunters come home at once; their catch is rolled once and kept with the zone until it has been handed over, so
// that a full bag and warehouse lose nothing.
void HunterDialog::endHunt(Zone& zone) {
    // Read once, before anything changes, because freeing the hunters changes what status()
    // returns. It is also read afresh after the recall question, so a hunt that has finished by
    // then is collected, not lost.
    const HuntStatus status = zone.status();
    if (status == HuntIdle) return;
    // The batch lives until the function returns and so spans the saving of the catch, the freeing
    // of the hunters and the delivery.
    const SaveBatch batch;
    // The catch is rolled only if none is waiting. When the player comes back after making room,
    // the zone is complete with an empty team, and the stored catch is offered again unchanged.
    const bool huntersAreBack = status == HuntComplete && zone.waitingCatch.empty();
    if (huntersAreBack) {
        zone.waitingCatch = zone.rules->generateReward();
        zone.rules->keepCatch(zone.waitingCatch);
    }
    for (HeroData* hero : zone.team.heroes()) {
        setFree(*hero);
        // setFree ends the work, unpick empties the slot; a hunter needs both to be available
        // again.
        unpick(zone, *hero);
    }
    // A hunt called back early skips this and brings nothing.
    if (status == HuntComplete) getReward(zone);
    afterZoneAction();
}

void HunterDialog::getReward(Zone& zone) {
    ItemIcons icons;
    for (const HuntZone::Find& find : zone.waitingCatch) {
        ItemObject* found = ItemObject::create(find.unitId, 1);
        // A find for which no item can be made is left out.
        if (!found) continue;
        found->setCount(find.count);
        icons.emplace_back(ItemGameObject::create(found));
    }
    // With no icon left there is nothing to deliver, and the catch is cleared as if collected;
    // otherwise the zone would stay complete for good.
    if (icons.empty() || supplies::deliver(icons, 0.5f)) {
        zone.waitingCatch.clear();
        // The copy in memory and the saved one are cleared together, since status() reads the
        // first and the next opening of the dialog the second.
        zone.rules->keepCatch({});
    } else {
        // Both copies of the catch stay as they are, so the zone remains complete and its button
        // can be pressed again once there is room.
        kit::confirm(this, {.text = kit::msgText("notEnoughSpaceDropItem"),
                            .title = kit::msgText("notEnoughSpace"),
                            .onYes = [] { ui().showBagInSettle(ContainerBag); },
                            .tag = tag::kConfirmFull});
    }
    // Puts up the catch mark if something is still waiting and takes it down if not.
    loadHuntPanel(zone);
}

void HunterDialog::afterZoneAction() {
    // The button changes its meaning with the status: right after a start, a second tap would
    // already ask about recalling the hunt.
    require<Button>("LC_Button")->startCooldown(kDoubleTapGuard);
    refreshHeader();
    refreshDetailPanel();
    refreshHeadMarks();
}
