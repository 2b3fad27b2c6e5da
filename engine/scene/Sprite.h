#pragma once

#include "engine/render/Program.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture, anchored at its centre. It takes its frame's size, and stretches when given another.
class Sprite : public Node {
public:
    static Sprite* create() { return make<Sprite>(); }
    // The frame of that name, else the file; null when there is neither.
    static Sprite* create(std::string_view picture);
    static Sprite* createWithFrame(SpriteFrame* frame);  // null for a null frame
    // As create(), but a missing picture is reported and shown as "Sprite.png" with a label that names it.
    static Sprite* createOrPlaceholder(std::string_view picture);
    Sprite();

    SpriteFrame* getSpriteFrame() const { return m_frame; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    // False when there is no such picture, which is reported unless the name is empty. The sprite is blank then.
    bool setPicture(std::string_view picture);
    Texture* getTexture() const { return m_frame ? m_frame->texture.get() : nullptr; }

    bool isFlippedX() const { return m_flippedX; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setBlend(Blend blend) { m_blend = blend; }
    // The program stays through changes of picture; null is the standard one.
    ProgramState* getProgramState() const { return m_programState; }
    void setProgramState(ProgramState* state) { m_programState = state; }
    void setProgram(std::string_view name) { setProgramState(ProgramState::shared(name)); }

    void draw(Renderer& renderer, const Transform& toWorld) override;

protected:
    // Draws the `source` piece of the untrimmed frame (points, y up) over `target` in the node's space.
    void drawPiece(Renderer& renderer, const Transform& toWorld, const Rect& source, const Rect& target) const;

private:
    RefPtr<SpriteFrame> m_frame;
    RefPtr<ProgramState> m_programState;
    Blend m_blend = Blend::Normal;
    bool m_flippedX = false;
};

// A sprite whose borders keep their size when it is stretched. A new frame brings its own size and borders.
class NineSlice : public Sprite {
public:
    static NineSlice* create() { return make<NineSlice>(); }
    static NineSlice* create(std::string_view picture);  // never null: a missing picture is reported
    static NineSlice* create(std::string_view picture, Size size);

    void setSpriteFrame(SpriteFrame* frame) override;
    Size getOriginalSize() const;
    // The stretching middle, in pixels from the picture's top left corner.
    void setCenterRect(const Rect& center);
    void setSliced(bool sliced) { m_sliced = sliced; }

    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    Insets m_insets;
    bool m_sliced = true;
};

// Shows a share of a picture: from its left edge, unless the midpoint and change rate say otherwise.
class ProgressBar : public Sprite {
public:
    static ProgressBar* create(std::string_view picture);  // never null: a missing picture is reported

    float getPercentage() const { return m_percentage; }
    void setPercentage(float percentage);  // clamped to 0..100; starts at 0
    void setMidpoint(Vec2 midpoint) { m_midpoint = midpoint; }
    void setChangeRate(Vec2 rate) { m_changeRate = rate; }

    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    float m_percentage = 0;
    Vec2 m_midpoint = anchor::kLeft;
    Vec2 m_changeRate{1, 0};
};

}  // namespace engine
