#pragma once

#include "ui/BaseDialog.h"

// One long text about the game.
class GameDetailDialog : public BaseDialog {
public:
    static GameDetailDialog* create();
    static GameDetailDialog* createGameDetail();

private:
    void initDialog() override;
    void onDialogShowed() override;
};
