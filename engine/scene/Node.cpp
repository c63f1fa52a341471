#include "engine/scene/Node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {
namespace {
unsigned nextOrderOfArrival = 1;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }

uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127) / 255); }

} // namespace

static_assert(sizeof(Node) == 128, "Node's layout keeps a node in two cache lines");

RefPtr<Node> Node::create() { return createWithInit<Node>(); }

const std::string& Node::noName() {
    static const std::string none;
    return none;
}

void Node::setName(std::string name) {
    if (name.empty()) {
        name_.reset();
    } else if (name_) {
        *name_ = std::move(name);
    } else {
        name_ = std::make_unique<std::string>(std::move(name));
    }
}

Node::Node() = default;

Node::~Node() {
    for (auto& child : children_) child->parent_ = nullptr;
    Director* d = Director::getInstance();
    if (d->getScheduler()) d->getScheduler()->unscheduleAllForTarget(this);
    if (d->getActionManager()) d->getActionManager()->forgetTarget(this);
}

// --- hierarchy -----------------------------------------------------------------------

void Node::addChild(RefPtr<Node> child) {
    int z = child ? child->localZOrder_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int localZOrder) {
    int tag = child ? child->tag_ : kInvalidTag;
    addChild(std::move(child), localZOrder, tag);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_ || child.get() == this) {
        log("Node::addChild: child already has a parent");
        return;
    }
    child->tag_ = tag;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    child->parent_ = this;
    // Children stay sorted by (z, arrival); a new arrival goes after every equal z.
    auto pos = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                [](int z, const RefPtr<Node>& c) { return z < c->localZOrder_; });
    Node* raw = child.get();
    children_.insert(pos, std::move(child));
    if (localZOrder < 0) children_.setNegativeCount(children_.negativeCount() + 1);
    hasChildren_ = true;
    raw->updateDisplayedColor(displayedColor_, displayedOpacity_);
    raw->markTransformDirty();
    if (running_) {
        raw->onEnter();
        raw->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    RefPtr<Node> keep(child);
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have moved things around; look the child up again.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    child->parent_ = nullptr;
    if (child->localZOrder_ < 0) children_.setNegativeCount(children_.negativeCount() - 1);
    children_.erase(it);
    hasChildren_ = !children_.empty();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> old = children_;
    for (auto& child : old) removeChild(child.get(), cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    sortChildren();
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    auto firstDrawnAfter = std::lower_bound(children_.begin(), children_.end(), 0,
                                            [](const RefPtr<Node>& c, int z) { return c->localZOrder_ < z; });
    children_.setNegativeCount(size_t(firstDrawnAfter - children_.begin()));
}

// --- geometry ------------------------------------------------------------------------

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setRotationY(float degrees) {
    rotationY_ = degrees;
    markTransformDirty();
}

// --- colour --------------------------------------------------------------------------

void Node::setColor(Color3B color) {
    color_ = color;
    Color3B pc = parent_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(pc, parent_ ? parent_->displayedOpacity_ : 255);
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    Color3B pc = parent_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(pc, parent_ ? parent_->displayedOpacity_ : 255);
}

// The children's displayed values depend on these flags: refresh them now, since visit
// does not recompute colours.
void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    for (auto& child : children_) child->updateDisplayedColor(displayedColor_, displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    for (auto& child : children_) child->updateDisplayedColor(displayedColor_, displayedOpacity_);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return {mul8(color_.r, p.r), mul8(color_.g, p.g), mul8(color_.b, p.b)};
}

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return mul8(opacity_, parent_->getDisplayedOpacity());
}

// `parentColor`/`parentOpacity` are the parent's displayed values; the parent's cascade
// flags decide whether they apply.
void Node::updateDisplayedColor(Color3B parentColor, uint8_t parentOpacity) {
    bool useColor = parent_ && parent_->cascadeColor_;
    bool useOpacity = parent_ && parent_->cascadeOpacity_;
    Color3B c = useColor ? Color3B{mul8(color_.r, parentColor.r), mul8(color_.g, parentColor.g),
                                   mul8(color_.b, parentColor.b)}
                         : color_;
    uint8_t o = useOpacity ? mul8(opacity_, parentOpacity) : opacity_;
    bool changed = !(c == displayedColor_) || o != displayedOpacity_;
    displayedColor_ = c;
    displayedOpacity_ = o;
    if (!changed) return;
    onDisplayedColorChanged();
    for (auto& child : children_) child->updateDisplayedColor(displayedColor_, displayedOpacity_);
}

// --- transforms ----------------------------------------------------------------------

namespace {

// Far outside a few turns (or NaN): reduced exactly, NaN to 0. Out of line, so that the
// frame walk's usual path makes no call.
[[gnu::cold, gnu::noinline]] float reduceFarDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return std::fabs(d) < 360.0f ? d : 0.0f;
}

// Sine and cosine of an angle in degrees, in float. The angle is reduced to the nearest
// quarter turn first, so multiples of 90 degrees come out exact (0, 1, -1); what is left
// (at most 45 degrees) goes through short minimax polynomials, within about an ulp of
// the float library functions and several times faster, which matters with thousands
// of turning sprites per frame.
inline void sinCosDegrees(float degrees, float& s, float& c) {
    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
    const float d = std::fabs(degrees) < 1.0e6f ? degrees : reduceFarDegrees(degrees);
    // Nearest quarter (ties to even) without a conversion: adding 1.5 * 2^23 leaves the
    // rounded quarter in the low mantissa bits, exact while |quarter| < 2^22.
    constexpr float kRound = 12582912.0f;
    const float shifted = d * (1.0f / 90.0f) + kRound;
    const int quarter = std::bit_cast<int>(shifted) - std::bit_cast<int>(kRound);
    float x = (d - 90.0f * (shifted - kRound)) * kDeg;
    float x2 = x * x;
    float s0 = x + x * x2 * (-1.6666654611e-1f + x2 * (8.3321608736e-3f + x2 * -1.9515295891e-4f));
    float c0 = 1.0f - 0.5f * x2 +
               x2 * x2 * (4.166664568298827e-2f + x2 * (-1.388731625493765e-3f + x2 * 2.443315711809948e-5f));
    // Quarter q turns (s0, c0) by q * 90 degrees: odd quarters swap the two, quarters 2
    // and 3 negate the sine, 1 and 2 the cosine. Without branches: the quarter of a
    // spinning sprite is random and a branch mispredicts half of the time (a plain
    // select on floats compiles to one), hence the masks.
    const uint32_t odd = 0u - uint32_t(quarter & 1);
    const uint32_t sb = std::bit_cast<uint32_t>(s0), cb = std::bit_cast<uint32_t>(c0);
    const uint32_t sv = (sb & ~odd) | (cb & odd), cv = (cb & ~odd) | (sb & odd);
    s = std::bit_cast<float>(sv ^ (uint32_t(quarter & 2) << 30));
    c = std::bit_cast<float>(cv ^ (uint32_t((quarter + 1) & 2) << 30));
}

} // namespace

// parent(p) = position [+ anchor when ignoring it] + R * S * Yturn * (p - anchor)
// Returned by value and inlined into its callers, so the frame walk keeps the result in
// registers instead of reading back what it just stored.
inline AffineTransform Node::computeNodeToParent() const {
    // Most nodes never turn: skip the trigonometry for them (identical results).
    float cr = 1, sr = 0;
    if (rotation_ != 0) sinCosDegrees(rotation_, sr, cr);
    float sx = scaleX_, sy = scaleY_;
    if (rotationY_ != 0) {
        float sy0, cy0;
        sinCosDegrees(rotationY_, sy0, cy0);
        sx *= cy0;
    }
    AffineTransform t{cr * sx, -sr * sx, sr * sy, cr * sy, 0, 0};
    Vec2 ap = getAnchorPointInPoints();
    Vec2 base = ignoreAnchor_ ? position_ + ap : position_;
    t.tx = base.x - (t.a * ap.x + t.c * ap.y);
    t.ty = base.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

// Not cached: it costs less to recompute (no trigonometry for unturned nodes) than the
// cache line it would take in every node; the frame walk keeps world transforms instead.
AffineTransform Node::getNodeToParentTransform() const { return computeNodeToParent(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- lifecycle -----------------------------------------------------------------------

// Lifecycle walks copies of the child list: a callback may add or remove siblings.
void Node::onEnter() {
    running_ = true;
    resume();
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// --- actions -------------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    Action* raw = action.get();
    actions()->addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
int Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- scheduling ----------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(SchedulerFunc fn, const std::string& key, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(std::move(fn), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    scheduler()->scheduleOnce(std::move(fn), this, key, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------------

namespace {
// Handed to children as their parent's world when it is the identity (as under a scene):
// recognised by address, it lets them take their own transform as their world.
const AffineTransform kIdentityWorld{};

bool isIdentity(const AffineTransform& t) {
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}
} // namespace

// A clean node under a clean parent keeps last frame's world transform. A subtree skipped
// while invisible remembers that its parent moved meanwhile. With many children the walk
// would wait on memory unless the next nodes are fetched early (prefetchChild).
void Node::visit(RenderContext& ctx, const AffineTransform& parentWorld, bool parentDirty) {
    if (!visible_) {
        worldDirty_ = worldDirty_ || parentDirty;
        return;
    }
    bool dirty = parentDirty || worldDirty_;
    if (dirty) {
        world_ =
            &parentWorld == &kIdentityWorld ? computeNodeToParent() : parentWorld * computeNodeToParent();
        worldDirty_ = false;
    }
    // Leaves (most sprites) touch nothing but their hot lines, and both ends are tail
    // calls, so a leaf's visit needs no stack frame.
    if (!hasChildren_) {
        draw(ctx);
        return;
    }
    visitChildren(ctx, dirty);
}

void Node::visitChildren(RenderContext& ctx, bool dirty) {
    const AffineTransform& childrensParent = isIdentity(world_) ? kIdentityWorld : world_;
    size_t i = 0;
    for (const size_t drawnBefore = children_.negativeCount(); i < drawnBefore && i < children_.size(); ++i) {
        prefetchChild(i + kPrefetchAhead);
        children_[i]->visit(ctx, childrensParent, dirty);
    }
    draw(ctx);
    for (; i < children_.size(); ++i) {
        prefetchChild(i + kPrefetchAhead);
        children_[i]->visit(ctx, childrensParent, dirty);
    }
}

} // namespace eng
