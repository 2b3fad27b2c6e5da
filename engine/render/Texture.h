#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

// A texture that a loader thread has made already, for the first Texture given its picture to take over.
class CardCopy {
public:
    explicit CardCopy(unsigned handle) : m_handle(handle) {}
    ~CardCopy();  // deletes it when nothing took it
    CardCopy(const CardCopy&) = delete;
    CardCopy& operator=(const CardCopy&) = delete;

    unsigned take() { return m_handle.exchange(0); }

private:
    std::atomic<unsigned> m_handle;
};

// Premultiplied RGBA, top row first; for a texture of coverage, one byte a pixel. An opaque picture whose file says
// that it holds no more than 5, 6 and 5 bits of red, green and blue keeps them so, in two bytes a pixel (`packed565`),
// and takes half the card's memory.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool packed565 = false;
    std::shared_ptr<CardCopy> onCard{};  // when set, the pixels are on the card already and gone from here
};

// Puts a colour picture on the card through the loader's context, on the calling thread, and lets its pixels go. False,
// keeping them, when there is no such context or, unless `evenIfBusy`, when another thread is using it.
bool putOnCardAside(Image& image, bool evenIfBusy);

// A picture on the graphics card. An undrawn run knows only its size.
class Texture final : public Object {
public:
    // Coverage is one byte a pixel, such as a glyph's: it draws, in any program, as white of that opacity.
    enum class Format { Color, Coverage };

    explicit Texture(const Image& image, Format format = Format::Color);
    // Knows its size at once, and decodes the file only when it is first drawn, unless fill() came first.
    Texture(Size size, std::string path);
    ~Texture() override;

    Size getSize() const { return m_size; }
    unsigned getHandle() const;
    bool isWaiting() const { return !m_waitingFor.empty(); }
    void fill(const Image& image);  // the pixels that a waiting texture lacks
    void update(int x, int y, const Image& piece);
    // All of it anew, at the picture's size: how a page of glyphs grows. What is drawn from it keeps its pixels.
    void replace(const Image& image);

private:
    void upload(const Image& image) const;

    Size m_size;  // changes only in replace()
    Format m_format = Format::Color;
    // Both change when a waiting texture is first drawn.
    mutable unsigned m_handle = 0;
    mutable std::string m_waitingFor;  // the file, until its pixels are on the card
};

// Textures by path. Sprites keep a removed texture alive for as long as they show it.
class TextureCache {
public:
    Texture* load(const std::string& path);  // null when missing or malformed
    // As load(), but the pixels are decoded when the texture is first drawn or loadAsync() is asked for it.
    Texture* loadWhenDrawn(const std::string& path);
    // Starts decoding a picture that is not on the card yet, on a thread of its own, for the next load() to pick up.
    void prefetch(const std::string& path) const;
    // Decodes on a worker and calls back in a later step, also on failure (with null) and when it was loaded already.
    // A texture that is still waiting for its pixels gets them.
    void loadAsync(const std::string& path, std::function<void(Texture*)> done);
    Texture* find(const std::string& path) const;
    void remove(const std::string& path);

private:
    std::map<std::string, RefPtr<Texture>> m_textures;  // by full path
};

TextureCache& textures();

}  // namespace engine
