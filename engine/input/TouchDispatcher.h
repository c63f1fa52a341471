#pragma once
// Targeted touch dispatch. Handlers are served in priority order (lower number first;
// among equal priorities the most recently registered first). A handler that returns true
// from onTouchBegan claims the touch and alone receives its moved / ended / cancelled; if
// it swallows, no later handler sees the touch at all. Handlers may be added, removed or
// re-prioritised from inside a callback: changes apply to the next touch, and a removed
// handler receives nothing more. Every handler is retained while it is registered.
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

    // Hosts push input here (ids identify fingers; the game uses one).
    void touchBegan(int id, Vec2 worldPoint);
    void touchMoved(int id, Vec2 worldPoint);
    void touchEnded(int id, Vec2 worldPoint);
    void touchCancelled(int id, Vec2 worldPoint);

    // storage and implementation in TouchDispatcher.h/.cpp (private members as needed)
};

} // namespace eng
