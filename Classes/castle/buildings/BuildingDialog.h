#pragma once

#include "engine/Engine.h"
#include "ui/BaseDialog.h"

class TipController;

// The inside of a building: it fills the window, holds the castle's buttons while it is open, and tells the town when
// the player leaves.
class BuildingDialog : public BaseDialog {
public:
    static constexpr int kNoLesson = 0;

    struct Building {
        const char* layout = "";
        const char* key = nullptr;  // null for one that does not stand in the town
        enumUIStatus status = UIStatusCastle;
        const char* sound = "";
        int lesson = kNoLesson;
    };

    void onExit() override;

protected:
    // How long a button that spends something ignores a second press.
    static constexpr float kDoubleTapGuard = 0.3f;

    bool initBuilding(const Building& building);
    void initDialog() override;
    void onDialogShowed() final;
    void onDialogHided() final { leave(); }

    virtual void onOpened() {}
    virtual void onClosed() {}

    static void blink(engine::Node* prompt);
    static void dismiss(engine::Node* prompt);
    static bool isLessonOpen();
    // The store's reviewers see a more modestly dressed keeper.
    void dressKeeperForReview(const char* picture) const;

    engine::Widget* m_uiPanel = nullptr;
    engine::RefPtr<TipController> m_tipController;

private:
    void leave();

    Building m_building;
    bool m_isOpen = false;
};
