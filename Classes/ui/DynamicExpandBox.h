#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

// One queued entry of a DynamicExpandBox.
struct ExpandLineInfo {
    std::string text;  // of a zone, its name
    engine::Color color;
    int fontSize = 0;
    engine::Size zoneSize;
    bool isZone = false;
    bool isUp = false;  // the part after "|" is a value that went up
    engine::Align alignment = engine::Align::Center;
};

// A panel that grows around a column of entries. Queue them, call caculateRect() once, then show() once.
// A line with exactly one "|" becomes two columns.
class DynamicExpandBox : public engine::NineSlice {
public:
    static constexpr char kDefaultFrame[] = "new_item_bg.png";
    static constexpr float kMargin = 20;
    static constexpr float kLineGap = 5;
    static constexpr int kDefaultWidth = 140;

    static DynamicExpandBox* create(const std::string& frame = kDefaultFrame);
    bool init(const std::string& frame = kDefaultFrame);

    // With `isZone`, the text names a custom zone, whose size and node a subclass supplies.
    void addLine(const std::string& text, engine::Color color, int fontSize, bool isZone = false, bool isUp = false,
                 engine::Align alignment = engine::Align::Center);
    void addSpace(float width, float height);
    // Reserves room without an entry.
    void addRect(float width, float height);
    void clearInfo();

    // Builds a node for each entry, with lines wrapped to `wrap`, and sizes the panel.
    virtual void caculateRect(engine::Size wrap);
    virtual void show();
    void setBgInvisible();
    // A box that stands over a screen as a menu or a card keeps every touch that falls on its frame, so that a tap
    // beside its buttons never reaches what lies under it. Toasts and bubbles let touches through.
    void holdTouchesOnFrame();

    bool getIsDockLeft() const { return m_isDockLeft; }
    void setIsDockLeft(bool dock) { m_isDockLeft = dock; }
    int getMiniWith() const { return m_minWidth; }
    void setMiniWith(int width) { m_minWidth = width; }
    int getMaxWith() const { return m_maxWidth; }
    void setMaxWith(int width) { m_maxWidth = width; }
    // The size inside the margins.
    float getcurWidth() const { return m_innerWidth; }
    void setcurWidth(float width) { m_innerWidth = width; }
    float getcurHeight() const { return m_innerHeight; }
    void setcurHeight(float height) { m_innerHeight = height; }
    bool getIsShow() const { return m_isShow; }
    void setIsShow(bool shown) { m_isShow = shown; }

protected:
    virtual engine::Size getCustomZoneHeight(const std::string& /*zone*/) { return {}; }
    virtual engine::Node* getCustomNode(const std::string& /*zone*/) { return nullptr; }

    // Nodes that a subclass keeps with the box; clearInfo() lets them go.
    engine::RefVector<engine::Node> m_extraNodes;

private:
    struct MeasuredEntry {
        ExpandLineInfo info;
        engine::Size size;
        engine::RefPtr<engine::Label> label;  // null for a zone
    };

    MeasuredEntry measure(const ExpandLineInfo& entry, engine::Size wrap);
    engine::Label* makeLabel(const std::string& text, const ExpandLineInfo& entry) const;
    void placeLine(const MeasuredEntry& line, engine::Vec2 position);
    engine::Label* tryDepartLabel(const MeasuredEntry& line) const;
    void markAsRaised(engine::Label* value, const engine::Label* name);

    std::vector<ExpandLineInfo> m_entries;
    std::vector<MeasuredEntry> m_measured;
    bool m_isDockLeft = false;
    int m_minWidth = kDefaultWidth;
    int m_maxWidth = kDefaultWidth;
    float m_innerWidth = kDefaultWidth;
    float m_innerHeight = 0;
    bool m_isShow = false;
};
