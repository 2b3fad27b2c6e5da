/*
 * Keeps pictures as GL textures and caches them by full path. Pixels arrive at construction, from
 * a background decode through fill(), or in getHandle() at the first draw; all of these end in
 * upload(), which needs a renderer. A loader thread can also store the pixels itself with
 * putOnCardAside(), and upload() then only takes over the finished GL texture.
 */
#include "engine/render/Texture.h"

#include <utility>

#include <GLES2/gl2.h>

#include "engine/base/Background.h"
#include "engine/io/Files.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LoaderContext.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A byte of coverage a is the premultiplied white (a, a, a, a) of a colour picture.
std::vector<std::uint8_t> asLuminanceAlpha(const std::vector<std::uint8_t>& coverage) {
    std::vector<std::uint8_t> pairs(coverage.size() * 2);
    for (std::size_t at = 0; at < coverage.size(); ++at) pairs[2 * at] = pairs[2 * at + 1] = coverage[at];
    return pairs;
}

// A new texture, bound.
GLuint newTexture() {
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    // GL's default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete. Clamping is likewise required in ES 2 for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return handle;
}

// How a colour picture's pixels lie, for GL; and the alignment of their rows, which are two bytes a pixel in 565.
std::pair<GLenum, GLenum> pixelLayout(const Image& image) {
    // A 565 row of 3 pixels has 6 bytes, where an alignment of 4 would make GL step 8. RGBA rows
    // are multiples of four and fit either setting.
    glPixelStorei(GL_UNPACK_ALIGNMENT, image.packed565 ? 2 : 4);
    return image.packed565 ? std::pair{GL_RGB, GL_UNSIGNED_SHORT_5_6_5} : std::pair{GL_RGBA, GL_UNSIGNED_BYTE};
}

// Into the bound texture.
void store(const Image& image, Texture::Format format) {
    if (format == Texture::Format::Coverage) {
        // Two bytes on the card, so that every program reads it as it reads a colour picture.
        const std::vector<std::uint8_t> pairs = asLuminanceAlpha(image.pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, image.width, image.height, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, pairs.empty() ? nullptr : pairs.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return;
    }
    const auto [layout, type] = pixelLayout(image);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout), image.width, image.height, 0, layout, type,
                 image.pixels.empty() ? nullptr : image.pixels.data());
}

// A large picture goes up in bands. The driver holds one lock for every texture while it copies pixels in, so the main
// thread's own small uploads meanwhile wait for a band rather than the whole picture.
void storeInBands(const Image& image) {
    constexpr int kBandBytes = 512 << 10;
    const int bytesAPixel = image.packed565 ? 2 : 4;
    // An RGBA picture 2048 wide has 8192 bytes a row, so a band holds 64 rows; in 565 it holds
    // 128. The inner max() avoids dividing by zero, the outer one keeps the loop moving when a
    // single row exceeds a band.
    const int rowsABand = std::max(1, kBandBytes / (bytesAPixel * std::max(image.width, 1)));
    if (image.height <= rowsABand || image.pixels.empty()) return store(image, Texture::Format::Color);
    const auto [layout, type] = pixelLayout(image);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout), image.width, image.height, 0, layout, type, nullptr);
    for (int row = 0; row < image.height; row += rowsABand) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, image.width, std::min(rowsABand, image.height - row), layout, type,
                        image.pixels.data() + static_cast<std::ptrdiff_t>(bytesAPixel) * row * image.width);
    }
}

}  // namespace

CardCopy::~CardCopy() {
    // A GL texture that no upload() took over is deleted here, through the loader context, so this
    // thread needs no context of its own.
    if (const GLuint handle = take()) withLoaderContext([handle] { glDeleteTextures(1, &handle); });
}

bool putOnCardAside(Image& image, bool evenIfBusy) {
    GLuint handle = 0;
    (evenIfBusy ? withLoaderContext : withIdleLoaderContext)([&] {
        // Clears out older errors, so that the check after the upload speaks for this upload
        // alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        handle = newTexture();
        storeInBands(image);
        if (glGetError() == GL_NO_ERROR) return;
        // On failure the pixels are still in the image, so the caller can go on with them.
        glDeleteTextures(1, &handle);
        handle = 0;
    });
    if (!handle) return false;
    image.onCard = std::make_shared<CardCopy>(handle);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<std::uint8_t>().swap(image.pixels);
    return true;
}

Texture::Texture(const Image& image, Format format) : m_size(image.width, image.height), m_format(format) {
    upload(image);
}

Texture::Texture(Size size, std::string path) : m_size(size), m_waitingFor(std::move(path)) {}

// The path is cleared before the result is known, so a picture that fails to load is tried once
// and the handle stays 0 from then on.
unsigned Texture::getHandle() const {
    if (isWaiting()) {
        // Drawn before anything decoded it: it is needed now.
        const std::optional<Image> image = loadImage(std::exchange(m_waitingFor, {}));
        if (image) upload(*image);
    }
    return m_handle;
}

// Only a texture that is still waiting takes the image. If a draw has decoded it in the meantime,
// the late result is ignored.
void Texture::fill(const Image& image) {
    if (!std::exchange(m_waitingFor, {}).empty()) upload(image);
}

void Texture::replace(const Image& image) {
    m_size = Size(image.width, image.height);
    if (m_handle) upload(image);
}

void Texture::upload(const Image& image) const {
    if (!Renderer::current()) return;
    // A loader thread may have put the pixels on the card already.
    if (const unsigned made = image.onCard ? image.onCard->take() : 0) {
        // The handle changes here, so it has to be asked for at each use rather than kept. The
        // other way below stores into the existing GL texture and keeps its handle.
        if (m_handle) glDeleteTextures(1, &m_handle);
        m_handle = made;
        return;
    }
    if (m_handle) {
        glBindTexture(GL_TEXTURE_2D, m_handle);
    } else {
        m_handle = newTexture();
    }
    store(image, m_format);
}

Texture::~Texture() {
    if (m_handle && Renderer::current()) glDeleteTextures(1, &m_handle);
}

void Texture::update(int x, int y, const Image& piece) {
    if (!m_handle) return;
    glBindTexture(GL_TEXTURE_2D, m_handle);
    // The piece has to come in the layout the texture was stored with, which for coverage means
    // two bytes a pixel.
    if (m_format == Format::Coverage) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, piece.width, piece.height, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                        asLuminanceAlpha(piece.pixels).data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, piece.width, piece.height, GL_RGBA, GL_UNSIGNED_BYTE, piece.pixels.data());
}

Texture* TextureCache::find(const std::string& path) const {
    const auto found = m_textures.find(files::fullPath(path));
    return found == m_textures.end() ? nullptr : found->second.get();
}

Texture* TextureCache::load(const std::string& path) {
    // The texture found may still be waiting for its pixels. A failed load is not remembered, so
    // the next call tries the file again.
    if (Texture* loaded = find(path)) return loaded;
    const auto image = loadImage(path);
    return image ? (m_textures[files::fullPath(path)] = construct<Texture>(*image)).get() : nullptr;
}

Texture* TextureCache::loadWhenDrawn(const std::string& path) {
    if (Texture* loaded = find(path)) return loaded;
    // With no renderer there will be no first draw to wait for.
    if (!Renderer::current()) return load(path);
    const std::optional<Size> size = readImageSize(path);
    return size ? (m_textures[files::fullPath(path)] = construct<Texture>(*size, path)).get() : nullptr;
}

void TextureCache::prefetch(const std::string& path) const {
    // Undrawn, a picture is only its size, which needs no thread.
    if (Renderer::current() && !find(path) && files::exists(path)) prefetchImage(path);
}

void TextureCache::loadAsync(const std::string& path, std::function<void(Texture*)> done) {
    const auto image = std::make_shared<std::optional<Image>>();
    const Texture* known = find(path);
    // Whether decoding is needed is settled here, before the work starts. The decode function uses
    // only its own copies and leaves the cache's map alone.
    const auto decode = [path, image, needed = !known || known->isWaiting()] {
        if (needed) *image = loadImage(path);
    };
    runInBackground(decode, [this, path, image, done = std::move(done)] {
        // Looked up again, since the texture may have been loaded or removed during the decode. A
        // waiting one is filled, a missing one is created, and one that has its pixels is left as
        // it is. After a failed decode, done gets whatever the cache holds, which may be null.
        Texture* known = find(path);
        if (*image && known) known->fill(**image);
        if (*image && !known) m_textures[files::fullPath(path)] = construct<Texture>(**image);
        if (done) done(find(path));
    });
}

void TextureCache::remove(const std::string& path) {
    // Frames that refer to the texture keep it alive; a later load() of the path makes a second
    // one.
    m_textures.erase(files::fullPath(path));
}

TextureCache& textures() {
    static auto* instance = new TextureCache();
    return *instance;
}

}  // namespace engine
