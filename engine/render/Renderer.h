#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Program.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    Texture* texture = nullptr;
    ProgramState* program = nullptr;
    Blend blend = Blend::Normal;
};

// A texture that can be drawn into. Its rows are stored bottom first.
class Framebuffer {
public:
    Framebuffer(int width, int height, bool withStencil);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    Texture* getTexture() const { return m_texture; }
    unsigned getHandle() const { return m_handle; }

private:
    RefPtr<Texture> m_texture;
    unsigned m_handle = 0;
    unsigned m_stencil = 0;
};

// Collects quads into as few draw calls as it can: a quad joins an earlier batch of its material whenever nothing drawn
// since lies under it. It needs a current OpenGL ES 2 context for as long as it lives; there is one at most, and none
// in an undrawn run.
class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        float area = 0;  // square points filled, which is what a frame costs without a graphics card
    };

    static Renderer* current();
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Shows the world of `points` in `viewport`, pixels from the lower left of the window or, given one, of `target`.
    // Surfaces nest: end() goes back to the one before.
    void begin(const Framebuffer* target, const Rect& viewport, Size points, Color clear);
    void end();
    Image readPixels();  // of the current surface
    float getPixelsPerPoint() const;
    Stats takeStats() { return std::exchange(m_stats, {}); }

    // `source` is in pixels from the texture's first row; a negative extent mirrors. The colour is not premultiplied.
    void drawQuad(Material material, const Transform& toWorld, const Rect& target, const Rect& source, Color color);
    void fillRect(const Transform& toWorld, const Rect& target, Color color);

    void pushClip(const Rect& worldRect);
    void popClip();
    bool isInView(const Rect& worldRect) const { return m_surfaces.back().clips.back().intersects(worldRect); }

    // What is drawn between the first two calls only shapes the mask; the mask holds until the third.
    void beginMask();
    void applyMask(bool inverted);
    void removeMask();

private:
    struct Vertex {
        Vec2 position;
        Vec2 texCoord;  // in pixels until the batch is drawn, for a page of glyphs may grow in the meantime
        Color color;
    };
    struct Batch {
        RefPtr<Texture> texture;
        RefPtr<ProgramState> program;
        Blend blend = Blend::Normal;
        Rect bounds;
        std::vector<Rect> boxes{};
        std::vector<Vertex> vertices{};

        bool takes(const Material& material) const;
        bool touches(const Rect& box) const;
    };
    struct Surface {
        unsigned framebuffer;
        Rect viewport;
        Size points;
        std::vector<Rect> clips;  // the first is the whole surface
    };

    Batch& batchFor(const Material& material, const Rect& box);
    void flush();
    void bindSurface();
    void applyClip();
    // Says whether the program's vertex shader places the corners itself, from points and the projection.
    bool useProgram(const Batch& batch);

    std::vector<Surface> m_surfaces;
    std::vector<Batch> m_batches;  // the first m_batchCount are in use
    std::size_t m_batchCount = 0;
    RefPtr<Texture> m_white;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    bool m_masking = false;
    Stats m_stats;
};

}  // namespace engine
