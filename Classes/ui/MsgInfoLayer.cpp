/*
 * Queues messages and shows each as a still MsgInfoBox in the middle of the layer. A tap sends the
 * current box off, and once it has faded showNext() brings the next one or removes the layer.
 */
#include "ui/MsgInfoLayer.h"

#include "ui/MsgInfoBox.h"

using namespace engine;

namespace {

constexpr Size kWrap{400, 0};
constexpr Vec2 kLeaveOffset{0, 200};
constexpr float kLeaveSeconds = 0.4f;

}  // namespace

bool MsgInfoLayer::init() {
    listenForTouches(true);
    return initWithColor({0, 0, 0, 128});
}

void MsgInfoLayer::pushMsg(MsgInfo message) {
    m_waiting.push_back(std::move(message));
    if (getChildrenCount() == 0) showNext();
}

void MsgInfoLayer::showNext() {
    if (m_waiting.empty()) return removeFromParent();

    MsgInfoBox* box = MsgInfoBox::create(m_waiting.front().title, m_waiting.front().text, kWrap);
    m_waiting.pop_front();
    box->directShow();
    box->setPosition(getContentSize().center());
    addChild(box);
    m_current = box;
}

bool MsgInfoLayer::onTouchBegan(const Touch& /*touch*/) {
    // Emptying m_current makes further taps do nothing during the exit; otherwise showNext() would
    // run again for each of them.
    if (Node* leaving = std::exchange(m_current, nullptr)) {
        leaving->runAction(
            act::sequence(act::spawn(act::moveBy(kLeaveSeconds, kLeaveOffset), act::fadeOut(kLeaveSeconds)),
                          act::call([this] { showNext(); }), act::removeSelf()));
    }
    return true;
}
