#pragma once
// The root of what the director shows: ignores its anchor for positioning and is as big
// as the design area.
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }

protected:
    Scene();
    ENG_ALLOW_CREATE
};

} // namespace eng
