#pragma once

#include <array>

#include "net/ServerRecords.h"
#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// The three leaderboards, each fetched page by page as the player drags its list past the end.
class RankDialog : public BaseDialog, public ModalLayerAgent {
public:
    static RankDialog* create();
    ~RankDialog() override;

    // "9999", "12.3k", "123.4m".
    static std::string powerText(std::int64_t score);
    // The difficulty and the floor.
    static std::string towerText(std::int64_t score);
    // At most what a row can show, in whole characters: a server may send a name of any length.
    static std::string shownName(const std::string& name);

    void onModalTouched() override;

private:
    struct Board;

    static const std::array<Board, 3>& boards();

    void initDialog() override;
    void addEvents() override;
    void onDialogHided() override;
    void selectBoard(const Board& selected);
    void requestNextPage(const Board& board);
    void endRequest();
    void takePage(const Board& board);
    void showOwnRecord(const Board& board);
    void rankDataForEmpty();
    void rankDataForFailure();

    std::array<int, 3> m_nextFrom{};  // the first place of each board's next page
    int m_awaitedPages = 0;
};
