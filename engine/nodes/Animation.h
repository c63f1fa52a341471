#pragma once
// A frame animation: sprite frames, each lasting a number of delay units, played `loops`
// times (0 or kLoopForever-like values are the caller's business: Animate runs loops >= 1).
#include <vector>

#include "engine/nodes/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> frame;
        float delayUnits = 1;
    };

    static RefPtr<Animation> create(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit,
                                    unsigned loops = 1);
    static RefPtr<Animation> create(std::vector<Frame> frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(RefPtr<SpriteFrame> frame, float delayUnits = 1);
    /// Loads the image through the texture cache and adds it as a whole-image frame.
    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<Frame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float d) { delayPerUnit_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops < 1 ? 1 : loops; }
    /// Whether Animate puts the sprite's previous frame back when it stops.
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginal_ = restore; }
    float getTotalDelayUnits() const;
    /// One loop, seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

private:
    Animation() = default;
    ENG_ALLOW_CREATE
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginal_ = false;
};

} // namespace eng
