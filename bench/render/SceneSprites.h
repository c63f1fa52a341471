#pragma once
// The peer protocol's sprites as scene-graph nodes: one Sprite per protocol sprite, all
// of one 32 x 32 texture, under one scene. apply() copies the protocol state (position,
// spin) onto the nodes each frame, as a game would move its sprites.
#include <vector>

#include "bench/render/peer_bench.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"

namespace benchrender {

class SceneSprites {
public:
    /// Builds the scene and its sprites (scale and opacity are fixed per sprite).
    explicit SceneSprites(const std::vector<bench::Sprite>& sprites);
    void apply(const std::vector<bench::Sprite>& sprites);
    eng::Scene* scene() const { return scene_.get(); }

    /// The protocol texture, premultiplied, linear filtering.
    static eng::RefPtr<eng::Texture2D> texture();

private:
    eng::RefPtr<eng::Scene> scene_;
    std::vector<eng::Sprite*> nodes_; ///< owned by scene_
};

} // namespace benchrender
