#include "engine/render/ImageFile.h"

#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>

#include <SDL_image.h>
#include <malloc.h>
#include <png.h>

#include "engine/base/LateLibrary.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kLargestSide = 8192;

// What is left of the file to read.
void readPngBytes(png_structp png, png_bytep into, png_size_t count) {
    auto* left = static_cast<std::string_view*>(png_get_io_ptr(png));
    if (count > left->size()) png_error(png, "the file ends early");
    std::copy_n(left->data(), count, into);
    left->remove_prefix(count);
}

// An RGB file without transparency whose sBIT chunk says that only 5, 6 and 5 bits of its channels mean anything: the
// content build dithers such a picture down to those bits, so packing it into 16 bits loses nothing.
bool holds565(png_structp png, png_infop info) {
    png_color_8p significant = nullptr;
    return png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8 &&
           !png_get_valid(png, info, PNG_INFO_tRNS) && png_get_sBIT(png, info, &significant) && significant &&
           significant->red == 5 && significant->green == 6 && significant->blue == 5;
}

// Rows of 8-bit RGB, packed in place into 16-bit 565 in the machine's own order, as GL reads them.
void packRowsTo565(Image& image) {
    std::uint8_t* into = image.pixels.data();
    for (const std::uint8_t *from = image.pixels.data(), *end = from + image.pixels.size(); from != end; from += 3) {
        const auto pixel = static_cast<std::uint16_t>((from[0] >> 3) << 11 | (from[1] >> 2) << 5 | from[2] >> 3);
        std::memcpy(into, &pixel, sizeof pixel);
        into += sizeof pixel;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 2);
    image.pixels.shrink_to_fit();
    image.packed565 = true;
}

// The pixels, once the file has told how wide a row is. Apart from readPng, whose long jumps its locals would not
// survive.
[[gnu::noinline]] void pointRowsInto(Image& image, std::size_t rowBytes, std::vector<png_bytep>& rows) {
    image.pixels.resize(rowBytes * image.height);
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = image.pixels.data() + row * rowBytes;
}

// Every kind of PNG comes out as 8-bit RGBA: a palette, a transparent colour and fewer bits are expanded, sixteen bits
// cut to eight, grey made colour and a missing alpha made opaque; but for an opaque picture of 565 (above), which is
// read as RGB and packed. The library reports a broken file by a long jump back to the setjmp, so everything this
// function owns is made before it and changed only by the library after it.
bool readPng(std::string_view bytes, Image& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &bytes, readPngBytes);
    png_read_info(png, info);
    if (static_cast<int>(png_get_image_width(png, info)) != image.width ||
        static_cast<int>(png_get_image_height(png, info)) != image.height)
        png_error(png, "the header does not match");
    const bool packed = holds565(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (packed ? 3 : 4);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!packed) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "it is not RGBA after all");
    pointRowsInto(image, rowBytes, rows);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (packed) packRowsTo565(image);
    return true;
}

struct Decoders {
    decltype(&::IMG_Load_RW) loadRW = nullptr;
    decltype(&::IMG_SavePNG) savePNG = nullptr;
};

// PNG, which is every picture the game ships, is read by the PNG library linked in for the fonts, straight into the
// picture's own pixels. These decoders and their tree are opened only for a JPEG or to write a PNG; null when the
// library is missing, which leaves JPEGs unreadable and PNGs unwritable.
const Decoders* decoders() {
    static const Decoders* const instance = []() -> const Decoders* {
        LateLibrary library("libSDL2_image-2.0.so.0");
        auto table = std::make_unique<Decoders>();
        decltype(&::IMG_Init) init = nullptr;
        library.find(init, "IMG_Init");
        library.find(table->loadRW, "IMG_Load_RW");
        library.find(table->savePNG, "IMG_SavePNG");
        if (!library.usable()) return nullptr;
        init(IMG_INIT_PNG | IMG_INIT_JPG);
        return table.release();
    }();
    return instance;
}

void premultiply(Image& image) {
    for (std::uint8_t *pixel = image.pixels.data(), *end = pixel + image.pixels.size(); pixel != end; pixel += 4) {
        if (pixel[3] == 255) continue;
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
    }
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr own(SDL_Surface* surface) {
    return {surface, &SDL_FreeSurface};
}

bool isSane(const Image& image) {
    return image.width > 0 && image.height > 0 && image.width <= kLargestSide && image.height <= kLargestSide;
}

bool isPng(std::string_view bytes) {
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

std::optional<Image> readPngSize(std::string_view bytes) {
    constexpr std::size_t kWidthAt = 16, kHeightAt = 20;
    constexpr std::string_view kTrailer = "IEND\xae\x42\x60\x82";
    if (bytes.size() < kHeightAt + 4 || !bytes.ends_with(kTrailer)) return std::nullopt;
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (const char byte : bytes.substr(at, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
        return static_cast<int>(value);
    };
    return Image{number(kWidthAt), number(kHeightAt)};
}

std::optional<Image> decode(const std::string& bytes, bool withPixels) {
    if (isPng(bytes)) {
        std::optional<Image> image = readPngSize(bytes);
        if (!image || !isSane(*image)) return std::nullopt;
        if (!withPixels) return image;
        if (!readPng(bytes, *image)) return std::nullopt;
        if (!image->packed565) premultiply(*image);
        return image;
    }
    if (!bytes.starts_with("\xff\xd8")) return std::nullopt;
    const Decoders* const library = decoders();
    if (!library) return std::nullopt;
    SurfacePtr surface = own(library->loadRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface = own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    if (!surface) return std::nullopt;

    Image image{surface->w, surface->h};
    if (!isSane(image)) return std::nullopt;
    const auto* first = static_cast<const std::uint8_t*>(surface->pixels);
    image.pixels.assign(first, first + std::ptrdiff_t{surface->pitch} * surface->h);
    premultiply(image);
    return image;
}

// As much of a file as a PNG's size needs: its signature and header, and its last bytes, which tell that it is whole.
// A file too short to have both is read whole.
std::optional<std::string> readEnds(const std::string& path) {
    constexpr std::streamoff kHead = 24, kTail = 8;
    std::ifstream file(files::fullPath(path), std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    if (size < kHead + kTail) return files::read(path);
    std::string ends(kHead + kTail, '\0');
    if (!file.seekg(0).read(ends.data(), kHead) || !file.seekg(size - kTail).read(ends.data() + kHead, kTail))
        return std::nullopt;
    return ends;
}

std::optional<Image> decodeFile(const std::string& path, bool withPixels) {
    if (!withPixels) {
        const auto ends = readEnds(path);
        if (ends && isPng(*ends)) return decode(*ends, false);
    }
    const auto bytes = files::read(path);
    return bytes ? decode(*bytes, withPixels) : std::nullopt;
}

// A picture decoded ahead frees its file's bytes and the decoder's surface on a thread that lives for this picture
// alone; the allocator would keep them in that thread's pool, where nothing reuses them, so they go back at once. There
// it also goes on the card where a loader's context is free: a small picture is not worth waiting for a large one's
// upload.
std::optional<Image> decodeAhead(const std::string& fullPath) {
    std::optional<Image> image = decodeFile(fullPath, true);
    if (image) putOnCardAside(*image, false);
    malloc_trim(0);
    return image;
}

std::mutex g_prefetchMutex;
std::map<std::string, std::future<std::optional<Image>>> g_prefetched;  // by full path

auto takePrefetched(const std::string& path) {
    const std::lock_guard lock(g_prefetchMutex);
    return g_prefetched.extract(files::fullPath(path));
}

}  // namespace

void prefetchImage(const std::string& path) {
    const std::string fullPath = files::fullPath(path);
    const std::lock_guard lock(g_prefetchMutex);
    if (!fullPath.empty()) g_prefetched[fullPath] = std::async(std::launch::async, decodeAhead, fullPath);
}

void putPrefetchedOnCard() {
    const std::lock_guard lock(g_prefetchMutex);
    for (auto& [path, pending] : g_prefetched) {
        pending = std::async(std::launch::async, [decoding = std::move(pending)]() mutable {
            std::optional<Image> image = decoding.get();
            if (image && !image->onCard && putOnCardAside(*image, true)) malloc_trim(0);
            return image;
        });
    }
}

bool isPrefetched(const std::string& path) {
    const std::lock_guard lock(g_prefetchMutex);
    return g_prefetched.contains(files::fullPath(path));
}

std::optional<Image> loadImage(const std::string& path) {
    const auto prefetched = takePrefetched(path);
    std::optional<Image> image =
        prefetched ? prefetched.mapped().get() : decodeFile(path, Renderer::current() != nullptr);
    if (!image) {
        logLine("cannot load picture " + path);
        files::reportUnreadable(path);
    }
    return image;
}

std::optional<Size> readImageSize(const std::string& path) {
    const std::optional<Image> header = decodeFile(path, false);
    if (!header) {
        logLine("cannot load picture " + path);
        files::reportUnreadable(path);
    }
    return header ? std::optional<Size>(std::in_place, header->width, header->height) : std::nullopt;
}

bool savePng(const Image& image, const std::string& path) {
    const SurfacePtr surface =
        own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                               image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    return surface && decoders() && decoders()->savePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace engine
