#include "settings/GameIntroduceDialog.h"

#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kTypingTimer[] = "typing";
constexpr float kTickSeconds = 0.08f;
constexpr std::size_t kCharactersPerTick = 2;
constexpr float kTitleFontSize = 30;
constexpr int kFirstTutorial = 1;

using kit::dialogText;

}  // namespace

GameIntroduceDialog* GameIntroduceDialog::create() {
    return make<GameIntroduceDialog>();
}

bool GameIntroduceDialog::init() {
    initWithColor(colors::kBlack);
    m_tips = TipController::create();

    Text* title = Text::create(dialogText("title"), StringManager::sharedInstance()->getFontName(), kTitleFontSize);
    title->setTextColor(kit::kTitleColor);
    title->setPosition(winSize().at({0.5f, 0.9f}));
    addChild(title);

    Node* hintPlace = Node::create();
    hintPlace->setPosition(winSize().at({0.5f, 0.2f}));
    hintPlace->setVisible(false);
    addChild(hintPlace, 0, "tip_startgame");

    listenForTouches(true);
    return true;
}

void GameIntroduceDialog::setDescriptions(int fontSize) {
    m_characters = text::utf8Characters(dialogText("gameIntroduce"));
    m_typingText = Text::create({}, StringManager::sharedInstance()->getFontName(), static_cast<float>(fontSize));
    m_typingText->setAnchorPoint(anchor::kTop);
    m_typingText->setPosition(winSize().at({0.5f, 0.8f}));
    m_typingText->setContentSize(winSize() * 0.7f);
    addChild(m_typingText, 0, "introduction");
    schedule(kTypingTimer, kTickSeconds, [this](float) { logic(); });
}

// The first tick shows nothing yet, and the one after the whole text has been shown ends the typing.
void GameIntroduceDialog::logic() {
    if (m_isWholeShown) {
        unschedule(kTypingTimer);
        m_isFinished = true;
        TipController::setTipVisible(true);
        return;
    }
    // The pointer goes on the running scene, which this layer's is only now. It waits unseen for the end of the text.
    if (!std::exchange(m_isStarted, true) && m_tips) {
        m_tips->loadGameIntroduceTips(this);
        m_tips->showNextTip(1);
        TipController::setTipVisible(false);
    }
    m_typingText->setString(getContentByLength(m_typed));
    m_typed += kCharactersPerTick;
}

// After a tap the text runs on to the end of its line, unless it already stands there; the next tick then shows the
// line break and the first character of the next line.
std::string GameIntroduceDialog::getContentByLength(std::size_t length) {
    if (length >= m_characters.size()) {
        m_isWholeShown = true;
        length = m_characters.size();
    } else if (m_skipLine) {
        const auto from = m_characters.begin() + static_cast<std::ptrdiff_t>(length) + 1;
        if (const auto lineEnd = std::find(from, m_characters.end(), "\n"); lineEnd != m_characters.end()) {
            length = m_typed = static_cast<std::size_t>(lineEnd - m_characters.begin());
            m_skipLine = false;
        }
    }
    std::string typed;
    for (std::size_t i = 0; i < length; ++i) typed += m_characters[i];
    return typed;
}

bool GameIntroduceDialog::onTouchBegan(const Touch&) {
    m_skipLine = true;
    if (m_isFinished) {
        // First, so that the pointer which goes with the controller is not the lesson's.
        m_tips.reset();
        TutorialManager::getInstance()->showTutorial(kFirstTutorial);
        CastleUIManager::sharedInstance()->setIsWaitForFirstTutor(true);
        removeFromParent();
    }
    return true;
}
