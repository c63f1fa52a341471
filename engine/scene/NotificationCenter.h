#pragma once
// Named notifications ("event_come_to_foreground"). Observers are keyed by an owner
// object; posting calls every observer of the name in the order they were added. Adding
// or removing observers while posting is safe: new ones wait for the next post, removed
// ones are not called. The owner is kept alive while its callback runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
public:
    using Callback = std::function<void()>;

    NotificationCenter();
    ~NotificationCenter();

    static NotificationCenter* getInstance(); ///< the director's

    void addObserver(Ref* owner, const std::string& name, Callback fn);
    /// Removes the owner's observers of `name`.
    void removeObserver(Ref* owner, const std::string& name);
    /// Removes every observer of `owner`.
    void removeObserver(Ref* owner);
    void removeAllObservers();
    bool hasObserver(const Ref* owner, const std::string& name) const;
    void postNotification(const std::string& name);

private:
    struct Observer {
        Ref* owner = nullptr;
        std::string name;
        Callback fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

} // namespace eng
