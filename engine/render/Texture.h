#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Premultiplied RGBA, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// A picture on the graphics card. An undrawn run knows only its size.
class Texture final : public Object {
public:
    explicit Texture(const Image& image);
    ~Texture() override;

    Size getSize() const { return m_size; }
    unsigned getHandle() const { return m_handle; }
    void update(int x, int y, const Image& piece);

private:
    Size m_size;
    unsigned m_handle = 0;
};

// Textures by path. Sprites keep a removed texture alive for as long as they show it.
class TextureCache {
public:
    Texture* load(const std::string& path);  // null when missing or malformed
    // Decodes on a worker and calls back in a later step, also on failure (with null) and when it was loaded already.
    void loadAsync(const std::string& path, std::function<void(Texture*)> done);
    Texture* find(const std::string& path) const;
    void remove(const std::string& path);

private:
    std::map<std::string, RefPtr<Texture>> m_textures;  // by full path
};

TextureCache& textures();

}  // namespace engine
