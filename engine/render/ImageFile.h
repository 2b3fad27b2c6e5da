#pragma once

#include <optional>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Decodes a PNG or JPEG file; nothing, and a log line, when it is missing or malformed. Safe on any thread.
// An undrawn run has no use for pixels, and reads only a PNG's size.
std::optional<Image> loadImage(const std::string& path);

// A picture's size, for a PNG without decoding it.
std::optional<Size> readImageSize(const std::string& path);

// Starts decoding a picture on a thread of its own, for the next loadImage() of that file to pick up. It needs no GL
// context yet, so a host can have the first screen's pictures decoded while its window opens.
// Where a window opens while they are decoded, they are also put on the card beside the main thread's work.
void prefetchImage(const std::string& path);

// Whether a prefetch of it waits to be taken.
bool isPrefetched(const std::string& path);

// For the window to call once the loader's context is there: the pictures prefetched before it go on the card as soon
// as they are decoded.
void putPrefetchedOnCard();

bool savePng(const Image& image, const std::string& path);

}  // namespace engine
