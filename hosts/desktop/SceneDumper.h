#pragma once
// The "scene" dump section: a node and its subtree as JSON (type, tag, z, position,
// anchor, scale, rotation, visible, opacity, colour, size, running actions, the node's
// own fields from dumpFields(), children in drawing order).
#include <nlohmann/json_fwd.hpp>

namespace eng {
class Node;
}

namespace host {

class SceneDumper {
public:
    static nlohmann::json dump(const eng::Node* node);
};

} // namespace host
