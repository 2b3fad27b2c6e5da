#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/DynamicExpandBox.h"
#include "ui/MsgInfo.h"

class BaseDialog;

// A toast, drawn from toast markup; or, through directShow(), a plain notice.
class MsgInfoBox : public DynamicExpandBox {
public:
    static constexpr char kToastFrame[] = "diaoldb.png";

    // The size's width is where a plain notice wraps.
    static MsgInfoBox* create(const std::string& title, const std::string& text, engine::Size size = {},
                              const std::string& frame = kToastFrame);
    bool init(MsgInfo message, engine::Size size, const std::string& frame);

    const MsgInfo& getMessage() const { return m_message; }
    bool isSameMsg(const std::string& title, const std::string& text) const;

    // How far a toast rises from its launch point as it comes in.
    static constexpr float kRise = 100;

    // Lays the toast out, once, so that it can be measured before it comes in.
    void prepare();
    // A toast launched by the edge of the window moves in far enough to be read whole, its frame clear of the edge.
    engine::Vec2 keptInWindow(engine::Vec2 from) const;
    // The toast queue drives these two.
    void moveIn(engine::Vec2 from, float afterSeconds = 0);
    void moveOut(engine::Vec2 from);
    // Rises, waits and removes itself, without the queue.
    void lanchAtPos(engine::Vec2 from);
    // The part of the window that the toast may still cross: where it is now, and up to where it fades out.
    engine::Rect reach() const;
    // Where the toast is and where it is going: its place at rest, or, as it leaves, where it fades out.
    engine::Rect pathBox() const;
    // The part of the window that this toast would cross as it comes in from `from` and rests.
    engine::Rect comingInFrom(engine::Vec2 from);
    // The same as reach() for this toast, were it launched at `from`.
    engine::Rect reachFrom(engine::Vec2 from);
    // The launch point nearest above `from` at which this toast crosses none of `others` on its way, nor `kept`, or
    // none when it would have to rest above the top of the window: then it must wait for them to go.
    std::optional<engine::Vec2> clearLaunchPoint(engine::Vec2 from, const std::vector<const MsgInfoBox*>& others,
                                                 std::optional<engine::Rect> kept = std::nullopt);
    // How far to move a toast so that `path`, the part of the window that it crosses, covers none of the `words` in
    // part and none of the `controls` at all: the least sideways shift that keeps it inside the `window`; where the
    // toast is too wide for a place beside them, the least shift up or down that leaves every one of them uncovered;
    // or none.
    static engine::Vec2 shiftClearOfWords(const engine::Rect& path, const std::vector<engine::Rect>& words,
                                          engine::Size window, const std::vector<engine::Rect>& controls = {});
    // Where, on `holder`, the letters of its texts are drawn, toasts aside: only those of the front dialog open across
    // `path`, if there is one.
    static std::vector<engine::Rect> wordsOn(const engine::Node& holder, const engine::Rect& path);
    // The dialog drawn last across `path`, at any depth below `holder`, or null.
    static const BaseDialog* frontDialogAcross(const engine::Node& holder, const engine::Rect& path);
    // The letters of `node`'s texts and those below it, toasts aside.
    static std::vector<engine::Rect> wordsOf(const engine::Node& node);
    // The buttons that can be pressed on `node` and below it, toasts aside: a toast over one hides what it is for.
    static std::vector<engine::Rect> controlsOf(const engine::Node& node);
    // The controls of every dialog open across `path`.
    static std::vector<engine::Rect> controlsOn(const engine::Node& holder, const engine::Rect& path);
    // Every toast that the node holds, in its own right or waiting to leave.
    static std::vector<const MsgInfoBox*> toastsOn(const engine::Node& holder);
    // Lays the message out as plain wrapped lines; the caller places the box.
    void directShow();
    // The same for one green line about something newly unlocked.
    void addUnLockMsgAndShow(const std::string& text);
    // Null for a message with nothing to show.
    static engine::RichText* getRichText(const std::string& message);

    engine::Vec2 getlanchPos() const { return m_lanchPos; }
    void setlanchPos(engine::Vec2 point) { m_lanchPos = point; }
    float getboxDelayTime() const { return m_boxDelayTime; }
    void setboxDelayTime(float seconds) { m_boxDelayTime = seconds; }
    bool getisMovingIn() const { return m_isMovingIn; }
    bool getisMoveIn() const { return m_isMoveIn; }
    bool getisMovingOut() const { return m_isMovingOut; }
    bool getisMoveOut() const { return m_isMoveOut; }
    // One moved above or below a dialog's words leaves by fading where it rests, rather than rise across them.
    void setFadesInPlace() { m_fadesInPlace = true; }

protected:
    engine::Size getCustomZoneHeight(const std::string& zone) override;
    engine::Node* getCustomNode(const std::string& zone) override;

private:
    engine::Action* leave(engine::Vec2 from) const;
    void queueMessage(bool asMarkup);
    void layOut(float wrapWidth);

    MsgInfo m_message;
    engine::Vec2 m_lanchPos;
    float m_boxDelayTime = 0;
    bool m_isPrepared = false;
    bool m_isMovingIn = false;
    bool m_isMoveIn = false;
    bool m_isMovingOut = false;
    bool m_isMoveOut = false;
    bool m_fadesInPlace = false;
};
