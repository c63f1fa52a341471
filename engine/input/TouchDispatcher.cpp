/*
 * Routes each finger from press to release. A press walks the sorted handlers and records those
 * that accept it in claims_, while touches_ holds the finger's positions; moves, ends and cancels
 * then go through deliver to the claimants alone. Entries are shared between the list, the claims
 * and the copies being walked, so one `removed` flag stops delivery everywhere.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

struct TouchDispatcher::Entry {
    TouchHandler* handler = nullptr;
    RefPtr<Ref> owner; ///< keeps the handler's object alive while registered
    int priority = 0;
    bool swallows = false;
    unsigned long seq = 0; ///< registration order; later is served first on ties
    bool removed = false;
};

TouchDispatcher::TouchDispatcher() = default;

// Entries leave the containers before they are released: releasing an owner may run
// destructors that call back into the dispatcher.
TouchDispatcher::~TouchDispatcher() { removeAllDelegates(); }

TouchDispatcher::Entry* TouchDispatcher::find(const TouchHandler* handler) const {
    for (auto& e : entries_)
        if (e->handler == handler) return e.get();
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    // Registering again updates the entry in place: it keeps its seq, and so its rank among equal
    // priorities, and any claims it holds.
    if (Entry* e = find(handler)) {
        e->priority = priority;
        e->swallows = swallowsTouches;
        sortNeeded_ = true;
        return;
    }
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    Ref* ref = dynamic_cast<Ref*>(handler);
    // Only an object already held by a RefPtr is retained. Taking the first reference here would
    // delete the object when the entry goes.
    if (ref && ref->referenceCount() > 0) e->owner = ref;
    e->priority = priority;
    e->swallows = swallowsTouches;
    e->seq = nextSeq_++;
    entries_.push_back(std::move(e));
    sortNeeded_ = true;
}

void TouchDispatcher::removeDelegate(TouchHandler* handler) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const EntryPtr& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    EntryPtr gone = *it;
    gone->removed = true;
    entries_.erase(it);
    // Claims go too, so the handler gets no end or cancel for a touch it was following. `gone`
    // keeps the entry alive until both containers are updated.
    for (auto& [id, list] : claims_) std::erase(list, gone);
}

void TouchDispatcher::removeAllDelegates() {
    std::vector<EntryPtr> gone;
    gone.swap(entries_);
    for (auto& e : gone) e->removed = true;
    // Claims also share entries, so they are moved out as well; owners are released at the end of
    // the function, when both members are empty.
    auto claims = std::move(claims_);
    claims_.clear();
}

void TouchDispatcher::setPriority(int priority, TouchHandler* handler) {
    if (Entry* e = find(handler)) {
        e->priority = priority;
        sortNeeded_ = true;
    }
}

bool TouchDispatcher::isRegistered(const TouchHandler* handler) const { return find(handler) != nullptr; }

std::vector<TouchDispatcher::EntryPtr> TouchDispatcher::sortedSnapshot() {
    if (sortNeeded_) {
        // Priorities 0, 0 and -1 registered in that order are served third, second, first: the
        // lowest number leads, then the higher seq wins the tie.
        std::stable_sort(entries_.begin(), entries_.end(), [](const EntryPtr& a, const EntryPtr& b) {
            if (a->priority != b->priority) return a->priority < b->priority;
            return a->seq > b->seq;
        });
        sortNeeded_ = false;
    }
    return entries_;
}

std::vector<TouchHandler*> TouchDispatcher::handlersInOrder() const {
    // The cast allows the postponed sort to run from a const method; it changes the order of
    // entries_, not its content.
    auto* self = const_cast<TouchDispatcher*>(this);
    std::vector<TouchHandler*> out;
    for (auto& e : self->sortedSnapshot()) out.push_back(e->handler);
    return out;
}

bool TouchDispatcher::isClaimed(int id) const {
    auto it = claims_.find(id);
    // removeDelegate can leave an empty list behind, so finding the id is not enough.
    return it != claims_.end() && !it->second.empty();
}

// Rejects what is not finite and clamps the rest, so no distance a handler squares can
// overflow.
bool TouchDispatcher::sane(Vec2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    p.x = std::clamp(p.x, -kTouchLimit, kTouchLimit);
    p.y = std::clamp(p.y, -kTouchLimit, kTouchLimit);
    return true;
}

Touch& TouchDispatcher::touchFor(int id, Vec2 worldPoint, bool begin) {
    // The map keeps addresses stable, so the Touch handed to a handler stays in place while other
    // fingers come and go.
    auto [it, inserted] = touches_.try_emplace(id);
    Touch& t = it->second;
    if (begin || inserted) {
        t.id = id;
        t.startLocation = t.previousLocation = t.location = worldPoint;
    } else {
        t.previousLocation = t.location;
        t.location = worldPoint;
    }
    return t;
}

// The snapshot keeps every entry (and its owner) alive for the whole dispatch, so
// handlers can unregister themselves or others; `removed` stops further delivery.
void TouchDispatcher::touchBegan(int id, Vec2 worldPoint) {
    if (!sane(worldPoint)) {
        log("touch: ignored a press at a point that is not finite");
        return;
    }
    // A press for a finger still down means its end never arrived; the old claimants get a cancel
    // before the new touch starts.
    if (touches_.count(id)) touchCancelled(id, worldPoint);
    Touch& touch = touchFor(id, worldPoint, true);
    for (auto& e : sortedSnapshot()) {
        if (e->removed) continue;
        if (!e->handler->onTouchBegan(&touch)) continue;
        // A handler that unregistered itself inside the callback gets no claim, yet its swallow
        // setting still ends the walk.
        if (!e->removed) claims_[id].push_back(e);
        if (e->swallows) break;
    }
    // With no claimant the finger is forgotten, and its later moves and end return early in
    // deliver.
    if (!isClaimed(id)) {
        claims_.erase(id);
        touches_.erase(id);
    }
}

void TouchDispatcher::deliver(int id, Vec2 worldPoint, Phase phase) {
    auto it = claims_.find(id);
    if (it == claims_.end()) return;
    if (!sane(worldPoint)) {
        if (phase == Phase::Moved) return;
        // An end must still reach the claimants, so it falls back to the last good position; a bad
        // move is simply dropped.
        worldPoint = touches_[id].location;
    }
    Touch& touch = touchFor(id, worldPoint, false);
    // Callbacks may edit the claim list through removeDelegate, so the loop walks a copy.
    std::vector<EntryPtr> claimants = it->second;
    // Erased before the callbacks, so a press of the same id made inside one starts with fresh
    // claims.
    if (phase != Phase::Moved) claims_.erase(it);
    for (auto& e : claimants) {
        if (e->removed) continue;
        if (phase == Phase::Moved) e->handler->onTouchMoved(&touch);
        else if (phase == Phase::Ended) e->handler->onTouchEnded(&touch);
        else e->handler->onTouchCancelled(&touch);
    }
    // If a callback began and claimed a new touch with this id, its record must survive.
    if (phase != Phase::Moved && !claims_.count(id)) touches_.erase(id);
}

void TouchDispatcher::touchMoved(int id, Vec2 worldPoint) { deliver(id, worldPoint, Phase::Moved); }
void TouchDispatcher::touchEnded(int id, Vec2 worldPoint) { deliver(id, worldPoint, Phase::Ended); }
void TouchDispatcher::touchCancelled(int id, Vec2 worldPoint) { deliver(id, worldPoint, Phase::Cancelled); }

} // namespace eng
