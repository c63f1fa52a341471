#pragma once
// Keeps alive every skeleton the cache hands out while the hold exists. The cache holds
// skeletons weakly, so without one a monster type whose last monster died is read and
// parsed again when the next wave brings it back; a battle holds one for its lifetime
// and lets go when it exits, so nothing outlives the screen that used it.
#include <memory>
#include <vector>

namespace eng::skel {

struct SkeletonAsset;

class SkeletonHold {
public:
    SkeletonHold();
    ~SkeletonHold();
    SkeletonHold(const SkeletonHold&) = delete;
    SkeletonHold& operator=(const SkeletonHold&) = delete;

    /// Drops what it holds and stops holding.
    void release();
    /// Skeletons held.
    size_t size() const { return assets_.size(); }

private:
    friend class SkeletonCache;
    /// Called by the cache for every skeleton it returns while the hold is active.
    void keep(const std::shared_ptr<const SkeletonAsset>& asset);

    std::vector<std::shared_ptr<const SkeletonAsset>> assets_;
    bool active_ = true;
};

} // namespace eng::skel
