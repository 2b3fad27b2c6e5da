#pragma once

#include <string>

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"
#include "ui/TapGuard.h"

class TutorialData;

// Shows one tutorial step: a townsman's advice, typed out, or a lesson's page with its picture.
class TutorialDialog : public BaseDialog, public ModalLayerAgent {
public:
    // Null for a step that is neither advice nor a page.
    static TutorialDialog* create(TutorialData* step);
    bool initWithStep(TutorialData* step);

    // Also replaces the step of an open dialog.
    void loadTutorial(TutorialData* step);
    void setDescription(const std::string& description, int fontSize);
    void delayShow(float seconds);
    // Call once the dialog has its place and its scale.
    void lineUpWithRoom();
    bool isTyping() const { return m_isTyping; }

    // The description's first characters.
    std::string getContenByLength(int count) const;
    // The text of colour markup without its colours.
    static std::string getCommonModelContent(const std::string& markup);

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onModalTouched() override;

protected:
    void initDialog() override;
    void onDialogHided() override;

private:
    bool isLessonPage() const;
    void showPicture(const std::string& file);
    void showMarkup(engine::Text& field);
    void typeNext();
    // True when the words were still being typed, and are now shown whole.
    bool finishTyping();
    void onConfirmButtonClicked();
    void onDelayTimeout() { showDialog(DialogAniScale); }

    engine::RefPtr<TutorialData> m_step;
    std::string m_description;
    engine::Vec2 m_layoutSpot;  // of the talker's picture
    int m_typedCount = 0;
    bool m_isTyping = false;
    TapGuard m_closeGuard;  // so that a hurried double tap cannot show the words and close them at once
};
