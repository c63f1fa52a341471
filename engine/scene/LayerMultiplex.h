#pragma once
// Holds several layers and shows one at a time. Switching removes the shown layer with
// clean-up (its exit code runs) and adds the new one (its entering code runs when the
// multiplexer is on stage).
#include <type_traits>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class LayerMultiplex : public Layer {
public:
    /// Shows the first layer.
    static RefPtr<LayerMultiplex> create(const std::vector<RefPtr<Layer>>& layers);
    template <class... L>
    requires(sizeof...(L) > 0 && (std::is_convertible_v<L, RefPtr<Layer>> &&
                                  ...)) static RefPtr<LayerMultiplex> create(L&&... layers) {
        return create(std::vector<RefPtr<Layer>>{RefPtr<Layer>(std::forward<L>(layers))...});
    }

    void addLayer(RefPtr<Layer> layer);
    /// Out-of-range indexes are ignored with a log line.
    void switchTo(unsigned index);
    /// Like switchTo, and the old layer also leaves the list (indexes after it shift).
    void switchToAndReleaseMe(unsigned index);
    unsigned getEnabledIndex() const { return enabled_; }
    size_t getLayerCount() const { return layers_.size(); }
    Layer* getLayer(unsigned index) const { return index < layers_.size() ? layers_[index].get() : nullptr; }

    const char* typeName() const override { return "LayerMultiplex"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    LayerMultiplex() = default;
    ENG_ALLOW_CREATE

    std::vector<RefPtr<Layer>> layers_;
    unsigned enabled_ = 0;
};

} // namespace eng
