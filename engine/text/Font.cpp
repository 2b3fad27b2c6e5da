#include "engine/text/Font.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_MODULE_H
#include FT_STROKER_H

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Value.h"

namespace engine {

class Face {
public:
    FT_Face handle = nullptr;
    std::unordered_map<std::uint64_t, GlyphPicture> pictures;
};

namespace {

constexpr char kFontFolder[] = "fonts/";
constexpr float kFixedPoint = 64;  // FreeType's unit of length is 1/64 pixel
constexpr int kPageSide = 1024;
constexpr int kFirstPageHeight = 128;  // the title's few words fit
constexpr float kLargestSize = 240;
// Glyphs are drawn twice as wide as they are shown, so they stay sharp between pixels and keep their true spacing.
constexpr int kOversampling = 2;

std::size_t picturesMade = 0;

// The formats of the game's faces (OpenType with TrueType or CFF outlines, and collections of them), the hinting and
// the renderer their glyphs are drawn with. FreeType's default set starts every other format's driver as well, which
// brings their code into memory at the start though no face here needs it; left out, it is not even linked. The names
// are FreeType's own for its modules, which its archive holds.
extern "C" {
extern const FT_Module_Class sfnt_module_class, tt_driver_class, cff_driver_class, psaux_module_class,
    pshinter_module_class, psnames_module_class, autofit_module_class, ft_smooth_renderer_class;
}
const FT_Module_Class* const kModules[] = {&psnames_module_class, &psaux_module_class,      &pshinter_module_class,
                                           &sfnt_module_class,    &tt_driver_class,         &cff_driver_class,
                                           &autofit_module_class, &ft_smooth_renderer_class};

FT_Library openFreeType() {
    static FT_MemoryRec_ memory{
        nullptr, [](FT_Memory, long size) { return std::malloc(static_cast<std::size_t>(size)); },
        [](FT_Memory, void* block) { std::free(block); },
        [](FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<std::size_t>(size)); }};
    FT_Library library = nullptr;
    if (FT_New_Library(&memory, &library)) return nullptr;
    for (const FT_Module_Class* module : kModules) FT_Add_Module(library, module);
    return library;
}

// Pages of glyph pictures, filled shelf by shelf. A page starts low and doubles its height when it is full, up to a
// square; what is drawn from it holds its place in pixels, which growing keeps. Until it is square the page's pixels
// are also kept here, to be handed on when it grows.
class GlyphAtlas {
public:
    // Places `image`, of coverage, and says where.
    std::pair<Texture*, Vec2> add(const Image& image) {
        if (m_x + image.width > kPageSide) {
            m_x = 0;
            m_y += std::exchange(m_shelfHeight, 0);
        }
        if (m_pages.empty() || m_y + image.height > kPageSide) {
            m_height = m_pages.empty() ? kFirstPageHeight : kPageSide;
            m_growing = Image{kPageSide, m_height};
            if (m_height < kPageSide) m_growing.pixels.resize(static_cast<std::size_t>(kPageSide) * m_height);
            m_pages.emplace_back(construct<Texture>(Image{kPageSide, m_height}, Texture::Format::Coverage));
            m_x = m_y = m_shelfHeight = 0;
        }
        while (m_y + image.height > m_height) grow();
        const Vec2 place{m_x, m_y};
        m_pages.back()->update(m_x, m_y, image);
        if (!m_growing.pixels.empty()) {
            for (int row = 0; row < image.height; ++row) {
                std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * image.width, image.width,
                            m_growing.pixels.begin() + static_cast<std::ptrdiff_t>(m_y + row) * kPageSide + m_x);
            }
        }
        m_x += image.width;
        m_shelfHeight = std::max(m_shelfHeight, image.height);
        return {m_pages.back(), place};
    }

private:
    void grow() {
        m_height = std::min(m_height * 2, kPageSide);
        m_growing.height = m_height;
        m_growing.pixels.resize(static_cast<std::size_t>(kPageSide) * m_height);
        m_pages.back()->replace(m_growing);
        if (m_height == kPageSide) m_growing = Image{};
    }

    RefVector<Texture> m_pages;
    Image m_growing;  // the last page's pixels, while it may still grow
    int m_height = 0;
    int m_x = 0, m_y = 0, m_shelfHeight = 0;
};

class FontLibrary {
public:
    FontLibrary() : m_list(loadPropertyList(std::string(kFontFolder) + "fonts.plist")) {
        m_freeType = openFreeType();
        FT_Stroker_New(m_freeType, &m_stroker);
    }

    // Faces of a script that the main faces lack come before the fallback in its language.
    void setLanguage(const std::string& language) {
        if (language == m_language) return;
        m_language = language;
        m_glyphs.clear();
    }

    Glyph find(const std::string& font, char32_t character) {
        const auto [entry, isNew] = m_glyphs[font].try_emplace(character);
        if (isNew) entry->second = search(font, character);
        return entry->second;
    }

    GlyphPicture rasterise(const Glyph& glyph, FT_F26Dot6 size, FT_F26Dot6 outline) {
        FT_Face face = glyph.face->handle;
        FT_Glyph shape = nullptr;
        if (FT_Set_Char_Size(face, 0, size, 0, 0) ||
            FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) ||
            FT_Get_Glyph(face->glyph, &shape)) {
            return {};
        }
        if (outline > 0) {
            FT_Stroker_Set(m_stroker, outline, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&shape, m_stroker, true);
        }
        constexpr FT_Fixed kOne = 0x10000;
        FT_Matrix widen{kOversampling * kOne, 0, 0, kOne};
        FT_Glyph_Transform(shape, &widen, nullptr);
        const bool drawn = FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
        const GlyphPicture picture = drawn ? store(*reinterpret_cast<FT_BitmapGlyph>(shape)) : GlyphPicture{};
        FT_Done_Glyph(shape);
        return picture;
    }

private:
    Face* face(const std::string& file) {
        const auto [entry, isNew] = m_faces.try_emplace(file);
        if (isNew && FT_New_Face(m_freeType, files::fullPath(kFontFolder + file).c_str(), 0, &entry->second.handle)) {
            logLine("cannot load font " + file);
            files::reportUnreadable(kFontFolder + file);
        }
        return entry->second.handle && entry->second.handle->units_per_EM ? &entry->second : nullptr;
    }

    Glyph search(const std::string& font, char32_t character) {
        const Value& aliases = m_list["aliases"];
        const std::string name = std::filesystem::path(font).filename();
        std::vector<std::string> chain{aliases[aliases.has(name) ? name : "default"].text};
        // Digits come from the script's own face first: its figures stand as tall as its letters, on their line.
        const bool digit = character >= U'0' && character <= U'9';
        for (const Value& partner : m_list["partners"][m_language][chain.front()].list) {
            chain.insert(digit ? chain.end() - 1 : chain.end(), partner.text);
        }
        for (const Value& fallback : m_list["fallback"].list) chain.push_back(fallback.text);

        Glyph glyph{nullptr, 0, 0.5f};
        for (const std::string& file : chain) {
            Face* candidate = face(file);
            if (!candidate) continue;
            glyph = {candidate, FT_Get_Char_Index(candidate->handle, character)};
            FT_Fixed advance = 0;
            FT_Get_Advance(candidate->handle, glyph.index, FT_LOAD_NO_SCALE, &advance);
            glyph.advance = static_cast<float>(advance) / candidate->handle->units_per_EM;
            if (glyph.index != 0) break;
        }
        return glyph;
    }

    // A clear border keeps the neighbours in the atlas from bleeding in; half of it is drawn, to keep the edges soft.
    GlyphPicture store(const FT_BitmapGlyphRec& glyph) {
        constexpr int kBorder = 2;
        const int width = static_cast<int>(glyph.bitmap.width), height = static_cast<int>(glyph.bitmap.rows);
        Image image{width + 2 * kBorder, height + 2 * kBorder};
        if (width == 0 || height == 0 || image.width > kPageSide || image.height > kPageSide) return {};
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < height; ++y) {
            std::copy_n(glyph.bitmap.buffer + static_cast<std::ptrdiff_t>(y) * glyph.bitmap.pitch, width,
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(y + kBorder) * image.width + kBorder);
        }
        const auto [texture, place] = m_atlas.add(image);
        const Rect source{place.x + 1, place.y + 1, width + 2, height + 2};
        return {texture,
                source,
                {static_cast<float>(glyph.left - 1) / kOversampling, glyph.top - height - 1,
                 source.size.width / kOversampling, source.size.height}};
    }

    Value m_list;
    FT_Library m_freeType = nullptr;
    FT_Stroker m_stroker = nullptr;
    std::map<std::string, Face> m_faces;
    std::unordered_map<std::string, std::unordered_map<char32_t, Glyph>> m_glyphs;
    GlyphAtlas m_atlas;
    std::string m_language;
};

FontLibrary& library() {
    static auto* instance = new FontLibrary();
    return *instance;
}

}  // namespace

void setFontLanguage(const std::string& language) {
    library().setLanguage(language);
}

Glyph findGlyph(const std::string& font, char32_t character) {
    return library().find(font, character);
}

const GlyphPicture& glyphPicture(const Glyph& glyph, float size, float outline) {
    static const GlyphPicture kBlank;
    if (!glyph.face) return kBlank;
    const auto toFixed = [](float pixels) {
        return static_cast<std::uint16_t>(std::clamp(pixels, 0.0f, kLargestSize) * kFixedPoint);
    };
    const std::uint64_t key = std::uint64_t{glyph.index} << 32 | std::uint64_t{toFixed(size)} << 16 | toFixed(outline);
    const auto [entry, isNew] = glyph.face->pictures.try_emplace(key);
    if (isNew) {
        entry->second = library().rasterise(glyph, toFixed(size), toFixed(outline));
        ++picturesMade;
    }
    return entry->second;
}

std::size_t glyphPicturesMade() {
    return picturesMade;
}

}  // namespace engine
