#pragma once
// Frame animations by name.
#include <string>
#include <unordered_map>

#include "engine/nodes/Animation.h"

namespace eng {

class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(RefPtr<Animation> animation, const std::string& name);
    /// Null, with one log line, when there is no such animation.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();
    size_t size() const { return animations_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

} // namespace eng
