#pragma once
// The Android back key, delivered to every enabled handler in the order they enabled it.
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
    void addDelegate(KeypadHandler* handler);
    void removeDelegate(KeypadHandler* handler);
    void dispatchBackClicked();
    // storage and implementation in KeypadDispatcher.cpp
};

} // namespace eng
