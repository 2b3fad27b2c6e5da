#pragma once

#include "engine/Engine.h"

class BattleScene;

// Keeps a large node over the whole window while it is dragged and pinched. It claims no touches itself: whoever
// recognises a gesture passes it to handleScrol() or handlePitchZoom().
class SimpleDragZoomLayer : public engine::Layer {
public:
    struct Pinch {
        engine::Vec2 first;
        engine::Vec2 second;
    };

    static SimpleDragZoomLayer* sharedInstance();

    // The content is anchored at its lower left corner, and takes the layer as its child.
    void setZoomContent(engine::Node* content);
    void onEnter() override;

    bool isCanHorScroll() const { return scaledSize().width > m_visibleSize.width; }
    bool isCanVerScroll() const { return scaledSize().height > m_visibleSize.height; }
    float getMinScaleOfContent() const;
    float getMaxScaleOfZooming() const;
    void getScreenLimitsPos(engine::Vec2& position) const;
    void applyFrameLimits();
    void setContentLocateCenter();

    void handleScrol(const engine::Touch& touch);
    // `start` is where the two fingers were, in the layer's space; `now` is where they are in the window.
    void handlePitchZoom(const Pinch& start, const Pinch& now);
    void setIsNoVerticalMargin(bool fillHeight);
    void setViewCenter(engine::Vec2 point);

    bool getIsHandleScroll() const { return m_isHandleScroll; }
    void setIsHandleScroll(bool on) { m_isHandleScroll = on; }
    bool getIsContentScalable() const { return m_isContentScalable; }
    void setIsContentScalable(bool on) { m_isContentScalable = on; }
    BattleScene* getmainScene() const { return m_mainScene; }
    void setmainScene(BattleScene* scene) { m_mainScene = scene; }

private:
    engine::Size scaledSize() const { return m_content->getContentSize() * m_content->getScale(); }
    // `target` on the axes that can scroll, the present position on the others.
    engine::Vec2 alongScrollingAxes(engine::Vec2 target) const;

    engine::Node* m_content = nullptr;
    engine::Size m_visibleSize;
    engine::Size m_attachedSize;
    BattleScene* m_mainScene = nullptr;
    bool m_isHandleScroll = true;
    bool m_isContentScalable = false;
};
