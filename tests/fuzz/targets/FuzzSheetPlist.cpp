// Sprite sheet .plist files: load the frames, draw a sprite of each named frame, forget
// the sheet.
#include <string>

#include "FuzzSupport.h"
#include "engine/nodes/PlistReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    fuzz::writeFile("sheet.plist", data, size);
    auto* cache = eng::SpriteFrameCache::getInstance();
    // Odd sizes name the texture explicitly; even ones take the sheet's metadata.
    if (cache->addSpriteFramesWithFile("sheet.plist", size % 2 ? "page.png" : "")) {
        nlohmann::json root = eng::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size));
        eng::NullRenderer renderer;
        eng::RenderContext ctx{renderer};
        if (root.is_object() && root.contains("frames") && root["frames"].is_object())
            for (auto& item : root["frames"].items())
                if (auto sprite = eng::Sprite::createWithSpriteFrameName(item.key()))
                    sprite->visit(ctx, eng::AffineTransform::identity(), true);
    }
    cache->removeAll();
    eng::TextureCache::getInstance()->removeAll();
    return 0;
}
