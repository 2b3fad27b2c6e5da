#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"

/// The developer's cheats for the battle in progress. Which buttons it has depends on the map mode when it is built.
class ControlPanel : public engine::ColorLayer {
public:
    static ControlPanel* create();
    bool init() override;
    void initUI();

    void show();
    void hide();
    bool getIsShow() const { return m_isShow; }
    void setIsShow(bool shown) { m_isShow = shown; }

    void addChildAt(engine::Node* child, float xRatio, float yRatio, int tag = 0);

private:
    // Positions are fractions of the window.
    void addButton(const std::string& title, engine::Vec2 at, std::function<void()> handler);
    engine::EditBox* addField(const std::string& name, engine::Vec2 at, float width, const char* picture = "xt1.png");
    /// A caption, a field and an "OK" button that hands the typed number on.
    void addNumberRow(const std::string& caption, float y, float width, std::function<void(float)> handler);
    void addMapRow();
    void addHeroCheats();
    void addStandaloneCheats();

    bool m_isShow = false;
};
