/*
 * Keeps back-key handlers in registration order and calls them from a copy of that list. The copy
 * shares its entries with the live list, so the `removed` flag set by a removal during delivery is
 * seen by the running loop.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace eng {

KeypadDispatcher::KeypadDispatcher() = default;
KeypadDispatcher::~KeypadDispatcher() { removeAllDelegates(); }

void KeypadDispatcher::addDelegate(KeypadHandler* handler) {
    if (!handler || isRegistered(handler)) return;
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    Ref* ref = dynamic_cast<Ref*>(handler);
    // An object with count 0 has no RefPtr yet; owning it here would delete it on removal, so it
    // is registered without being retained.
    if (ref && ref->referenceCount() > 0) e->owner = ref;
    entries_.push_back(std::move(e));
}

void KeypadDispatcher::removeDelegate(KeypadHandler* handler) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    auto gone = *it; // released after the list is consistent again
    gone->removed = true;
    entries_.erase(it);
}

void KeypadDispatcher::removeAllDelegates() {
    std::vector<std::shared_ptr<Entry>> gone;
    // The list is already empty when the owners are released, so destructors may call back in.
    gone.swap(entries_);
    for (auto& e : gone) e->removed = true;
}

bool KeypadDispatcher::isRegistered(const KeypadHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->handler == handler; });
}

// Delivery walks a copy, which also keeps every owner alive until it is done.
void KeypadDispatcher::dispatchBackClicked() {
    auto snapshot = entries_;
    for (auto& e : snapshot)
        if (!e->removed) e->handler->keyBackClicked();
}

} // namespace eng
