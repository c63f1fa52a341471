#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: null action or target ignored");
        return;
    }
    Element* el = find(target);
    if (!el) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->paused = paused;
        el = fresh.get();
        index_[target] = el;
        elements_.push_back(std::move(fresh));
    }
    if (paused || pausedTargets_.count(target)) el->paused = true;
    el->actions.push_back({action, inStep_ ? stepId_ : 0});
    action->startWithTarget(target);
}

// A removed entry only loses its action; the vector shape and the element (which holds
// the target) stay until compact(), which waits for the end of a running step.
void ActionManager::removeAt(Element& el, size_t index) {
    RefPtr<Action> action = std::move(el.actions[index].action);
    needsCompact_ = true;
    if (action) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* el = find(action->getOriginalTarget());
    if (!el) return;
    for (size_t i = 0; i < el->actions.size(); ++i) {
        if (el->actions[i].action.get() == action) {
            removeAt(*el, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (size_t i = 0; i < el->actions.size(); ++i) {
        Action* a = el->actions[i].action.get();
        if (a && a->getTag() == tag) {
            removeAt(*el, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (size_t i = el->actions.size(); i-- > 0;) {
        Action* a = el->actions[i].action.get();
        if (a && a->getTag() == tag) removeAt(*el, i);
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (size_t i = el->actions.size(); i-- > 0;)
        if (el->actions[i].action) removeAt(*el, i);
    needsCompact_ = true;
    compact();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* el = elements_[i].get();
        for (size_t j = el->actions.size(); j-- > 0;)
            if (el->actions[j].action) removeAt(*el, j);
    }
    needsCompact_ = true;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* el = find(target);
    if (!el) return nullptr;
    for (auto& e : el->actions)
        if (e.action && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* el = find(target);
    if (!el) return 0;
    return static_cast<int>(std::count_if(el->actions.begin(), el->actions.end(),
                                          [](const Entry& e) { return e.action != nullptr; }));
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
    Element* el = find(target);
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
    for (size_t i = 0; i < elements_.size(); ++i) stepElement(*elements_[i], dt);
    locked_ = false;
    inStep_ = false;
    compact();
}

void ActionManager::stepElement(Element& el, float dt) {
    for (size_t j = 0; j < el.actions.size() && !el.paused; ++j) {
        if (el.actions[j].addedInStep == stepId_) continue;
        RefPtr<Action> action = el.actions[j].action;
        if (!action) continue;
        action->step(dt);
        // The step may have stopped it already (a callback stopping its own target).
        if (action->isDone() && j < el.actions.size() && el.actions[j].action == action) removeAt(el, j);
    }
}

// Elements leave in two phases: out of the containers first, then released, because
// releasing a target can destroy nodes whose destructors call back in here.
void ActionManager::compact() {
    if (locked_ || !needsCompact_) return;
    needsCompact_ = false;
    std::vector<std::unique_ptr<Element>> graveyard;
    for (auto& el : elements_) {
        std::erase_if(el->actions, [](const Entry& e) { return !e.action; });
        if (el->actions.empty()) {
            index_.erase(el->target.get());
            graveyard.push_back(std::move(el));
        }
    }
    std::erase_if(elements_, [](const auto& el) { return !el; });
    graveyard.clear();
}

} // namespace eng
