/*
 * Keeps a flat list of shared observer records and calls those whose name matches a posted one.
 * Removal drops a record from the list and also sets its removed flag. A post under way walks its
 * own copy of the list, so the flag is how it learns of the removal.
 */
#include "engine/scene/NotificationCenter.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace eng {

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter* NotificationCenter::getInstance() {
    return Director::getInstance()->getNotificationCenter();
}

// Repeated calls with the same owner and name add separate records: each is called on a post, and
// one removeObserver drops them all.
void NotificationCenter::addObserver(Ref* owner, const std::string& name, Callback fn) {
    auto o = std::make_shared<Observer>();
    o->owner = owner;
    o->name = name;
    o->fn = std::move(fn);
    observers_.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Ref* owner, const std::string& name) {
    std::erase_if(observers_, [&](const auto& o) {
        bool match = o->owner == owner && o->name == name;
        if (match) o->removed = true;
        return match;
    });
}

void NotificationCenter::removeObserver(Ref* owner) {
    std::erase_if(observers_, [&](const auto& o) {
        if (o->owner == owner) o->removed = true;
        return o->owner == owner;
    });
}

void NotificationCenter::removeAllObservers() {
    for (auto& o : observers_) o->removed = true;
    observers_.clear();
}

bool NotificationCenter::hasObserver(const Ref* owner, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->owner == owner && o->name == name; });
}

// Posting walks a copy; the shared entries keep each callback alive while it runs even
// if the observer removes itself.
void NotificationCenter::postNotification(const std::string& name) {
    auto snapshot = observers_;
    for (auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        // Without an owner, or with one no RefPtr holds (count 0), the callback runs with no hold
        // taken.
        RefPtr<Ref> keep = o->owner && o->owner->referenceCount() > 0 ? RefPtr<Ref>(o->owner) : RefPtr<Ref>();
        o->fn();
    }
}

} // namespace eng
