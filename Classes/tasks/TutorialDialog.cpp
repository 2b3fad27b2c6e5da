/*
 * Builds the dialog for a tutorial step from one of two layouts and fills it. Advice is typed out
 * by a timer and closes by button or tap; a lesson page shows its text whole and is left by its
 * button, which leads to the next page while there is one. loadTutorial may run again on an open
 * dialog, so each filling first clears what the last one left.
 */
#include "tasks/TutorialDialog.h"

#include "app/Messages.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "tasks/TutorialData.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;

namespace {

constexpr char kDescription[] = "lc_description";
constexpr char kPicture[] = "step_picture";
constexpr char kTypingTimer[] = "typing";
constexpr int kMarkupTag = 100;
constexpr int kDescriptionSize = 28;
constexpr int kMarkupSize = 32;
constexpr float kTypingInterval = 0.06f;
constexpr int kCharactersPerStroke = 2;

// Sprites cut from one atlas share its texture, so the rect must match too. A sprite without a
// frame matches nothing.
bool isSamePicture(const Sprite& one, const Sprite& other) {
    const SpriteFrame* a = one.getSpriteFrame();
    const SpriteFrame* b = other.getSpriteFrame();
    return a && b && a->texture.get() == b->texture.get() && a->rect == b->rect;
}

// A visible sprite below `node` that shows the same picture, leaving `skipped` out.
const Sprite* findShown(const Node& node, const Sprite& picture, const Node& skipped) {
    for (const auto& child : node.getChildren()) {
        if (child.get() == &skipped || !child->isVisible()) continue;
        const auto* sprite = dynamic_cast<const Sprite*>(child.get());
        if (sprite && isSamePicture(*sprite, picture)) return sprite;
        if (const Sprite* below = findShown(*child, picture, skipped)) return below;
    }
    return nullptr;
}

}  // namespace

TutorialDialog* TutorialDialog::create(TutorialData* step) {
    auto* dialog = new TutorialDialog();
    return adopt(dialog, dialog->initWithStep(step));
}

bool TutorialDialog::initWithStep(TutorialData* step) {
    if (!step || (step->type != TutorialData::kAdvice && step->type != TutorialData::kLessonPage)) return false;
    if (!BaseDialog::init(step->type == TutorialData::kAdvice ? "TutorialDialog.csb" : "LessonDialog.csb"))
        return false;
    // Kept because lineUpWithRoom moves the node itself; the picture returns to this spot when the
    // room shows no such talker.
    if (const Node* place = find("npc")) m_layoutSpot = place->getPosition();
    loadTutorial(step);
    return true;
}

void TutorialDialog::initDialog() {
    onClick("LC_Button_confirm", [this] { onConfirmButtonClicked(); });
}

bool TutorialDialog::isLessonPage() const {
    return m_step && m_step->type == TutorialData::kLessonPage;
}

void TutorialDialog::loadTutorial(TutorialData* step) {
    const baseTutorialInfo* record = step ? GameData::getTutorialInfoFromMap(step->tutorialId) : nullptr;
    if (!record) return;
    // Set before the filling below, since isLessonPage reads it to choose the picture's place, the
    // title and the typing.
    m_step = step;
    showPicture(record->file);
    setText("lc_title", isLessonPage() ? localName(*record) : localText(record->local_talker, record->talker));
    setDescription(localText(record->local_description, record->description), kDescriptionSize);
}

// The dialog may have been built for the other kind of step, so the place for the picture can be missing.
void TutorialDialog::showPicture(const std::string& file) {
    if (Node* earlier = find(kPicture)) earlier->removeFromParent();
    Node* standIn = find("npc");
    // An earlier advice step may have hidden it; without a picture file it stays in view.
    if (standIn) standIn->setVisible(true);
    Node* place = isLessonPage() ? find("image_node") : standIn;
    if (!place || text::isNone(file)) return;

    Sprite* picture = kit::sprite(file);
    if (isLessonPage()) {
        // As a child of its place, the picture is set in that node's own coordinates. In the other
        // branch it is added to the root and takes over the node's position and order.
        picture->setPosition(place->getContentSize().center());
        place->addChild(picture, 100, kPicture);
    } else {
        picture->setPosition(place->getPosition());
        getRoot()->addChild(picture, place->getLocalZOrder(), kPicture);
        place->setVisible(false);
    }
}

// Where the talker also stands in the room behind, he speaks from his place there, or he would be seen twice.
void TutorialDialog::lineUpWithRoom() {
    auto* picture = getRoot()->find<Sprite>(kPicture);
    Node* place = find("npc");
    if (isLessonPage() || !picture || !place || !getParent()) return;
    Vec2 spot = m_layoutSpot;
    // The search starts at the parent and could otherwise find the dialog's own picture, so the
    // dialog is left out.
    if (const Sprite* inRoom = findShown(*getParent(), *picture, *this)) {
        // Measured at the size the dialog is shown at, not the one that it grows from.
        const float shownScale = getScale();
        setScale(getPrefabScale());
        spot = getRoot()->convertToNodeSpace(inRoom->getWorldBox().center());
        setScale(shownScale);
    }
    // The hidden node moves along, so that a later showPicture on this dialog starts from the same
    // spot.
    place->setPosition(spot);
    picture->setPosition(spot);
}

void TutorialDialog::setDescription(const std::string& description, int fontSize) {
    Text* field = require<Text>(kDescription);
    field->setFontSize(static_cast<float>(fontSize));
    field->setVisible(true);
    // An earlier step may have left its markup over the field, or a timer that would go on typing
    // into it.
    getRoot()->removeChildByTag(kMarkupTag);
    unschedule(kTypingTimer);

    m_description = description;
    m_isTyping = !isLessonPage();
    if (!m_isTyping) return showMarkup(*field);
    m_typedCount = 0;
    kit::setText(field, "");
    schedule(kTypingTimer, kTypingInterval, [this](float) { typeNext(); });
}

void TutorialDialog::showMarkup(Text& field) {
    if (!StringManager::sharedInstance()->isCanUseRichText()) {
        return kit::setText(&field, getCommonModelContent(m_description));
    }
    RichText* markup = CastleUIManager::generateRichText(m_description, field.getContentSize(), kMarkupSize);
    markup->setAnchorPoint(field.getAnchorPoint());
    markup->setPosition(field.getPosition());
    getRoot()->addChild(markup, 2, kMarkupTag);
    field.setVisible(false);
}

void TutorialDialog::typeNext() {
    setText(kDescription, getContenByLength(m_typedCount));
    // Tested after the text is set, and only a count beyond the length ends it. Five characters
    // are typed at counts 0, 2, 4 and 6, and 6 stops the timer. Four are whole at 4 but still
    // count as being typed until 6.
    if (m_typedCount > static_cast<int>(text::utf8Length(m_description))) {
        unschedule(kTypingTimer);
        m_isTyping = false;
    }
    m_typedCount += kCharactersPerStroke;
}

// Counts whole UTF-8 characters, so a stroke cannot cut one in half. A negative count gives an
// empty text, one past the end the whole.
std::string TutorialDialog::getContenByLength(int count) const {
    std::vector<std::string> characters = text::utf8Characters(m_description);
    if (count < static_cast<int>(characters.size())) characters.resize(static_cast<std::size_t>(std::max(count, 0)));
    return text::join(characters, "");
}

std::string TutorialDialog::getCommonModelContent(const std::string& markup) {
    return UnLockLevelBox::getCommonModelContent(markup);
}

void TutorialDialog::delayShow(float seconds) {
    runAction(act::callAfter(seconds, [this] { onDelayTimeout(); }));
}

void TutorialDialog::onConfirmButtonClicked() {
    if (!isDialogShowed() || getIsDialogShowing()) return;
    // For advice, a press that completes the words is used up by that; only a later one asks the
    // guard and closes. A page skips both tests.
    if (!isLessonPage() && (finishTyping() || !m_closeGuard.letThrough())) return;
    const baseTutorialInfo* record = isLessonPage() ? GameData::getTutorialInfoFromMap(m_step->tutorialId) : nullptr;
    if (record && record->nextId > 0) {
        // Forced, because a page already seen would otherwise be refused and could not be read
        // again.
        TutorialManager::getInstance()->showTutorial(record->nextId, true);
    } else {
        hideDialog(true);
    }
}

bool TutorialDialog::onTouchBegan(const Touch&) {
    return getIsDialogShowing() || isDialogShowed();
}

void TutorialDialog::onTouchEnded(const Touch&) {
    onModalTouched();
}

// The first tap while the words are still being typed, on her button too, shows them whole; the next one closes.
void TutorialDialog::onModalTouched() {
    if (isLessonPage() || finishTyping() || !m_closeGuard.letThrough()) return;
    hideDialog(true);
}

bool TutorialDialog::finishTyping() {
    if (!m_isTyping) return false;
    unschedule(kTypingTimer);
    setText(kDescription, m_description);
    m_isTyping = false;
    // The result is not needed: the call lets the guard count this tap, so that one right behind
    // it does not close the dialog.
    m_closeGuard.letThrough();
    return true;
}

void TutorialDialog::onDialogHided() {
    notifications().post(msg::kTutorialDialogHided);
    CastleUIManager::sharedInstance()->setIsWaitForFirstTutor(false);
    agentClosed();
}
