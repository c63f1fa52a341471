/*
 * Finds skeleton parts by exact name through one shared linear scan, which yields an index or, for
 * animations, a pointer.
 */
#include "engine/skeleton/SkeletonData.h"

namespace eng::skel {
namespace {

// The first match wins when names repeat.
template <class T> int indexByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return int(i);
    return -1;
}

} // namespace

int SlotData::findAttachment(const std::string& n) const { return indexByName(attachments, n); }
int SkeletonData::findBone(const std::string& n) const { return indexByName(bones, n); }
int SkeletonData::findSlot(const std::string& n) const { return indexByName(slots, n); }
int SkeletonData::findEvent(const std::string& n) const { return indexByName(events, n); }

// The pointer leads into the animations vector, so it lasts only while that vector is neither
// changed nor destroyed.
const Animation* SkeletonData::findAnimation(const std::string& n) const {
    int i = indexByName(animations, n);
    return i < 0 ? nullptr : &animations[size_t(i)];
}

} // namespace eng::skel
