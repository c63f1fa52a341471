#pragma once
// Targeted touch dispatch. Handlers are served in priority order (lower number first;
// among equal priorities the most recently registered first). A handler that returns true
// from onTouchBegan claims the touch and alone receives its moved / ended / cancelled; if
// it swallows, no later handler sees the touch at all. Handlers may be added, removed or
// re-prioritised from inside a callback: changes apply to the next touch, and a removed
// handler receives nothing more. Every handler is retained while it is registered.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

/// Implemented by nodes (layers, menus, fruits). While registered, the dispatcher keeps
/// the handler's object alive (it finds the Ref through dynamic_cast).
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }
};

class TouchDispatcher {
public:
    void addTargetedDelegate(TouchHandler* handler, int priority, bool swallowsTouches);
    void removeDelegate(TouchHandler* handler);
    void removeAllDelegates();
    void setPriority(int priority, TouchHandler* handler);
    bool isRegistered(const TouchHandler* handler) const;

    /// Far beyond any screen: hosts' coordinates are clamped into ±kTouchLimit points.
    static constexpr float kTouchLimit = 100000.0f;

    // Hosts push input here (ids identify fingers; the game uses one). A point with a
    // coordinate that is not finite starts no touch and moves none (one log line); an
    // end or cancel with one ends the touch where it last was.
    void touchBegan(int id, Vec2 worldPoint);
    void touchMoved(int id, Vec2 worldPoint);
    void touchEnded(int id, Vec2 worldPoint);
    void touchCancelled(int id, Vec2 worldPoint);

    /// Handlers in dispatch order (for tests and the automation dump).
    std::vector<TouchHandler*> handlersInOrder() const;
    /// Whether any handler holds a claim on finger `id`.
    bool isClaimed(int id) const;

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

private:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;
    enum class Phase { Moved, Ended, Cancelled };

    static bool sane(Vec2& p);
    Entry* find(const TouchHandler* handler) const;
    std::vector<EntryPtr> sortedSnapshot();
    Touch& touchFor(int id, Vec2 worldPoint, bool begin);
    void deliver(int id, Vec2 worldPoint, Phase phase);

    std::vector<EntryPtr> entries_;
    bool sortNeeded_ = false;
    unsigned long nextSeq_ = 1;
    std::unordered_map<int, std::vector<EntryPtr>> claims_; ///< per finger, in claim order
    std::map<int, Touch> touches_;                          ///< live fingers (stable addresses)
};

} // namespace eng
