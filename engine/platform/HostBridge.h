#pragma once
// The one channel between the game and its host app: requests go out (an item code and
// two integers), answers come back (success and item). Hosts implement `send`: the JNI
// bridge calls into the activity, the desktop host shows its purchase simulator, the
// headless runner records requests and answers them from the script.
//
// Answers may arrive on any thread; postAnswer only queues them. The director drains the
// queue at the start of every step (paused or not) and hands each answer to the game's
// answer handler on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

struct HostRequest {
    int item = 0, a = 0, b = 0;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    /// The installed bridge; a built-in one that delivers nothing when none is set.
    static HostBridge* getInstance();
    /// Not owned; null restores the built-in one.
    static void setInstance(HostBridge* bridge);

    /// Sends a request to the host. False when it could not be delivered (no host method).
    virtual bool send(const HostRequest& request) = 0;

    /// Thread-safe: queue an answer from the host.
    void postAnswer(int success, int item);
    /// Main thread: hand every queued answer, in order, to the answer handler.
    void drainAnswers();
    /// The game's receiver of answers (set once at start-up).
    void setAnswerHandler(std::function<void(int success, int item)> handler) {
        handler_ = std::move(handler);
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<int, int>> answers_;
    std::function<void(int, int)> handler_;
};

} // namespace eng
