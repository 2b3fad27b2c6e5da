/*
 * Shows three rank boards in one dialog, driven by a table whose entries name the widgets,
 * messages and value formats of each board. The first page of every board is requested at the
 * start. When a board's message arrives, takePage() adds rows from the network manager's cache and
 * refreshes the player's own line. Pulling a list past its end asks for the next page, but only
 * while no answer is awaited. The cache is cleared before the first requests and again on
 * destruction.
 */
#include "settings/RankDialog.h"

#include "app/Messages.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "net/NetworkManager.h"
#include "ui/UiKit.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;

// Everything that differs between the boards.
struct RankDialog::Board {
    // A value of a line, shown in the rows as "lc_txt_<name>" and in the player's own line as "lc_txt_my_<name>".
    struct Column {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        std::string (*text)(const rankData&);
    };

    // Also the index into m_nextFrom, so its values must stay within that container.
    enumRankType type;
    const char* tab;
    const char* titleKey;
    const char* helpKey;
    const char* list;
    const char* rowModel;
    const char* ownRank;
    const char* columnTitles;
    const char* helpButton;
    // Each board has its own arrival message, whereas the empty and failure messages are shared by
    // all three.
    const char* pageArrived;
    std::vector<Column> columns;
};

namespace {

constexpr int kPageSize = 100;
constexpr int kNameWidth = 280;
constexpr float kNameFontSize = 24;
constexpr std::size_t kLongestShownName = 40;  // characters; more never fit in the row
constexpr int kLastExactRank = 9999;

using kit::tipText;

void showBox(const std::string& text, float width, int fontSize, Align align, bool closesOnTap) {
    UnLockLevelBox* box = UnLockLevelBox::create(UnLockLevelBox::kDefaultFrame, "", {width, 0});
    box->addContent(text, colors::kWhite, fontSize, false, false, align);
    box->show();
    kit::showCentred(box, closesOnTap);
}

// With closesOnTap false the box is meant to stay until endRequest() hides it.
void showStatus(const char* tipKey, bool closesOnTap) {
    showBox(tipText(tipKey), 300, 24, Align::Center, closesOnTap);
}

void showName(Text* line, const std::string& name) {
    kit::setFittedName(line, RankDialog::shownName(name), kNameWidth, kNameFontSize);
}

}  // namespace

// Built on first use and kept for good. Handlers hold references to the entries and selectBoard()
// compares their addresses, so pass entries of this array and never copies. The first entry is the
// board shown at the start.
const std::array<RankDialog::Board, 3>& RankDialog::boards() {
    static const std::array<Board, 3> kBoards{{
        {enumRankType::Battle,
         "LC_btn_combat",
         "rank_title_power",
         "rank_power_help",
         "power_list",
         "default_layout_power",
         "lc_txt_my_battle_rank",
         "Panel_title_battle",
         "btn_battle",
         msg::kRankBattleSucceed,
         {{"power", [](const rankData& line) { return powerText(line.score); }}}},
        {enumRankType::Discovery,
         "LC_btn_treasure",
         "rank_title_discovery",
         "rank_discovery_help",
         "discovery_list",
         "default_layout_discovery",
         "lc_txt_my_discovery_rank",
         "Panel_title_discovery",
         "btn_discovery",
         msg::kRankDiscoverySucceed,
         {{"level", [](const rankData& line) { return std::to_string(line.level); }},
          {"cost", [](const rankData& line) { return kit::grouped(line.cost); }}}},
        {enumRankType::Tower,
         "LC_btn_tower",
         "rank_title_tower",
         "rank_tower_help",
         "tower_list",
         "default_layout_tower",
         "lc_txt_my_tower_rank",
         "Panel_title_tower",
         "btn_tower",
         msg::kRankTowerSucceed,
         {{"tower", [](const rankData& line) { return towerText(line.score); }}}},
    }};
    return kBoards;
}

std::string RankDialog::shownName(const std::string& name) {
    constexpr std::size_t kUtf8Longest = 4;
    std::vector<std::string> characters =
        text::utf8Characters(std::string_view(name).substr(0, kLongestShownName * kUtf8Longest));
    if (characters.size() > kLongestShownName) characters.resize(kLongestShownName);
    return text::join(characters, "");
}

std::string RankDialog::powerText(std::int64_t score) {
    return kit::shortNumber(score);
}

std::string RankDialog::towerText(std::int64_t score) {
    // A score is the floor, plus the offset of its difficulty.
    constexpr std::int64_t kNightmare = 1000, kHell = 10'000;
    // The larger offset is tested first, since a score above it also exceeds the smaller one.
    // 10012 gives floor 12 of the "LC_Button_hell" difficulty, 1012 floor 12 of "LC_Button_emeng",
    // and 12 stays as it is.
    const auto [button, floor] = score > kHell        ? std::pair("LC_Button_hell", score % kHell)
                                 : score > kNightmare ? std::pair("LC_Button_emeng", score % kNightmare)
                                                      : std::pair("LC_Button_normal", score);
    return formatText("%s %d",
                      ConfigManager::sharedInstance()->getTesselUIInfo("tesselUIText", "InstanceScene", button), floor);
}

RankDialog* RankDialog::create() {
    return make<RankDialog>("RankDialog.csb");
}

RankDialog::~RankDialog() {
    NetworkManager::sharedInstance()->clearRankCache();
}

void RankDialog::initDialog() {
    NetworkManager::sharedInstance()->trySendMyUserInfo();
    // Comes before the requests, because takePage() takes the cache as the list from its first row
    // on.
    NetworkManager::sharedInstance()->clearRankCache();
    setText("lc_txt_my_name", "");
    for (const Board& board : boards()) {
        // The model row is only a template, so it stays hidden; takePage() makes each copy
        // visible.
        setShown(board.rowModel, false);
        setText(board.ownRank, "");
        requestNextPage(board);
    }
    selectBoard(boards().front());
}

void RankDialog::addEvents() {
    BaseDialog::addEvents();
    notifications().observe(this, msg::kRankEmpty, [this] { rankDataForEmpty(); });
    notifications().observe(this, msg::kRankDiscoveryFailure, [this] { rankDataForFailure(); });
    for (const Board& board : boards()) {
        notifications().observe(this, board.pageArrived, [this, &board] { takePage(board); });
        onClick(board.tab, [this, &board] { selectBoard(board); });
        onClick(board.helpButton, [&board] { showBox(kit::uiText(board.helpKey), 500, 30, Align::Left, true); });
        auto* list = require<ListView>(board.list);
        if (!list) continue;
        list->onScroll([this, &board](ScrollEvent event) {
            if (event != ScrollEvent::BouncedBottom) return;
            // A page that is asked for twice would be listed twice.
            if (m_awaitedPages == 0) requestNextPage(board);
            // Shown even when no request was sent, since the answer still awaited will take it
            // down.
            showStatus("tip_tip_loading_data", false);
        });
    }
}

void RankDialog::selectBoard(const Board& selected) {
    for (const Board& board : boards()) {
        // Identity is decided by address, which works because the entries live in one static
        // array.
        const bool shown = &board == &selected;
        if (auto* tab = require<Button>(board.tab)) tab->setHighlighted(shown);
        for (const char* name : {board.list, board.ownRank, board.columnTitles}) setShown(name, shown);
        for (const Board::Column& column : board.columns) setShown(std::string("lc_txt_my_") + column.name, shown);
    }
    setText("LC_title", kit::uiText(selected.titleKey));
}

void RankDialog::requestNextPage(const Board& board) {
    ++m_awaitedPages;
    const int from = m_nextFrom[static_cast<std::size_t>(board.type)];
    // Both ends are included: from 100 this asks for 100 to 199.
    NetworkManager::sharedInstance()->requestRankListData(board.type, from, from + kPageSize - 1);
}

void RankDialog::endRequest() {
    // Held at zero, so an answer that this dialog is not counting cannot push the counter negative
    // and block later requests.
    m_awaitedPages = std::max(m_awaitedPages - 1, 0);
    kit::hideCentred();
}

void RankDialog::takePage(const Board& board) {
    endRequest();
    // Holds the lines cached for the board so far, not just the new page.
    const std::vector<rankData>& lines = NetworkManager::sharedInstance()->getRankLines(board.type);
    auto* list = require<ListView>(board.list);
    auto* model = require<Widget>(board.rowModel);
    if (lines.empty() || !list || !model) return;
    // Moves on only after a page with lines. After an empty or failed answer the next pull asks
    // for the same range again.
    m_nextFrom[static_cast<std::size_t>(board.type)] += kPageSize;

    list->setItemModel(model);
    // Starts after the rows already listed: with 100 rows and 200 cached lines it adds indexes 100
    // to 199.
    for (auto index = static_cast<std::size_t>(list->getItemCount()); index < lines.size(); ++index) {
        const rankData& line = lines[index];
        Widget* row = list->pushBackDefaultItem();
        row->setVisible(true);
        row->setName("row");
        if (auto* rank = row->require<Text>("lc_txt_rank")) {
            rank->setString(std::to_string(line.rank));
            rank->setTextColor(kit::kYellow);
        }
        showName(row->require<Text>("lc_txt_name"), line.name);
        for (const Board::Column& column : board.columns)
            kit::setText(row->require(std::string("lc_txt_") + column.name), column.text(line));
    }
    showOwnRecord(board);
}

void RankDialog::showOwnRecord(const Board& board) {
    const rankData& own = NetworkManager::sharedInstance()->getMyRankData(board.type);
    // Rank 9999 is still shown exactly; from 10000 on the line reads "10000+".
    setText(board.ownRank, own.rank > kLastExactRank ? "10000+" : std::to_string(own.rank));
    showName(require<Text>("lc_txt_my_name"), own.name);
    for (const Board::Column& column : board.columns)
        setText(std::string("lc_txt_my_") + column.name, column.text(own));
}

void RankDialog::rankDataForEmpty() {
    // Has to come first, because it hides the centred box and would otherwise take down the notice
    // shown next.
    endRequest();
    showStatus("tip_tip_noMore", true);
}

void RankDialog::rankDataForFailure() {
    kit::toast(tipText("tip_tip_timeout"));
    endRequest();
}

void RankDialog::onModalTouched() {
    hideDialog(true);
}

void RankDialog::onDialogHided() {
    agentClosed();
    // The handlers capture this dialog, so none may stay registered once it is closed.
    notifications().removeAll(this);
}
