#pragma once
// The scene-graph node. A parent owns its children (RefPtr). Positions are in the parent's
// space; the anchor point (fractions of the content size) is the point placed at the
// position and the centre of scale and rotation. Schedules and actions registered on a node
// that is not running wait, paused, until it enters the stage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/NodeChildList.h"
#include "engine/scene/NodePool.h"

namespace eng {

class Action;
class Renderer;
struct Touch;

using SchedulerFunc = std::function<void(float dt)>;
constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
constexpr int kInvalidTag = -1;

/// What a node needs while drawing.
struct RenderContext {
    Renderer& renderer;
};

// Cache-line aligned so that the hot fields below land in whole lines (see the layout).
class alignas(64) Node : public Ref {
public:
    static RefPtr<Node> create();
    virtual bool init() { return true; }
    /// Nodes live in NodePool's slabs (see there why).
    static void* operator new(size_t size) { return NodePool::allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { NodePool::release(block, size); }
    ~Node() override;

    // --- hierarchy ---------------------------------------------------------------
    /// Equal z keeps the order of adding. Adding to a running parent runs onEnter and
    /// onEnterTransitionDidFinish for the new subtree at once.
    virtual void addChild(RefPtr<Node> child);
    virtual void addChild(RefPtr<Node> child, int localZOrder);
    virtual void addChild(RefPtr<Node> child, int localZOrder, int tag);
    /// `cleanup` also stops the subtree's actions and schedules. A running child gets
    /// onExit first. Safe to call on a node from its own action or callback.
    void removeFromParent(bool cleanup = true);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_.vector(); }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_ ? *name_ : noName(); }
    void setName(std::string name);

    // --- geometry ----------------------------------------------------------------
    void setPosition(Vec2 p) {
        position_ = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    /// When set, the node's origin (not its anchor) sits at the position; scale and
    /// rotation still turn about the anchor. Layers and scenes start with it set.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float s) {
        scaleX_ = s;
        markTransformDirty();
    }
    void setScaleY(float s) {
        scaleY_ = s;
        markTransformDirty();
    }
    float getScale() const { return scaleX_; } ///< the x scale; meaningful when uniform
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise.
    void setRotation(float degrees) {
        rotation_ = degrees;
        markTransformDirty();
    }
    float getRotation() const { return rotation_; }
    /// Turn about the vertical axis (degrees): 180 mirrors the node left-right.
    void setRotationY(float degrees);
    float getRotationY() const { return rotationY_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- colour ------------------------------------------------------------------
    /// Colour and opacity multiply down the tree (cascade on by default).
    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeColorEnabled(bool on);
    void setCascadeOpacityEnabled(bool on);
    /// Colour and opacity after cascading from the ancestors (valid after a visit, and
    /// recomputed on demand).
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    // --- transforms --------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    /// The content rectangle in the parent's space (axis-aligned hull).
    virtual Rect getBoundingBox() const;

    // --- lifecycle ---------------------------------------------------------------
    /// Entering the stage: resumes the node's schedules and actions, then the children.
    virtual void onEnter();
    /// Follows onEnter in the same frame (there are no transitions), also when the node
    /// is added to a running scene.
    virtual void onEnterTransitionDidFinish();
    /// Leaving the stage: children first, then pauses the node's schedules and actions.
    virtual void onExit();
    /// Stops actions and schedules of the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions -----------------------------------------------------------------
    /// Starts `action` on this node and returns it. The action holds the node.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- scheduling --------------------------------------------------------------
    /// Calls update(dt) every step.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// Calls `fn` every `interval` seconds (0 = every step) under `key`, `repeat` more
    /// times after the first (kRepeatForever), the first time after `delay` (or after
    /// `interval` when delay is 0). Re-scheduling a key updates its interval.
    void schedule(SchedulerFunc fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    /// Calls `fn` once after `delay` seconds.
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses / resumes this node's own schedules and actions (not its children's).
    virtual void pause();
    virtual void resume();

    // --- drawing -----------------------------------------------------------------
    /// Updates the world transform (only where it or an ancestor changed), draws children
    /// with z < 0, itself, then the rest. Invisible nodes are skipped with their subtree.
    /// Displayed colours are kept current when colours change, not here.
    virtual void visit(RenderContext& ctx, const AffineTransform& parentWorld, bool parentDirty);
    virtual void draw(RenderContext& /*ctx*/) {}
    const AffineTransform& worldTransform() const { return world_; } ///< as of the last visit

    // --- introspection (automation dump) ------------------------------------------
    virtual const char* typeName() const { return "Node"; }
    /// Adds type-specific fields (texture, frame, text, animation, ...).
    virtual void dumpFields(nlohmann::json& /*out*/) const {}

protected:
    Node();
    ENG_ALLOW_CREATE
    void sortChildren();
    static const std::string& noName();
    /// The children in z order around this node's own draw (visit's part for parents).
    [[gnu::noinline]] void visitChildren(RenderContext& ctx, bool dirty);
    static constexpr size_t kPrefetchAhead = 12;
    void prefetchChild(size_t index) const {
        if (index >= children_.size()) return;
        const char* p = reinterpret_cast<const char*>(children_[index].get());
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 128);
    }
    void markTransformDirty() { worldDirty_ = true; }
    AffineTransform computeNodeToParent() const; ///< from position, scale, turns, anchor
    void updateDisplayedColor(Color3B parentColor, uint8_t parentOpacity);
    virtual void onDisplayedColorChanged() {}

    // Layout: what a visit of a moving leaf reads or writes fills the first cache line
    // (Ref's vtable pointer and count included), the rest of the node the second, so that
    // a sprite's own drawing fields take the third. Keep the order and the 128 bytes (a
    // static_assert in Node.cpp checks); bench/render measures what a change costs.
    bool visible_ = true;
    bool worldDirty_ = true; ///< world_ is stale (cleared by visit only)
    bool ignoreAnchor_ = false;
    bool hasChildren_ = false; ///< children_ is not empty (read here by leaves instead of children_)
    AffineTransform world_;
    Vec2 position_;
    float rotation_ = 0, scaleX_ = 1, scaleY_ = 1, rotationY_ = 0;

    Vec2 anchor_;
    Size contentSize_;
    NodeChildList<Node> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    bool cascadeColor_ = true, cascadeOpacity_ = true;
    bool running_ = false;
    Color3B displayedColor_;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    uint8_t opacity_ = 255;
    unsigned orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::unique_ptr<std::string> name_; ///< null while unnamed (most nodes)
};

} // namespace eng
