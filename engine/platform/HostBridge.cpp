/*
 * Holds the current host bridge and carries its answers from any thread to the handler. The queue
 * and handler belong to each bridge object, so installing another bridge doesn't move them.
 */
#include "engine/platform/HostBridge.h"

namespace eng {
namespace {
/// Used until a host installs its own: nothing reaches a host.
class NoHost : public HostBridge {
public:
    bool send(const HostRequest&) override { return false; }
};
NoHost& noHost() {
    static NoHost host;
    return host;
}
HostBridge* installed = nullptr;
} // namespace

HostBridge* HostBridge::getInstance() { return installed ? installed : &noHost(); }
void HostBridge::setInstance(HostBridge* bridge) { installed = bridge; }

void HostBridge::postAnswer(int success, int item) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.emplace_back(success, item);
}

void HostBridge::drainAnswers() {
    std::vector<std::pair<int, int>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping empties the queue under the lock, and the handler runs after it is released. A
        // handler may therefore call postAnswer without deadlock; that answer waits for the next
        // drain. Without a handler the batch is discarded.
        batch.swap(answers_);
    }
    for (auto [success, item] : batch)
        if (handler_) handler_(success, item);
}

} // namespace eng
