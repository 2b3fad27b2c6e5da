/*
 * Reads atlas lists into named frames that share one texture, and finds frames by name across the
 * atlases. Adding, removing and testing an atlas all compare the full path of its list, so
 * different spellings of a path that resolve alike mean the same atlas. The pixels stay with the
 * TextureCache; a frame holds only a reference and its measures.
 */
#include "engine/render/SpriteFrame.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Value.h"

namespace engine {
namespace {

// Only the rect is required. A size, offset or insets with the wrong count of numbers is treated
// as absent, and the size then stays that of the rect, as create() set it.
SpriteFrame* readFrame(const Value& entry, Texture* texture) {
    const std::vector<float> rect = entry["rect"].asNumbers();
    if (rect.size() != 4) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(texture, {rect[0], rect[1], rect[2], rect[3]});
    if (const auto size = entry["size"].asNumbers(); size.size() == 2) frame->size = {size[0], size[1]};
    if (const auto offset = entry["offset"].asNumbers(); offset.size() == 2) frame->offset = {offset[0], offset[1]};
    if (const auto edge = entry["insets"].asNumbers(); edge.size() == 4)
        frame->insets = {edge[0], edge[1], edge[2], edge[3]};
    return frame;
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture) {
    return texture ? create(texture, {{}, texture->getSize()}) : nullptr;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    SpriteFrame* frame = construct<SpriteFrame>();
    frame->texture = texture;
    frame->rect = rect;
    frame->size = rect.size;
    return frame;
}

bool FrameCache::addAtlas(const std::string& listPath) {
    return addAtlas(listPath, &TextureCache::load);
}

bool FrameCache::addAtlasWhenDrawn(const std::string& listPath) {
    return addAtlas(listPath, &TextureCache::loadWhenDrawn);
}

bool FrameCache::addAtlas(const std::string& listPath, Texture* (TextureCache::*load)(const std::string&)) {
    if (hasAtlas(listPath)) return true;
    const Value list = loadPropertyList(listPath);
    if (list.isEmpty()) return false;
    const std::string fullPath = files::fullPath(listPath);
    // The texture's name is taken relative to the list's folder: a list in ui/ that names
    // icons.png loads ui/icons.png.
    Texture* texture = (textures().*load)(std::filesystem::path(fullPath).replace_filename(list["texture"].text));
    if (!texture) return false;

    // Collected apart from m_atlases, so a malformed entry leaves none of the atlas's frames
    // behind.
    Frames atlas;
    for (const auto& [name, entry] : list["frames"].map) {
        SpriteFrame* frame = readFrame(entry, texture);
        if (!frame) {
            logLine("malformed frame " + name + " in " + listPath);
            return false;
        }
        frame->name = name;
        atlas[name] = frame;
    }
    m_atlases.emplace_back(fullPath, std::move(atlas));
    return true;
}

void FrameCache::removeAtlas(const std::string& listPath) {
    // Drops the cache's own references only. A frame held elsewhere lives on, and the texture
    // stays in the TextureCache.
    std::erase_if(m_atlases, [path = files::fullPath(listPath)](const auto& atlas) { return atlas.first == path; });
}

bool FrameCache::hasAtlas(const std::string& listPath) const {
    return std::ranges::any_of(m_atlases,
                               [path = files::fullPath(listPath)](const auto& atlas) { return atlas.first == path; });
}

SpriteFrame* FrameCache::find(std::string_view name) const {
    for (auto atlas = m_atlases.rbegin(); atlas != m_atlases.rend(); ++atlas) {
        if (const auto found = atlas->second.find(name); found != atlas->second.end()) return found->second;
    }
    return nullptr;
}

// A frame made for a picture file is not stored here: each such call returns a new one over the
// texture that the TextureCache keeps.
SpriteFrame* FrameCache::findOrLoad(std::string_view name) const {
    if (SpriteFrame* frame = find(name)) return frame;
    if (!files::exists(name)) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(textures().load(std::string(name)));
    if (frame) frame->name = name;
    return frame;
}

void FrameCache::prefetch(const std::string& name) const {
    if (!find(name)) textures().prefetch(name);
}

FrameCache& frames() {
    static auto* instance = new FrameCache();
    return *instance;
}

}  // namespace engine
