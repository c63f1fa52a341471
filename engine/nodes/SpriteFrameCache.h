#pragma once
// Named sprite frames loaded from sheet .plist files (the XML property-list format of
// texture packers, formats 0-3).
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nodes/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Adds every frame of `plist`. The texture is `textureFile` when given, else the
    /// sheet's metadata textureFileName (relative to the plist's folder), else the plist
    /// name with ".png". False, with a log line, when the plist or texture is missing.
    /// Loading a plist twice does nothing the second time.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = {});
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    /// Null, with one log line, when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    /// Forgets the frames of one sheet and lets it be loaded again.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Drops frames nobody else holds.
    void removeUnusedSpriteFrames();
    void removeAll();
    size_t size() const { return frames_.size(); }
    bool isSheetLoaded(const std::string& plist) const { return loadedSheets_.count(plist) != 0; }

private:
    std::string textureFor(const std::string& plist, const std::string& explicitFile,
                           const std::string& meta) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheetFrames_;
    std::set<std::string> loadedSheets_;
};

} // namespace eng
