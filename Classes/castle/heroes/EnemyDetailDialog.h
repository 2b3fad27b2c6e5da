#pragma once

#include <string>

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

class RoundActor;

// The monster sheet: an enemy as it stood when the sheet was opened, with its skills and its legendary drops.
class EnemyDetailDialog : public BaseDialog, public ModalLayerAgent {
public:
    // Null without a fighter.
    static EnemyDetailDialog* create(RoundActor* fighter);
    ~EnemyDetailDialog() override;
    bool initWithActor(RoundActor* fighter);

    // Shows another fighter on the open sheet.
    void refreshNewEnemyDetail(RoundActor* fighter);

    void showDialog(enumDialogAniType type = DialogAniNone, int dx = 0, int dy = 0) override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onModalTouched() override { hideDialog(true); }

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogHided() override;

private:
    // True when it is another fighter than the one shown.
    bool loadEnemyDetail(RoundActor* fighter);
    void updateBaseInfo();
    void showValues();
    void showTraits();
    void loadSkill();
    void loadEnemyArmature();
    void showTab(bool skills);
    void refreshEquipUI();
    engine::Node* dropSlot(int number) const;
    // The number of the drop slot under a world point, or -1.
    int getSlot(engine::Vec2 worldPoint) const;

    engine::RefPtr<RoundActor> m_actor;
};
