/*
 * Clips a node's children to the shape drawn by another node, the stencil. Drawing runs in three
 * steps: the stencil goes into the mask, the content is drawn against it, and the clip is ended.
 * The stencil is usually not in the child list, so this node forwards enter, exit and cleanup to
 * it. When it is also a child, the base class does that, and each forwarding method checks for
 * this case to avoid doing it twice.
 */
#include "engine/nodes/ClippingNode.h"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"

namespace eng {

RefPtr<ClippingNode> ClippingNode::create() { return create(nullptr); }

RefPtr<ClippingNode> ClippingNode::create(RefPtr<Node> stencil) {
    RefPtr<ClippingNode> obj(new ClippingNode());
    return obj->init(std::move(stencil)) ? obj : nullptr;
}

bool ClippingNode::init(RefPtr<Node> stencil) {
    setStencil(std::move(stencil));
    return Node::init();
}

bool ClippingNode::stencilIsChild() const { return stencil_ && stencil_->getParent() == this; }

// A stencil that is also a child gets its lifecycle through the children already.
void ClippingNode::setStencil(RefPtr<Node> stencil) {
    if (stencil_ == stencil) return;
    // The old stencil must exit before the pointer is replaced, because stencilIsChild looks at
    // the current stencil_.
    if (stencil_ && running_ && !stencilIsChild()) stencil_->onExit();
    stencil_ = std::move(stencil);
    if (stencil_ && running_ && !stencilIsChild()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

// A running stencil that becomes a child leaves first: adding it enters it again.
void ClippingNode::addChild(RefPtr<Node> child, int localZOrder, int tag) {
    if (child && child == stencil_ && !child->getParent() && child->isRunning()) child->onExit();
    Node::addChild(std::move(child), localZOrder, tag);
}

void ClippingNode::removeChild(Node* child, bool cleanup) {
    // Holds a reference so the child can still be examined after the base class has let go of it.
    RefPtr<Node> keep(child);
    Node::removeChild(child, cleanup);
    // Removal makes the child exit, but it is still the stencil of a running node, so it is
    // entered again.
    if (child && child == stencil_.get() && running_ && !child->isRunning()) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencilIsChild()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_ && !stencilIsChild()) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    // The stencil exits before this node, the reverse of onEnter.
    if (stencil_ && !stencilIsChild() && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_ && !stencilIsChild()) stencil_->cleanup();
    Node::cleanup();
}

// The stencil is drawn in this node's space before the content. Node::visit recomputes
// the same world transform for the content pass.
void ClippingNode::visit(RenderContext& ctx, const AffineTransform& parentWorld, bool parentDirty) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(ctx, parentWorld, parentDirty);
        return;
    }
    AffineTransform world = parentWorld * getNodeToParentTransform();
    ctx.renderer.beginStencil(alphaThreshold_);
    // The stencil is passed as dirty on every visit, so it does not rely on a transform from an
    // earlier frame.
    stencil_->visit(ctx, world, true);
    ctx.renderer.beginClippedContent(inverted_);
    Node::visit(ctx, parentWorld, parentDirty);
    ctx.renderer.endClip();
}

void ClippingNode::dumpFields(nlohmann::json& out) const {
    out["inverted"] = inverted_;
    out["alphaThreshold"] = alphaThreshold_;
    if (stencil_) out["stencil"] = stencil_->typeName();
}

} // namespace eng
