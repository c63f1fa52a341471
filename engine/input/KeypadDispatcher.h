#pragma once
// The Android back key, delivered to every enabled handler in the order they enabled it.
// Handlers may enable or disable (themselves or others) during delivery: a handler added
// then waits for the next key, a removed one gets nothing more.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

/// Retained while registered, like touch handlers.
class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    virtual void keyBackClicked() = 0;
};

class KeypadDispatcher {
public:
    KeypadDispatcher();
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    /// Adding a registered handler again keeps its place.
    void addDelegate(KeypadHandler* handler);
    void removeDelegate(KeypadHandler* handler);
    void removeAllDelegates();
    bool isRegistered(const KeypadHandler* handler) const;
    void dispatchBackClicked();

private:
    struct Entry {
        KeypadHandler* handler = nullptr;
        RefPtr<Ref> owner;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace eng
