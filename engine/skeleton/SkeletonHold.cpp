#include "engine/skeleton/SkeletonHold.h"

#include <algorithm>

#include "engine/skeleton/SkeletonCache.h"

namespace eng::skel {

SkeletonHold::SkeletonHold() { SkeletonCache::getInstance()->addHold(this); }

SkeletonHold::~SkeletonHold() { release(); }

void SkeletonHold::release() {
    if (!active_) return;
    active_ = false;
    SkeletonCache::getInstance()->removeHold(this);
    assets_.clear();
}

// A battle uses a few dozen skeletons at most; a linear search keeps one entry each.
void SkeletonHold::keep(const std::shared_ptr<const SkeletonAsset>& asset) {
    if (std::find(assets_.begin(), assets_.end(), asset) == assets_.end()) assets_.push_back(asset);
}

} // namespace eng::skel
