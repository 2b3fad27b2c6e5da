#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// One picture within a texture.
struct SpriteFrame final : Object {
    static SpriteFrame* create(Texture* texture);                    // the whole of it; null for a null texture
    static SpriteFrame* create(Texture* texture, const Rect& rect);  // pixels from the top left

    std::string name;
    RefPtr<Texture> texture;
    Rect rect;    // the trimmed picture, in pixels from the texture's top left
    Size size;    // before trimming
    Vec2 offset;  // trimmed away at the left and the top
    std::optional<Insets> insets;
};

// The frames of the loaded atlases. Where two atlases share a name, the one loaded later wins.
class FrameCache {
public:
    // Loads the texture that the list names. Adding an atlas twice, or removing one that is not there, is harmless.
    bool addAtlas(const std::string& listPath);
    // As addAtlas(), but its texture is decoded only when one of its frames is first drawn.
    bool addAtlasWhenDrawn(const std::string& listPath);
    void removeAtlas(const std::string& listPath);
    bool hasAtlas(const std::string& listPath) const;
    SpriteFrame* find(std::string_view name) const;
    // The frame of that name, else the whole picture file of that name, else null.
    SpriteFrame* findOrLoad(std::string_view name) const;
    // Starts decoding the picture file that findOrLoad() would load, on a thread of its own.
    void prefetch(const std::string& name) const;

private:
    bool addAtlas(const std::string& listPath, Texture* (TextureCache::*load)(const std::string&));

    using Frames = std::map<std::string, RefPtr<SpriteFrame>, std::less<>>;
    std::vector<std::pair<std::string, Frames>> m_atlases;  // by full path, oldest first
};

FrameCache& frames();

}  // namespace engine
