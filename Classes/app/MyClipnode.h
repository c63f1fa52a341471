#pragma once
// The tutorial spotlight: an inverted clipping node whose veil covers everything but a
// shrinking circle, and which lets touches through only inside that circle's square.
#include "app/MyMaskTouchLayer.h"
#include "engine/actions/Action.h"
#include "engine/nodes/ClippingNode.h"

class MyClipnode : public eng::ClippingNode {
public:
    static constexpr int kStencilTag = 200;
    static constexpr int kMaskPriority = -138;

    static eng::RefPtr<MyClipnode> createMyClipnode();
    bool init() override;

    /// Opens the spotlight at (x, y) and shrinks the circle to `scale`.
    void setMyStencil(float scale, float x, float y);
    /// Stops the veil from taking touches; the owner hides the node.
    void endMyStencil();
    /// (Re-)registers the veil as a swallowing touch handler at `priority`.
    void registerMask(int priority);
    /// The priority the veil takes touches at, or 0 while it takes none.
    int maskPriority() const { return maskPriority_; }
    MyMaskTouchLayer* getMask() const { return mask_.get(); }
    const char* typeName() const override { return "MyClipnode"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    eng::RefPtr<eng::FiniteTimeAction> shrinkAction(float scale);

    eng::RefPtr<MyMaskTouchLayer> mask_;
    int maskPriority_ = 0;
};
