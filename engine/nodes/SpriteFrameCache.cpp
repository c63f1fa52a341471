/*
 * Turns sheet .plist files into named sprite frames and hands them out by name. A load parses the
 * plist, finds the one texture for the sheet, then reads each entry into plain fields and builds a
 * frame that shares that texture. Frames from all sheets live in one map, so a later frame
 * replaces an earlier one of the same name. Two side indexes record the loaded sheets and the
 * names each brought in; they drive the early return on a repeated load and the removal of a
 * single sheet.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/PlistReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Shutdown.h"

namespace eng {

using nlohmann::json;

namespace {

// Keeps the trailing slash so a file name can be appended directly: ui/menu.plist gives ui/, and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct FrameFields {
    Rect rect;
    Vec2 offset;
    Size source;
    bool rotated = false;
};

// Formats 0-2 say frame/offset/rotated/sourceSize; format 3 says textureRect/
// spriteOffset/textureRotated/spriteSourceSize. Format 0 lists plain numbers.
FrameFields readFrame(const json& d, int format) {
    FrameFields f;
    if (format == 0) {
        f.rect = {PlistReader::getFloat(d, "x"), PlistReader::getFloat(d, "y"),
                  PlistReader::getFloat(d, "width"), PlistReader::getFloat(d, "height")};
        f.offset = {PlistReader::getFloat(d, "offsetX"), PlistReader::getFloat(d, "offsetY")};
        f.source = {PlistReader::getFloat(d, "originalWidth"), PlistReader::getFloat(d, "originalHeight")};
    } else if (format == 3) {
        f.rect = PlistReader::toRect(PlistReader::getString(d, "textureRect"));
        f.offset = PlistReader::toVec2(PlistReader::getString(d, "spriteOffset"));
        f.source = PlistReader::toSize(PlistReader::getString(d, "spriteSourceSize"));
        f.rotated = PlistReader::getBool(d, "textureRotated");
    } else {
        f.rect = PlistReader::toRect(PlistReader::getString(d, "frame"));
        f.offset = PlistReader::toVec2(PlistReader::getString(d, "offset"));
        f.source = PlistReader::toSize(PlistReader::getString(d, "sourceSize"));
        f.rotated = PlistReader::getBool(d, "rotated");
    }
    // A size of -64 becomes 64. A zero width or height passes through, because SpriteFrame::create
    // then falls back to the rectangle's size.
    f.source.width = std::abs(f.source.width);
    f.source.height = std::abs(f.source.height);
    return f;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // The comma runs shutdownEngineAtExit() once, before the cache is created. The static is a
    // bare pointer, so no destructor runs for the cache at exit.
    static SpriteFrameCache* cache = (shutdownEngineAtExit(), new SpriteFrameCache());
    return cache;
}

std::string SpriteFrameCache::textureFor(const std::string& plist, const std::string& explicitFile,
                                         const std::string& meta) const {
    // An explicit name is used as given, while a metadata name is taken from the plist's folder:
    // ui/a.plist with b.png gives ui/b.png, and with neither the result is ui/a.png.
    if (!explicitFile.empty()) return explicitFile;
    if (!meta.empty()) return folderOf(plist) + meta;
    size_t dot = plist.find_last_of('.');
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // A repeated load returns here even when it names a different texture; the sheet must be
    // removed first for the new name to count.
    if (loadedSheets_.count(plist)) return true;
    json root = PlistReader::parseFile(plist);
    if (!root.is_object() || !root.contains("frames") || !root["frames"].is_object()) {
        if (!root.is_null()) log("sprite frames: %s has no frames dictionary", plist.c_str());
        return false;
    }
    const json& meta = root.contains("metadata") ? root["metadata"] : json::object();
    int format = PlistReader::getInt(meta, "format", 0);
    std::string metaTexture =
        PlistReader::getString(meta, "textureFileName", PlistReader::getString(meta, "realTextureFileName"));
    RefPtr<Texture2D> tex =
        TextureCache::getInstance()->addImage(textureFor(plist, textureFile, metaTexture));
    // Nothing has been stored yet, so a failed load leaves the cache as it was and can be tried
    // again.
    if (!tex) {
        log("sprite frames: no texture for %s", plist.c_str());
        return false;
    }
    std::vector<std::string>& names = sheetFrames_[plist];
    for (auto& [name, d] : root["frames"].items()) {
        FrameFields f = readFrame(d, format);
        RefPtr<SpriteFrame> frame = SpriteFrame::create(tex, f.rect, f.rotated, f.offset, f.source);
        addSpriteFrame(frame, name);
        names.push_back(name);
        // An alias maps to the same frame object, which keeps its primary name.
        if (format == 3 && d.contains("aliases") && d["aliases"].is_array())
            for (auto& alias : d["aliases"])
                if (alias.is_string()) frames_[alias.get<std::string>()] = frame;
    }
    loadedSheets_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("sprite frames: no frame named %s", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed from the map's reference; a caller that needs the frame after a
    // removal must hold its own RefPtr.
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheetFrames_.find(plist);
    if (it != sheetFrames_.end()) {
        for (auto& name : it->second) frames_.erase(name);
        sheetFrames_.erase(it);
    }
    loadedSheets_.erase(plist);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 is the map's own reference.
    std::erase_if(frames_, [](const auto& e) { return e.second->referenceCount() == 1; });
    // A sheet with frames dropped may be loaded again to bring them back.
    loadedSheets_.clear();
    sheetFrames_.clear();
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    sheetFrames_.clear();
    loadedSheets_.clear();
}

} // namespace eng
