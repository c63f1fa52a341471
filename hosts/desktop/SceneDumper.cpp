/*
 * Walks a node tree depth first and builds nested JSON from it: dump() writes one node's own
 * values, then calls itself for each child and stores the results, in getChildren() order, under
 * "children".
 */
#include "hosts/desktop/SceneDumper.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"

namespace host {

nlohmann::json SceneDumper::dump(const eng::Node* node) {
    // A null node becomes JSON null, not an empty object.
    if (!node) return nullptr;
    const eng::Color3B c = node->getColor();
    nlohmann::json j = {
        {"type", node->typeName()},
        {"tag", node->getTag()},
        {"z", node->getLocalZOrder()},
        {"position", {node->getPositionX(), node->getPositionY()}},
        {"anchor", {node->getAnchorPoint().x, node->getAnchorPoint().y}},
        {"scale", {node->getScaleX(), node->getScaleY()}},
        {"rotation", node->getRotation()},
        {"visible", node->isVisible()},
        {"opacity", node->getOpacity()},
        {"color", {c.r, c.g, c.b}},
        {"size", {node->getContentSize().width, node->getContentSize().height}},
        {"actions", node->getNumberOfRunningActions()},
    };
    // "name" and "rotationY" appear only when set, so a reader must take a missing key as empty or
    // 0.
    if (!node->getName().empty()) j["name"] = node->getName();
    if (node->getRotationY() != 0) j["rotationY"] = node->getRotationY();
    node->dumpFields(j);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : node->getChildren()) children.push_back(dump(child.get()));
    // Assigned after dumpFields(), so this list replaces a "children" key written there.
    j["children"] = std::move(children);
    return j;
}

} // namespace host
