#pragma once

#include <string>
#include <vector>

#include "dungeon/scene/SConditionItem.h"
#include "engine/Engine.h"
#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// The question of a device or a random event. It charges the chosen answer and posts msg::kSelectAnswer with its index.
class QuestionDialog : public BaseDialog, public ModalLayerAgent {
public:
    static constexpr int kNoChoice = -1;

    // Null when the question has no row.
    static QuestionDialog* create(int questionId);
    using BaseDialog::init;
    bool init(int questionId);

    void initDialog() override;
    void onDialogShowed() override;
    void onDialogHided() override;
    void onModalTouched() override;

    int getDialogId() const { return m_dialogId; }
    // The answer that was given, and paid for, before the game was interrupted. It is pressed once the dialog is up.
    int getSimulateChoice() const { return m_SimulateChoice; }
    void setSimulateChoice(int index) { m_SimulateChoice = index; }

private:
    bool isRandomEvent() const;
    void insertListItem(const SConditionItem& answer);
    void simulateMakeChoice(int index);
    void onBtnClicked(const SConditionItem& answer, bool isReplay);
    bool pay(const SConditionItem& answer, bool isReplay);
    static bool prepareItem(const CostEntry& entry);
    bool tryShowAnswer(const std::string& resultText);
    void finish(bool postAnswer);

    int m_dialogId = 0;
    std::vector<SConditionItem> m_answers;
    int m_chosenAnswer = 0;
    int m_SimulateChoice = kNoChoice;
    bool m_isAnswered = false;
};
