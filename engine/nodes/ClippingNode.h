#pragma once
// Draws its children only where its stencil node's geometry is (or, inverted, where it
// is not). The stencil is drawn into the stencil buffer only; it may also be a child, in
// which case it is drawn as content as well. Nests with other clipping nodes.
#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(RefPtr<Node> stencil);
    using Node::init;
    bool init(RefPtr<Node> stencil);

    /// The stencil enters and leaves the stage with the clipping node, so its actions run.
    void setStencil(RefPtr<Node> stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    /// Stencil pixels with alpha at or below the threshold do not count; 1 = the whole
    /// stencil geometry counts.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    /// Adding or removing the stencil as a child keeps it entered exactly once.
    using Node::addChild;
    void addChild(RefPtr<Node> child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(RenderContext& ctx, const AffineTransform& parentWorld, bool parentDirty) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    const char* typeName() const override { return "ClippingNode"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    ClippingNode() = default;
    ENG_ALLOW_CREATE

private:
    bool stencilIsChild() const;

    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

} // namespace eng
