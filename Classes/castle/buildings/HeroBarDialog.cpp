/*
 * Offers heroes for hire and sells new batches of them for gold. Opening the building draws one
 * row per candidate; hiring removes a row, and a paid refresh or a press on an outdated row
 * rebuilds them all. m_selectedIndex ties the list to the hero sheet: taps and steps change it,
 * and showSelectedCandidate() then moves the frame and passes that candidate to m_agent. Code that
 * changes the candidates must bring rows and index back in line with them.
 */
#include "castle/buildings/HeroBarDialog.h"

#include <algorithm>

#include "app/Messages.h"
#include "castle/Services.h"
#include "castle/buildings/GradeColor.h"
#include "castle/heroes/HeadListLayer.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "model/HeroData.h"
#include "platform/QuickSDKMgr.h"
#include "tasks/TutorialManager.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kFirstRefreshPrice = 500;
constexpr int kTopRefreshPrice = 10000;
constexpr int kMaxPaidRefreshes = 20;
constexpr int kDaysBetweenBatches = 3;
// This level and the next one must be exceeded, not just reached: 17 does not count yet, 18 does.
constexpr int kWyrmcallerAfterLevel = 17;
constexpr int kSeerAfterLevel = 35;

constexpr int kFrameTag = 121;
constexpr int kFrameZOrder = 100;
constexpr float kInformationWidth = 500;
constexpr char kHireButton[] = "LC_btn_buy_1";
// Names a timer whose callback is empty; onBuyButtonClick() only asks whether it is still running.
constexpr char kHirePause[] = "hire";

// One channel's store demands the odds in these words.
constexpr char kPublishedOdds[] =
    "|[传奇](255_102_0)|(出现概率1%)>|[卓越](245_222_333)|(出现概率3%)>|[优秀](48_208_11)|(出现概率10%)>普通("
    "出现概率86%)";

HeroList& candidates() {
    return profile().getTavernHeroes();
}

// Gives -1 when there are no candidates. The cast comes before the subtraction, which would wrap
// around on an unsigned size of 0.
int lastCandidate() {
    return static_cast<int>(candidates().size()) - 1;
}

void refuse(const char* messageKey) {
    ui().showWeakMsgInfo("", kit::msgText(messageKey), windowAt(0.3f, kRefusalHeight));
}

void writeCut(Widget* row, const char* name, const std::string& words, Color color) {
    const auto* field = row->require<Text>(name);
    // Read before the words are written, so that it is the room the layout gives and not a size
    // the new words have brought.
    const int width = static_cast<int>(field->getContentSize().width);
    kit::setFittedName(writeText(row, name, words, color), words, width, field->getFontSize());
}

}  // namespace

HeroBarDialog* HeroBarDialog::create() {
    return make<HeroBarDialog>();
}

bool HeroBarDialog::init() {
    return initBuilding(
        {"HeroBar.csb", building::kTavern, UIStatusHeroBar, "jishirensheng_zhucheng", tutorial::kTavern});
}

// The price doubles with each paid batch: 0 gives 500, 3 gives 4000, 4 gives 8000, and 5 would
// give 16000 but is cut to 10000. The clamp keeps the shift valid, since a negative count may not
// be shifted by and 500 << 20 still fits a 32-bit int.
int HeroBarDialog::getRefreshPrice(int paidRefreshes) {
    return std::min(kFirstRefreshPrice << std::clamp(paidRefreshes, 0, kMaxPaidRefreshes), kTopRefreshPrice);
}

void HeroBarDialog::initDialog() {
    BuildingDialog::initDialog();
    m_list = require<ListView>("HeroList");
    auto* model = require<Widget>("CopyPanel");
    m_list->setItemModel(model);
    model->setVisible(false);
    // The dialog keeps its own reference, so the frame outlives the row it was put on when the
    // list is emptied.
    m_selectionFrame = kit::sprite("frame_touxiang.png");
}

void HeroBarDialog::addEvents() {
    BuildingDialog::addEvents();
    m_list->onItem([this](ListEvent event) { showHeroDetail(event); });
    // updateRefreshBtn() uses this pointer, so the events must be bound before onOpened() runs.
    m_refreshButton = onClick("Button_refresh", [this] { buyNewCandidates(); });
    onClick("Button_tip", &HeroBarDialog::showInformation);
}

void HeroBarDialog::onOpened() {
    ui().hideHeadList(true);
    updateRefreshBtn();
    refreshHeroBarUI();
}

void HeroBarDialog::onCloseClicked(Object* sender) {
    ui().hideHeroDetail();
    BuildingDialog::onCloseClicked(sender);
}

void HeroBarDialog::onClosed() {
    ui().hideBagDialog();
    ui().hideHeroDetail();
}

void HeroBarDialog::refreshHeroBarUI() {
    m_list->removeAllItems();
    for (HeroData* hero : candidates()) fillRow(m_list->pushBackDefaultItem(), hero);
    checkIsHeroSellout();
}

void HeroBarDialog::fillRow(Widget* row, HeroData* hero) {
    row->setVisible(true);
    writeCut(row, "lc_Name_1", hero->getName(), gradeColor(hero->getQuality()));
    writeCut(row, "lc_info_career", hero->getCareerName(), gradeColor(hero->getQuality()));
    kit::keepValuesClear({{row->require("LC_Text_lv"), writeText(row, "info_lv", std::to_string(hero->getLevel()))}});
    writeText(row, "price_1", kit::grouped(hero->getPrice(false)));
    CastleUIManager::loadHeadIconTexture(row->require<ImageView>("Image_1"), hero->getUnitId(), hero->getQuality());
    // The candidates can be replaced while the row is up (a new day), and the row's hero must outlive its button.
    kit::onClick(row->require<Button>(kHireButton), [this, hero = RefPtr<HeroData>(hero)] { onBuyButtonClick(hero); });
}

void HeroBarDialog::checkIsHeroSellout() {
    // After a batch on day 12, day 13 gives 12 + 3 - 13 = 2 days to wait.
    const int days = profile().getHeroRefreshDay() + kDaysBetweenBatches - profile().getDay();
    setShown("notice", candidates().empty());
    setText("LC_Text_2", formatText(kit::uiText("noMoreHero"), days));
}

void HeroBarDialog::updateRefreshBtn() {
    showPrice(m_refreshButton, getRefreshPrice(profile().getRefreshHeroTime()));
}

void HeroBarDialog::buyNewCandidates() {
    // The pause starts before the checks, so a refused press holds the button too.
    m_refreshButton->startCooldown(kDoubleTapGuard);
    const int paid = profile().getRefreshHeroTime();
    // The count starts at 0, so a press is refused once twenty batches are paid for, whatever gold
    // is left.
    if (paid >= kMaxPaidRefreshes) return refuse("NotMoreHero");
    if (profile().getGold() < getRefreshPrice(paid)) return refuse("moneyNotEnough");

    notifications().post(msg::kFreeHeroRefresh);
    // Charged by the old count, which is the price the button showed; the count rises afterwards
    // and the button gets the next price.
    profile().gainGold(-getRefreshPrice(paid));
    profile().GenerateBatchHeroInBar();
    profile().setRefreshHeroTime(paid + 1);
    updateRefreshBtn();
    refreshHeroBarUI();
    // The old index meant a hero of the replaced batch, so an open sheet moves to the first of the
    // new one.
    m_selectedIndex = 0;
    showSelectedCandidate();

    auto* caption = m_refreshButton->require<Text>("LC_cure_confirm_info");
    caption->setTextColor(colors::kGray);
    scheduleOnce("updateRefreshText", kDoubleTapGuard, [caption] { caption->setTextColor(kit::kTitleColor); });
}

void HeroBarDialog::showInformation() {
    // Fills the gap in the text with an extra note once the level is passed, and with nothing
    // before that.
    const auto careerTip = [&](const char* key, int afterLevel) {
        return formatText(kit::tipText(key),
                          profile().getDiscoveryLv() > afterLevel ? kit::tipText("do_unLock_hero") : "");
    };
    UnLockLevelBox* box = UnLockLevelBox::create(DynamicExpandBox::kDefaultFrame, "", {kInformationWidth, 0});
    const auto heading = [&](const char* key) {
        box->addContent(kit::tipText(key), kit::kTitleColor, 30, false, false, Align::Left);
    };
    const auto paragraph = [&](const std::string& words) {
        box->addContent(words, colors::kWhite, 24, strings().isCanUseRichText(), false, Align::Left);
        box->addSpace(kInformationWidth, 5);
    };

    const bool mustPublishOdds = QuickSDKMgr::getInstance()->getSubChannel() == SUB_CHANNEL_WITH_DELETION;
    heading("heroquality");
    paragraph(mustPublishOdds ? kPublishedOdds : kit::tipText("tip_heroquality"));
    heading("fireHero");
    paragraph(kit::tipText("tip_fireHero"));
    heading("unLock_hero");
    paragraph(careerTip("tip_dragontalker", kWyrmcallerAfterLevel));
    paragraph(careerTip("tip_diviner", kSeerAfterLevel));
    box->show();
    kit::showCentred(box);
}

void HeroBarDialog::showHeroDetail(ListEvent event) {
    Widget* row = m_list->getItem(m_list->getCurSelectedIndex());
    if (!row) return;
    // Kept for any event on a row, while only a tap outside the hire button goes on to open the
    // sheet.
    m_selectedIndex = m_list->getCurSelectedIndex();
    if (event != ListEvent::ItemTapped || row->require(kHireButton)->containsWorldPoint(m_list->getTouchEndPosition()))
        return;
    if (HeroDetailDialog* sheet = ui().showHeroDetail(HeroDetailType::HeroBar, HeroDetailStyle::WithHeroBar)) {
        sheet->setEditMode(false);
    }
    // Comes after the sheet is opened, so that an agent set by then receives the candidate.
    showSelectedCandidate();
}

// Steps do not wrap round: with three candidates, a step of 1 from index 2 changes nothing.
void HeroBarDialog::stepSelection(int step) {
    const int index = m_selectedIndex + step;
    if (index < 0 || index > lastCandidate()) return;
    m_selectedIndex = index;
    showSelectedCandidate();
}

void HeroBarDialog::showSelectedCandidate() {
    Widget* row = m_list->getItem(m_selectedIndex);
    // The candidates can be replaced while older rows are still up, so a row alone does not prove
    // that at() has a hero for this index.
    if (!row || m_selectedIndex > lastCandidate()) return;
    addSelectedFrameOver(row);
    if (m_agent) m_agent->onClickedItem(candidates().at(m_selectedIndex));
}

void HeroBarDialog::addSelectedFrameOver(Widget* row) {
    m_selectionFrame->setPosition(row->require("Image_1")->getPosition());
    row->addChild(m_selectionFrame, kFrameZOrder, kFrameTag);
}

void HeroBarDialog::onBuyButtonClick(HeroData* hero) {
    // The next row moves up under the finger, so a double tap would hire two.
    if (isScheduled(kHirePause)) return;
    const int row = indexOf(candidates(), hero);
    // Another batch came meanwhile: the rows show it now, and the player chooses again.
    if (row < 0) return refreshHeroBarUI();
    const std::string name = hero->getName();
    if (!profile().buyHero(hero)) return;
    // Started only after a purchase that went through, so a failed one can be tried again at once.
    scheduleOnce(kHirePause, kDoubleTapGuard, [] {});
    kit::toast(formatText(kit::msgText("heroHired"), name));
    m_list->removeItem(row);
    // Selects the row that moved up, or the new last one: after hiring row 3 with 2 as the last
    // index left, it is 2. With nobody left lastCandidate() is -1 and the index becomes 0.
    m_selectedIndex = std::max(std::min(row, lastCandidate()), 0);
    if (HeadListLayer* heads = ui().getHeadListLayer()) heads->refresh();
    checkIsHeroSellout();
}
