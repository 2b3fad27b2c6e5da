#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "ui/UiTypes.h"

// The base of every dialog: a layer around one layout file.
//
// init() loads and localises the layout, then runs initDialog() and addEvents(). Touches on the layout's "bg" belong to
// the dialog, and "btnClose" hides and removes it. A typical subclass:
//
//     bool InnDialog::init() { return BaseDialog::init("InnDialog.csb"); }
//     void InnDialog::addEvents() {
//         BaseDialog::addEvents();
//         m_list = require<ListView>("guests");
//         onClick("LC_btn_rest", [this] { confirmRest(); });
//     }
class BaseDialog : public engine::Layer {
public:
    // False when the layout cannot be loaded.
    virtual bool init(const std::string& layout);

    // --- Showing and hiding ---

    // `dx` and `dy` say where DialogAniBottom ends.
    virtual void showDialog(enumDialogAniType type = DialogAniNone, int dx = 0, int dy = 0);
    // The frame and what stands on its edges, such as a title plate or the close button, in the world.
    engine::Rect frameBox() const;
    virtual void hideDialog(bool remove = true);
    virtual void onCloseClicked(engine::Object* sender);

    bool isDialogShowed() const { return m_isShowed; }
    bool getIsDialogShowed() const { return m_isShowed; }
    void setIsDialogShowed(bool showed) { m_isShowed = showed; }
    bool getIsDialogShowing() const { return m_isShowing; }
    void setIsDialogShowing(bool showing) { m_isShowing = showing; }
    bool getIsDialogHiding() const { return m_isHiding; }
    void setIsDialogHiding(bool hiding) { m_isHiding = hiding; }
    enumDialogAniType getcurrentAniType() const { return m_currentAniType; }
    void setcurrentAniType(enumDialogAniType type) { m_currentAniType = type; }
    // The scale at which DialogAniScale ends.
    float getPrefabScale() const { return m_prefabScale; }
    void setPrefabScale(float scale) { m_prefabScale = scale; }

    // --- Placing ---

    // Scales the dialog and puts `anchor` of its layout on a world point.
    void setUIPos(engine::Vec2 worldPoint, engine::Vec2 anchor, float scale);
    // In the middle of the window, at the UI service's scale factor.
    void placeAtCentre();
    engine::Vec2 getUIWorldPos() const;
    engine::Size getBackgroundSize() const;
    bool isContainPos(engine::Vec2 worldPoint) const;
    void setCloseButtonVisible(bool visible);
    // Moves "btnClose" to the window's top left corner and "LC_sp_title" beside it.
    void calsButtonPosition();
    // Keeps a node's edge out of the notch on that side.
    static void doAdjustLocation(engine::Node* node, bool left);

    // --- Widgets by name, beside require<T>() and find<T>(). A missing one is reported and skipped. ---

    engine::Node* getRoot() const { return m_root; }
    // Returns the button.
    engine::Button* onClick(const std::string& name, std::function<void()> handler) const;
    // For a text, a label or a button's title.
    void setText(const std::string& name, const std::string& text) const;
    void setShown(const std::string& name, bool visible) const;
    // Enables and brightens a widget, or disables and greys it.
    void setActive(const std::string& name, bool active) const;

    // --- Touches ---

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;
    // How long a touch must be held to fire longPressCallBack(); 0 turns long presses off.
    float getlongPressInterval() const { return m_longPressInterval; }
    void setlongPressInterval(float seconds) { m_longPressInterval = seconds; }
    engine::Vec2 getLongPressPoint() const { return m_longPressPoint; }

    void onEnterTransitionDidFinish() override;

protected:
    bool createUI(const std::string& layout);

    // --- Hooks. Overrides of addEvents() and onDialogShowed() call the base first. ---

    virtual void initDialog() {}
    virtual void addEvents();
    virtual void onDialogShowed();
    virtual void onDialogHided() {}
    // Runs a moment after the dialog has entered the running scene.
    virtual void secondPhaseInit(float /*dt*/) {}
    virtual void correctSafeArena(float dt);
    virtual void longPressCallBack(float /*dt*/) {}
    // Whether the layout's lists get the arrows that say where they run on; a dialog that says so its own way opts out.
    virtual bool cuesItsLists() const { return true; }
    // Where in the world a dialog that slides in from the right comes to rest: by the window's right edge.
    virtual engine::Vec2 slideRest() const;

private:
    void cancelLongPress();
    engine::Node* background() const;
    float slideWidth() const;
    void slideIn(engine::Vec2 from, engine::Vec2 to);
    void slideOut(engine::Vec2 to, bool remove);
    void popIn();
    void finishHiding(bool remove);

    engine::Node* m_root = nullptr;
    float m_longPressInterval = 0;
    engine::Vec2 m_longPressPoint;
    bool m_isShowing = false;
    bool m_isShowed = false;
    bool m_isHiding = false;
    float m_prefabScale = 1;
    enumDialogAniType m_currentAniType = DialogAniNone;
};
