#pragma once

#include <string>

#include "engine/Engine.h"

/// Where the tail of a speech bubble points.
enum class Uitype { TailLeft = 1, TailRight = 2, TailMiddle = 3 };

/// A speech bubble. It types its line, posts `msg::kCharactorTalkComplete`, fades and removes itself.
class HeroTalkDialog : public engine::Node {
public:
    static HeroTalkDialog* create();
    using Node::init;
    bool init(const std::string& layoutName);

    void setUIPos(Uitype style, engine::Vec2 position, float scale);
    void setUIPosToParent(Uitype style, float scale);
    void showHeroTalk(const std::string& text, Uitype style);
    void setDescriptions(const std::string& text, Uitype style, int fontSize);
    void hideHeroTalk();

    /// In characters, not bytes.
    int getStrLength() const { return m_lineLength; }
    std::string getContenByLength(int characters) const;

private:
    void logic();
    engine::Node* bubbleOf(Uitype style) const;
    engine::Text* textOf(Uitype style) const;

    engine::RefPtr<engine::Node> m_bubbleLayout;
    std::string m_lineText;
    int m_lineLength = 0;
    int m_shownLength = 0;
    Uitype m_style = Uitype::TailLeft;
};
