/*
 * Turns animation files into shared, unchanging data and keeps it under the file's base name. The
 * work has two halves: ArmatureFiles::read() fetches the document and its pictures without
 * touching the library, and build() then makes textures, frames, bones and movements from them.
 * load() runs both in one go, while loadAsync() runs the first in the background and the second in
 * the callback. Data enters the map once it is complete; a failure in either half leaves the map
 * as it was.
 */
#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureData.h"
#include "engine/base/Background.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// One picture that frames are cut from, decoded or, when it is still being prefetched for a window or is left for
// later, only its size: its first drawing waits for it, or decodes it.
struct SheetFile {
    std::string path;
    // Either this or `size` gets filled; when both are empty the file could not be read.
    std::optional<Image> pixels;
    std::optional<Size> size;

    explicit SheetFile(std::string file, bool later = false) : path(std::move(file)) {
        // Decoding is put off only with a current renderer; without one even a `later` sheet is
        // decoded here.
        if (Renderer::current() && (later || isPrefetched(path))) {
            size = readImageSize(path);
        } else {
            pixels = loadImage(path);
        }
    }
    bool isReadable() const { return pixels || size; }
    // Call it only when isReadable(), since without pixels it takes the size for granted.
    Texture* makeTexture() const { return pixels ? construct<Texture>(*pixels) : construct<Texture>(*size, path); }
};

// The slow half of loading, which may run on any thread.
struct ArmatureFiles {
    std::optional<rapidjson::Document> document;
    // The animation's sheet first, then any that a frame names for itself (an opaque backdrop at 16 bits a pixel, or a
    // part that is hidden at rest, left for when it is first shown).
    std::vector<SheetFile> sheets;

    void read(const std::string& path) {
        document = loadJson(path);
        if (!document) {
            files::reportUnreadable(path);
            return logLine("cannot load animation " + path);
        }
        const Json json(*document);
        const auto sheetAt = [&path](std::string_view name) {
            return std::filesystem::path(path).replace_filename(name).string();
        };
        // Must be the first entry, because build() gives the first sheet the empty name that
        // frames without a texture look up. For "anim/hero.json" and "hero.png" the path is
        // "anim/hero.png".
        sheets.emplace_back(sheetAt(json["texture"].text()));
        for (const auto& [name, frame] : json["frames"].members()) {
            const std::string own = frame["texture"].text();
            // A sheet is added once however many frames name it, so its `later` flag comes from
            // the first frame that does.
            if (!own.empty() && std::ranges::find(sheets, sheetAt(own), &SheetFile::path) == sheets.end())
                sheets.emplace_back(sheetAt(own), frame["later"].flag());
        }
    }

    // all_of is true for an empty list, hence the first test. A single unreadable sheet fails the
    // whole animation.
    bool hasSheets() const { return !sheets.empty() && std::ranges::all_of(sheets, &SheetFile::isReadable); }
};

// The sheets' textures by the names that the animation gives them.
using Sheets = std::map<std::string, Texture*, std::less<>>;

// "anim/hero.json" becomes "hero", so files with the same base name in different folders share one
// entry.
std::string dataName(const std::string& path) {
    return std::filesystem::path(path).stem();
}

// Null when the frame has no rect or names an unknown sheet, which makes readBones() reject the
// file.
SpriteFrame* readFrame(const Json& json, const Sheets& sheets) {
    const auto sheet = sheets.find(json["texture"].text());
    if (!json["rect"] || sheet == sheets.end()) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(sheet->second, json["rect"].rect());
    if (json["size"]) frame->size = json["size"].size();
    frame->offset = json["offset"].point();
    return frame;
}

bool readBones(const Json& json, const Sheets& sheets, std::vector<ArmatureData::BoneData>& bones) {
    for (const Json& entry : json["bones"].elements()) {
        // Searches just the bones read so far, which ensures that a parent's index is lower than
        // its child's; Armature::applyPose() relies on it. A name not found yet fails the file,
        // while an empty one makes a root with -1.
        const auto parent = std::ranges::find(bones, entry["parent"].text(), &ArmatureData::BoneData::name);
        if (parent == bones.end() && !entry["parent"].text().empty()) return false;
        ArmatureData::BoneData bone{
            .name = entry["name"].text(),
            .parent = parent == bones.end() ? -1 : static_cast<int>(parent - bones.begin()),
            .zOrder = entry["z"].integer(),
            .blend = entry["blend"].text() == "add" ? Blend::Add : Blend::Normal,
            .rest = {entry["pos"].point(), entry["rotation"].number(), entry["scale"].point({1, 1}),
                     entry["opacity"].number(1), entry["display"].integer()},
        };
        for (const Json& display : entry["displays"].elements()) {
            SpriteFrame* frame = readFrame(json["frames"][display["frame"].text()], sheets);
            if (!frame) return false;
            const float scale = display["scale"].number(1);
            if (scale <= 0) return false;
            // Without a pivot the middle of the picture as shown is used: a 40 by 20 frame at
            // scale 2 gives (40, 20).
            bone.displays.push_back({frame, display["pivot"].point(frame->size.center() * scale), scale});
        }
        bones.push_back(std::move(bone));
    }
    return !bones.empty();
}

std::shared_ptr<const ArmatureData> build(const std::string& path, const ArmatureFiles& files) {
    // Also guards the next line: read() adds sheets only after the document has loaded, so having
    // sheets means having a document.
    if (!files.hasSheets()) return nullptr;
    const Json json(*files.document);
    // A frame that names no sheet of its own is cut from the animation's.
    Sheets sheets;
    for (const SheetFile& sheet : files.sheets) {
        Texture* texture = sheet.makeTexture();
        if (sheets.empty()) sheets.emplace("", texture);
        // The key is the bare file name, "hero.png" for "anim/hero.png". The first sheet is thus
        // found under two names, this and the empty one.
        sheets.try_emplace(std::filesystem::path(sheet.path).filename().string(), texture);
    }
    auto data = std::make_shared<ArmatureData>();
    data->name = dataName(path);
    if (!readBones(json, sheets, data->bones)) {
        logLine("malformed animation " + path);
        return nullptr;
    }
    if (json["bounds"]) data->bounds = json["bounds"].rect();
    for (const auto& [name, movement] : json["movements"].members()) data->movements.emplace(name, Clip(movement));
    return data;
}

}  // namespace

bool ArmatureLibrary::load(const std::string& path) {
    if (has(dataName(path))) return true;
    // Counts attempts, including those that fail; data already present is not counted.
    ++m_loadsAtOnce;
    ArmatureFiles files;
    files.read(path);
    const auto data = build(path, files);
    if (data) m_data[data->name] = data;
    return data != nullptr;
}

void ArmatureLibrary::loadAsync(const std::string& path, std::function<void()> done) {
    const auto files = std::make_shared<ArmatureFiles>();
    // `needed` is worked out now, on the caller's side, so the background half never looks into
    // m_data. When it is false, `files` stays empty, build() gives null, and `done` is called all
    // the same.
    const auto read = [path, files, needed = !has(dataName(path))] {
        if (needed) files->read(path);
    };
    runInBackground(read, [this, path, files, done = std::move(done)] {
        // try_emplace keeps an entry that another load of the same name stored in the meantime.
        if (const auto data = build(path, *files)) m_data.try_emplace(data->name, data);
        if (done) done();
    });
}

// Does not cancel a loadAsync() that is reading the file; that one still stores its entry when it
// ends.
void ArmatureLibrary::remove(const std::string& path) {
    m_data.erase(dataName(path));
}

std::shared_ptr<const ArmatureData> ArmatureLibrary::find(std::string_view name) const {
    const auto found = m_data.find(name);
    return found == m_data.end() ? nullptr : found->second;
}

ArmatureLibrary& armatures() {
    // Never deleted, so the `this` that loadAsync() captures stays valid for this instance.
    static auto* instance = new ArmatureLibrary();
    return *instance;
}

}  // namespace engine
