/*
 * Builds and extends the frame list that an animation plays. Both create overloads end in the one
 * taking Frame entries, and files become frames through the texture cache.
 */
#include "engine/nodes/Animation.h"

#include "engine/render/TextureCache.h"

namespace eng {

RefPtr<Animation> Animation::create(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit,
                                    unsigned loops) {
    std::vector<Frame> list;
    // Null frames are dropped, so the result can be shorter than the input; the rest last one unit
    // each.
    for (auto& f : frames)
        if (f) list.push_back({f, 1});
    return create(std::move(list), delayPerUnit, loops);
}

RefPtr<Animation> Animation::create(std::vector<Frame> frames, float delayPerUnit, unsigned loops) {
    RefPtr<Animation> a(new Animation());
    a->frames_ = std::move(frames);
    a->delayPerUnit_ = delayPerUnit;
    // Goes through the setter, which raises 0 loops to 1.
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(RefPtr<SpriteFrame> frame, float delayUnits) {
    if (frame) frames_.push_back({std::move(frame), delayUnits});
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    // An image that yields no texture adds no frame.
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    if (tex) addSpriteFrame(SpriteFrame::create(tex, Rect({}, tex->getContentSize())));
}

float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (auto& f : frames_) units += f.delayUnits;
    return units;
}

} // namespace eng
