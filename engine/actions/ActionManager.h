#pragma once
// Runs actions on their targets, once per step, targets in the order they first got an
// action and each target's actions in the order they were started. A running action
// holds its target; stopping an action (also from inside a callback of the same step)
// never frees the target before the step ends. Actions added during a step start moving
// on the next step.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (calls startWithTarget). `paused` pauses the target.
    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    /// Drops everything known about a node that is being destroyed.
    void forgetTarget(const Node* target);

    /// Marks the start of a step: actions added from here until update() ends wait for
    /// the next step. update() without beginStep() starts a step itself.
    void beginStep();
    /// Ends a step in which update() is not called (paused director).
    void endStep() { inStep_ = false; }
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;         ///< null once removed, until compact()
        unsigned long addedInStep = 0; ///< 0: added between steps
    };
    // Elements live by value in one array (a step walks it front to back) and keep their
    // first action inline: most targets run one action at a time.
    struct Element {
        RefPtr<Node> target; ///< null marks a free slot
        Entry first;
        std::vector<Entry> more;
        bool hasFirst = false;
        bool paused = false;
        bool dirty = false; ///< has removed entries waiting for compact()
        size_t size() const { return hasFirst ? 1 + more.size() : 0; }
        Entry& at(size_t i) { return i == 0 ? first : more[i - 1]; }
        const Entry& at(size_t i) const { return i == 0 ? first : more[i - 1]; }
        void push(Entry e);
        void dropRemoved();
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    size_t slotOf(const Node* target) const;
    void stepElement(size_t slot, float dt);
    void prefetchAhead(size_t slot) const;
    void removeAt(size_t slot, size_t index);
    void compact();
    void dropTombstones();

    std::vector<Element> elements_; ///< in order of each target's first action
    std::unordered_map<const Node*, size_t> index_;
    std::unordered_set<const Node*> pausedTargets_;
    std::vector<size_t> dirty_;
    size_t tombstones_ = 0;
    unsigned long stepId_ = 0;
    bool inStep_ = false;
    bool locked_ = false;
};

} // namespace eng
