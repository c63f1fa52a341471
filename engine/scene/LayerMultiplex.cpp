/*
 * Keeps the layers referenced in a list with at most the one at enabled_ attached as a child, so a
 * layer that switchTo takes out survives for later.
 */
#include "engine/scene/LayerMultiplex.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {

RefPtr<LayerMultiplex> LayerMultiplex::create(const std::vector<RefPtr<Layer>>& layers) {
    RefPtr<LayerMultiplex> m(new LayerMultiplex());
    m->Layer::init();
    for (auto& l : layers) m->addLayer(l);
    if (!m->layers_.empty()) m->addChild(m->layers_[0]);
    return m;
}

void LayerMultiplex::addLayer(RefPtr<Layer> layer) {
    if (layer) layers_.push_back(std::move(layer));
}

void LayerMultiplex::switchTo(unsigned index) {
    if (index >= layers_.size()) {
        log("LayerMultiplex::switchTo: no layer %u", index);
        return;
    }
    // Removal comes first because addChild refuses a node that still has a parent, which matters
    // when index is already the shown one.
    if (enabled_ < layers_.size()) removeChild(layers_[enabled_].get(), true);
    enabled_ = index;
    addChild(layers_[index]);
}

void LayerMultiplex::switchToAndReleaseMe(unsigned index) {
    if (index >= layers_.size() || index == enabled_) {
        switchTo(index);
        return;
    }
    unsigned old = enabled_;
    switchTo(index);
    layers_.erase(layers_.begin() + old);
    // With old = 0 and index = 2, the erase moves the shown layer to slot 1, so enabled_ follows.
    if (enabled_ > old) --enabled_;
}

void LayerMultiplex::dumpFields(nlohmann::json& out) const {
    Layer::dumpFields(out);
    out["enabledIndex"] = enabled_;
}

} // namespace eng
