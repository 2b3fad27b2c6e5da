/*
 * Gathers quads into batches and turns them into OpenGL ES 2 draw calls. drawQuad() places the
 * corners in world points and files them under a batch; flush() draws the batches in order and
 * empties them. A batch records texture, program and blend but not surface, clip or mask, so
 * whatever changes one of those calls flush() first. The top of m_surfaces supplies viewport,
 * scale and clips, so begin() has to come before any drawing.
 */
#include "engine/render/Renderer.h"

#include <span>

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

namespace engine {
namespace {

// At four vertices a quad the highest index is 4096 * 4 - 1 = 16383, which fits the 16-bit index
// buffer; 16384 quads would be the most it could address.
constexpr std::size_t kMaxQuads = 4096;
constexpr char kProjection[] = "u_projection";

Renderer* g_current = nullptr;

GLint rounded(float value) {
    return static_cast<GLint>(std::lround(value));
}

struct UniformUploader {
    GLint location;

    void operator()(float value) const { glUniform1f(location, value); }
    void operator()(Vec2 value) const { glUniform2f(location, value.x, value.y); }
    void operator()(const Mat3& value) const { glUniformMatrix3fv(location, 1, GL_FALSE, value.data()); }
    void operator()(const Mat4& value) const { glUniformMatrix4fv(location, 1, GL_FALSE, value.data()); }
};

// Two null states match by the pointer test. Distinct states match when they share the Program
// object and hold equal uniforms.
bool drawsAlike(const ProgramState* a, const ProgramState* b) {
    return a == b || (a && b && &a->getProgram() == &b->getProgram() && a->getUniforms() == b->getUniforms());
}

}  // namespace

Framebuffer::Framebuffer(int width, int height, bool withStencil)
    : m_texture(construct<Texture>(Image{width, height})) {
    // The binding is put back at the end, so making a framebuffer between begin() and end() does
    // not redirect the drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_handle);
    glBindFramebuffer(GL_FRAMEBUFFER, m_handle);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getHandle(), 0);
    if (withStencil) {
        glGenRenderbuffers(1, &m_stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencil);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

Framebuffer::~Framebuffer() {
    if (!g_current) return;
    glDeleteFramebuffers(1, &m_handle);
    glDeleteRenderbuffers(1, &m_stencil);
}

Renderer* Renderer::current() {
    return g_current;
}

Renderer::Renderer() {
    // This comes before the white texture is made, because Texture::upload() does nothing while
    // Renderer::current() is null.
    g_current = this;
    m_white = construct<Texture>(Image{1, 1, {255, 255, 255, 255}});

    std::vector<GLushort> indices;
    for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
        // Two triangles over the corner order of drawQuad(), sharing the edge from corner 1 to 2.
        // Quad 1 gets 4, 5, 6, 6, 5, 7.
        for (const std::size_t corner : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(quad * 4 + corner));
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // glVertexAttribPointer() ties an attribute to the buffer bound at that moment, so the vertex
    // buffer is bound first. Both buffers stay bound for flush(). Types other than float are
    // normalised: a colour byte of 255 arrives as 1.0.
    const auto describe = [](GLuint attribute, GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, count, type, type != GL_FLOAT, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    describe(Program::kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
    describe(Program::kTexCoord, 2, GL_FLOAT, offsetof(Vertex, texCoord));
    describe(Program::kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    g_current = nullptr;
}

void Renderer::begin(const Framebuffer* target, const Rect& viewport, Size points, Color clear) {
    flush();
    m_surfaces.push_back({target ? target->getHandle() : 0, viewport, points, {Rect{{}, points}}});
    // Binding also turns the scissor test off, as a new surface has only its first clip. glClear()
    // obeys the scissor but not the viewport, so it clears the whole target.
    bindSurface();
    const Color fill = clear.premultiplied();
    glClearColor(fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, fill.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::end() {
    // The quads must go out before the pop, for flush() scales them by the points of the top
    // surface.
    flush();
    m_surfaces.pop_back();
    if (!m_surfaces.empty()) bindSurface();
}

void Renderer::bindSurface() {
    const auto& [framebuffer, viewport, points, clips] = m_surfaces.back();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(rounded(viewport.minX()), rounded(viewport.minY()), rounded(viewport.size.width),
               rounded(viewport.size.height));
    applyClip();
}

Image Renderer::readPixels() {
    flush();
    const Rect& viewport = m_surfaces.back().viewport;
    Image image{rounded(viewport.size.width), rounded(viewport.size.height)};
    const std::ptrdiff_t stride = std::ptrdiff_t{image.width} * 4;
    image.pixels.resize(static_cast<std::size_t>(stride * image.height));
    glReadPixels(rounded(viewport.minX()), rounded(viewport.minY()), image.width, image.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // GL returns the bottom row first, so rows are swapped from both ends inwards. Of 5 rows, 0
    // trades with 4, 1 with 3, and 2 stays.
    for (int row = 0; row < image.height / 2; ++row) {
        const auto upper = image.pixels.begin() + row * stride;
        std::swap_ranges(upper, upper + stride, image.pixels.end() - (row + 1) * stride);
    }
    return image;
}

float Renderer::getPixelsPerPoint() const {
    return m_surfaces.back().viewport.size.height / m_surfaces.back().points.height;
}

bool Renderer::Batch::takes(const Material& material) const {
    return material.texture == texture && material.blend == blend && drawsAlike(material.program, program) &&
           boxes.size() < kMaxQuads;
}

bool Renderer::Batch::touches(const Rect& box) const {
    return bounds.intersects(box) &&
           std::ranges::any_of(boxes, [&box](const Rect& own) { return own.intersects(box); });
}

// Searches from the newest batch back. Joining an older batch puts the quad beneath all later
// ones, which matters only where they overlap, so the search stops at the first batch the quad
// touches. A batch that takes the material is accepted before that test, because quads within a
// batch keep their order. With batches A and B, a new quad of A's material joins A if it is clear
// of B and otherwise opens a third.
Renderer::Batch& Renderer::batchFor(const Material& material, const Rect& box) {
    for (std::size_t index = m_batchCount; index-- > 0;) {
        Batch& batch = m_batches[index];
        if (batch.takes(material)) return batch;
        if (batch.touches(box)) break;
    }
    // The batches of earlier frames keep their memory, so that a frame allocates nothing.
    if (m_batchCount == m_batches.size()) m_batches.emplace_back();
    Batch& batch = m_batches[m_batchCount++];
    batch.texture = material.texture;
    batch.program = material.program;
    batch.blend = material.blend;
    batch.bounds = box;
    return batch;
}

void Renderer::drawQuad(Material material, const Transform& toWorld, const Rect& target, const Rect& source,
                        Color color) {
    // The upright rectangle around the placed quad, cut to the clip. It decides overlap and
    // whether the quad is dropped; the vertices themselves are left for the scissor to cut.
    const Rect box = toWorld.apply(target).intersected(m_surfaces.back().clips.back());
    if (color.a == 0 || box.size.isEmpty()) return;
    Color tint = color.premultiplied();
    // Adding is normal blending of a colour without alpha, so both share one batch.
    if (material.blend == Blend::Add) {
        tint.a = 0;
        material.blend = Blend::Normal;
    }
    Batch& batch = batchFor(material, box);
    batch.bounds = batch.bounds.united(box);
    batch.boxes.push_back(box);
    m_stats.area += box.size.width * box.size.height;

    // World y grows upwards while source rows count downwards, so the lower corners take the
    // source's bottom edge. The order lower left, lower right, upper left, upper right is the one
    // the index buffer relies on.
    const float left = source.minX(), right = source.maxX(), top = source.minY(), bottom = source.maxY();
    batch.vertices.insert(batch.vertices.end(),
                          {
                              {toWorld.apply(Vec2{target.minX(), target.minY()}), {left, bottom}, tint},
                              {toWorld.apply(Vec2{target.maxX(), target.minY()}), {right, bottom}, tint},
                              {toWorld.apply(Vec2{target.minX(), target.maxY()}), {left, top}, tint},
                              {toWorld.apply(Vec2{target.maxX(), target.maxY()}), {right, top}, tint},
                          });
}

void Renderer::fillRect(const Transform& toWorld, const Rect& target, Color color) {
    drawQuad({m_white}, toWorld, target, {0, 0, 1, 1}, color);
}

// While a mask is being drawn, the mask program replaces the batch's own. upload() passes over
// uniforms that the chosen program lacks.
bool Renderer::useProgram(const Batch& batch) {
    Program* program = m_masking       ? &Program::mask()
                       : batch.program ? &batch.program->getProgram()
                                       : &Program::standard();
    if (!program->use()) {
        program = &Program::standard();
        program->use();
    }
    const auto upload = [program](const std::string& name, const ProgramState::Uniform& value) {
        if (const int location = program->uniformLocation(name); location >= 0)
            std::visit(UniformUploader{location}, value);
    };
    const Size points = m_surfaces.back().points;
    const bool projects = program->uniformLocation(kProjection) >= 0;
    // Maps points to GL's range of -1 to 1: at 400 points wide, x = 0 gives -1, 200 gives 0 and
    // 400 gives 1. flush() then leaves the positions in points.
    if (projects)
        upload(kProjection, Mat4{2 / points.width, 0, 0, 0, 0, 2 / points.height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1});
    if (batch.program) {
        upload("u_texelSize", Vec2{1 / batch.texture->getSize().width, 1 / batch.texture->getSize().height});
        for (const auto& [name, value] : batch.program->getUniforms()) upload(name, value);
    }
    return projects;
}

void Renderer::flush() {
    const Size points = m_surfaces.empty() ? Size{1, 1} : m_surfaces.back().points;
    const Vec2 perPoint{2 / points.width, 2 / points.height};
    for (Batch& batch : std::span(m_batches).first(m_batchCount)) {
        const bool projects = useProgram(batch);
        // Colours are premultiplied, so the source enters unscaled. Erase adds nothing and keeps 1
        // - alpha of the target: an alpha of 0.25 leaves three quarters.
        glBlendFunc(batch.blend == Blend::Erase ? GL_ZERO : GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, batch.texture->getHandle());
        const Size size = batch.texture->getSize();
        const Vec2 perPixel{1 / size.width, 1 / size.height};
        // Pixel 64 becomes 0.25 in a page that has grown from 128 to 256 since the quad was added;
        // dividing back then would have fixed it at 0.5.
        for (Vertex& vertex : batch.vertices)
            vertex.texCoord = {vertex.texCoord.x * perPixel.x, vertex.texCoord.y * perPixel.y};
        if (!projects) {
            for (Vertex& vertex : batch.vertices)
                vertex.position = {vertex.position.x * perPoint.x - 1, vertex.position.y * perPoint.y - 1};
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(Vertex)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.boxes.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        ++m_stats.drawCalls;
        batch.texture = nullptr;
        batch.program = nullptr;
        batch.boxes.clear();
        batch.vertices.clear();
    }
    m_batchCount = 0;
}

void Renderer::pushClip(const Rect& worldRect) {
    flush();
    std::vector<Rect>& clips = m_surfaces.back().clips;
    clips.push_back(clips.back().intersected(worldRect));
    applyClip();
}

void Renderer::popClip() {
    flush();
    m_surfaces.back().clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    const auto& [framebuffer, viewport, points, clips] = m_surfaces.back();
    if (clips.size() == 1) return glDisable(GL_SCISSOR_TEST);
    const Vec2 scale{viewport.size.width / points.width, viewport.size.height / points.height};
    // With a viewport starting at x = 100 and two pixels a point, a clip at x = 10 starts at pixel
    // 120.
    const Rect pixels = Transform::compose(viewport.origin, 0, scale).apply(clips.back());
    glEnable(GL_SCISSOR_TEST);
    glScissor(rounded(pixels.minX()), rounded(pixels.minY()), rounded(pixels.size.width), rounded(pixels.size.height));
}

// Marks with 1 the stencil pixels that the following quads cover, writing no colour. A pixel that
// the mask program discards stays 0. The stencil is cleared each time, so a second mask on a
// surface replaces the first instead of nesting in it.
void Renderer::beginMask() {
    flush();
    m_masking = true;
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void Renderer::applyMask(bool inverted) {
    // The shape's quads have to be drawn while m_masking is set and colour writes are off, so the
    // flush precedes these changes.
    flush();
    m_masking = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(inverted ? GL_NOTEQUAL : GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Renderer::removeMask() {
    flush();
    glDisable(GL_STENCIL_TEST);
}

}  // namespace engine
