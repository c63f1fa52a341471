#include "bench/render/SceneSprites.h"

#include "engine/render/ImageDecoder.h"

namespace benchrender {

eng::RefPtr<eng::Texture2D> SceneSprites::texture() {
    eng::Image img;
    img.width = img.height = bench::TEX;
    img.pixels = bench::make_texture();
    eng::ImageDecoder::premultiply(img);
    auto tex = eng::Texture2D::createWithImage(std::move(img));
    tex->setAntiAlias(true);
    return tex;
}

SceneSprites::SceneSprites(const std::vector<bench::Sprite>& sprites) : scene_(eng::Scene::create()) {
    auto tex = texture();
    nodes_.reserve(sprites.size());
    for (const bench::Sprite& s : sprites) {
        auto node = eng::Sprite::createWithTexture(tex);
        node->setScale(s.scale);
        node->setOpacity(uint8_t(s.alpha * 255 + 0.5f));
        nodes_.push_back(node.get());
        scene_->addChild(node);
    }
    apply(sprites);
}

void SceneSprites::apply(const std::vector<bench::Sprite>& sprites) {
    constexpr float kDegrees = 180.0f / bench::PI;
    // The protocol's y runs down; world y runs up. Clockwise on screen either way.
    const size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        // Nodes are a few hundred bytes apart: fetch ahead so the stores do not wait.
        if (i + 8 < n) __builtin_prefetch(nodes_[i + 8], 1);
        const bench::Sprite& s = sprites[i];
        nodes_[i]->setPosition(s.x, float(bench::H) - s.y);
        nodes_[i]->setRotation(s.angle * kDegrees);
    }
}

} // namespace benchrender
