#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

class TipController;

// Covers the castle at the first visit and types out the introduction. A tap finishes the line; one after the end
// starts the first lesson.
class GameIntroduceDialog : public engine::ColorLayer {
public:
    static GameIntroduceDialog* create();
    bool init() override;

    // Starts typing.
    void setDescriptions(int fontSize);
    bool onTouchBegan(const engine::Touch& touch) override;

private:
    void logic();
    // The text that `length` typed characters show.
    std::string getContentByLength(std::size_t length);

    engine::Text* m_typingText = nullptr;
    engine::RefPtr<TipController> m_tips;
    std::vector<std::string> m_characters;  // of the whole introduction
    std::size_t m_typed = 0;
    bool m_isStarted = false;
    bool m_skipLine = false;
    bool m_isWholeShown = false;
    bool m_isFinished = false;
};
