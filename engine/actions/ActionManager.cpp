#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {
constexpr size_t kNoSlot = static_cast<size_t>(-1);
constexpr size_t kPrefetchAhead = 16; ///< elements; each later stage comes 4 closer
}

void ActionManager::Element::push(Entry e) {
    if (!hasFirst) {
        first = std::move(e);
        hasFirst = true;
    } else {
        more.push_back(std::move(e));
    }
}

void ActionManager::Element::dropRemoved() {
    std::vector<Entry> live;
    for (size_t i = 0; i < size(); ++i)
        if (at(i).action) live.push_back(std::move(at(i)));
    first = {};
    more.clear();
    hasFirst = false;
    for (auto& e : live) push(std::move(e));
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

size_t ActionManager::slotOf(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? kNoSlot : it->second;
}

ActionManager::Element* ActionManager::find(const Node* target) {
    size_t slot = slotOf(target);
    return slot == kNoSlot ? nullptr : &elements_[slot];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    size_t slot = slotOf(target);
    return slot == kNoSlot ? nullptr : &elements_[slot];
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: null action or target ignored");
        return;
    }
    size_t slot = slotOf(target);
    if (slot == kNoSlot) {
        slot = elements_.size();
        elements_.emplace_back();
        elements_[slot].target = target;
        index_[target] = slot;
    }
    Element& el = elements_[slot];
    if (paused || pausedTargets_.count(target)) el.paused = true;
    el.push({action, inStep_ ? stepId_ : 0});
    action->startWithTarget(target);
}

// A removed entry only loses its action; the element (which holds the target) stays
// until compact(), which waits for the end of a running step.
void ActionManager::removeAt(size_t slot, size_t index) {
    Element& el = elements_[slot];
    RefPtr<Action> action = std::move(el.at(index).action);
    if (!el.dirty) {
        el.dirty = true;
        dirty_.push_back(slot);
    }
    if (action) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    size_t slot = slotOf(action->getOriginalTarget());
    if (slot == kNoSlot) return;
    for (size_t i = 0; i < elements_[slot].size(); ++i) {
        if (elements_[slot].at(i).action.get() == action) {
            removeAt(slot, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    size_t slot = slotOf(target);
    if (slot == kNoSlot) return;
    for (size_t i = 0; i < elements_[slot].size(); ++i) {
        Action* a = elements_[slot].at(i).action.get();
        if (a && a->getTag() == tag) {
            removeAt(slot, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    size_t slot = slotOf(target);
    if (slot == kNoSlot) return;
    for (size_t i = elements_[slot].size(); i-- > 0;) {
        Action* a = elements_[slot].at(i).action.get();
        if (a && a->getTag() == tag) removeAt(slot, i);
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    size_t slot = slotOf(target);
    if (slot == kNoSlot) return;
    for (size_t i = elements_[slot].size(); i-- > 0;)
        if (elements_[slot].at(i).action) removeAt(slot, i);
    compact();
}

void ActionManager::removeAllActions() {
    for (size_t slot = 0; slot < elements_.size(); ++slot)
        for (size_t i = elements_[slot].size(); i-- > 0;)
            if (elements_[slot].at(i).action) removeAt(slot, i);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* el = find(target);
    if (!el) return nullptr;
    for (size_t i = 0; i < el->size(); ++i) {
        Action* a = el->at(i).action.get();
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* el = find(target);
    if (!el) return 0;
    int n = 0;
    for (size_t i = 0; i < el->size(); ++i) n += el->at(i).action ? 1 : 0;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    pausedTargets_.insert(target);
    if (Element* el = find(target)) el->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(target);
    if (Element* el = find(target)) el->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* el = find(target);
    return el ? el->paused : pausedTargets_.count(target) != 0;
}

void ActionManager::forgetTarget(const Node* target) {
    pausedTargets_.erase(target);
    if (find(target)) removeAllActionsFromTarget(const_cast<Node*>(target));
}

void ActionManager::beginStep() {
    ++stepId_;
    inStep_ = true;
}

void ActionManager::update(float dt) {
    if (!inStep_) beginStep();
    locked_ = true;
    for (size_t slot = 0; slot < elements_.size(); ++slot) {
        // Actions are scattered on the heap; fetching a few targets ahead hides the wait.
        prefetchAhead(slot);
        stepElement(slot, dt);
    }
    locked_ = false;
    inStep_ = false;
    compact();
}

// Actions and targets are scattered on the heap and a step touches each only briefly, so
// memory latency dominates big scenes. Elements ahead are fetched in stages: the action
// and target objects first, then (once those have arrived) the actions inside them.
void ActionManager::prefetchAhead(size_t slot) const {
    size_t n = elements_.size();
    if (slot + kPrefetchAhead < n) {
        const Element& far = elements_[slot + kPrefetchAhead];
        __builtin_prefetch(far.first.action.get());
        __builtin_prefetch(far.target.get());
    }
    for (int depth = 0; depth < 3; ++depth) {
        size_t ahead = slot + kPrefetchAhead - 4 * static_cast<size_t>(depth + 1);
        if (ahead < n && elements_[ahead].first.action) elements_[ahead].first.action->prefetch(depth);
    }
}

// Call-backs may add targets (elements_ can grow and move), so the element is looked up
// again after every action; the action itself is held for the length of its step.
void ActionManager::stepElement(size_t slot, float dt) {
    for (size_t j = 0;; ++j) {
        Element& el = elements_[slot];
        if (el.paused || j >= el.size()) return;
        const Entry& e = el.at(j);
        if (!e.action || e.addedInStep == stepId_) continue;
        RefPtr<Action> action = e.action;
        action->step(dt);
        if (!action->isDone()) continue;
        Element& now = elements_[slot];
        if (j < now.size() && now.at(j).action == action) removeAt(slot, j);
    }
}

// Only elements with removed entries are visited, so the clean-up of a big scene stays
// linear. An emptied element becomes a free slot (the others keep their order) and its
// target is released last, because that can destroy nodes whose destructors call back in.
void ActionManager::compact() {
    if (locked_ || dirty_.empty()) return;
    std::vector<RefPtr<Node>> graveyard;
    std::vector<size_t> dirty;
    dirty.swap(dirty_);
    for (size_t slot : dirty) {
        Element& el = elements_[slot];
        el.dirty = false;
        el.dropRemoved();
        if (el.size() != 0 || !el.target) continue;
        index_.erase(el.target.get());
        graveyard.push_back(std::move(el.target));
        el.paused = false;
        ++tombstones_;
    }
    if (tombstones_ > 64 && tombstones_ * 2 > elements_.size()) dropTombstones();
    graveyard.clear();
}

void ActionManager::dropTombstones() {
    std::erase_if(elements_, [](const Element& el) { return !el.target; });
    index_.clear();
    for (size_t i = 0; i < elements_.size(); ++i) index_[elements_[i].target.get()] = i;
    tombstones_ = 0;
}

} // namespace eng
