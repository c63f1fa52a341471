#pragma once
// Purchase requests and their answers. A request goes to the host through the engine's
// host bridge; the answer is credited here on the main thread and handed to the screen on
// top (by currentScene). Requests that paused the director are counted per item, so a
// receiver knows whether an answer may resume the game.
//
// A request for a sellable item stays pending, in the profile ("PAYPENDING"), until an
// answer for that item comes, across restarts too: a payment that completes after the game
// was killed is still credited. Each pending request takes one answer; a success credits
// its goods in the same batch that closes the request. An answer for a sellable item with
// no request pending (never asked, or answered already) is logged and goes no further.
#include <array>
#include <functional>

class PurchaseBridge {
public:
    using Receiver = std::function<void(int success, int item)>;

    static PurchaseBridge& getInstance();

    /// Pauses the director when asked and sends the request. An undeliverable request
    /// is answered with a failure on the next step, so a paused requester resumes.
    void request(int item, int a, int b, bool pauseDirector);
    /// Main thread: closes the item's oldest pending request (a success credits it), then
    /// calls the receiver of the current scene (2 battle, 3 level map; nobody for the
    /// others). An unasked or repeated answer for a sellable item stops at a log line.
    void onAnswer(int success, int item);

    void setReceiver(int sceneId, Receiver receiver);
    void clearReceiver(int sceneId);

    /// During a receiver call: this answer closed a request that paused the director and
    /// no other pausing request is outstanding.
    bool answerMayResume() const { return answerMayResume_; }
    int outstandingPausingRequests() const;

    static bool isSellable(int item);
    /// Requests of the item waiting for their answer (kept in the profile).
    static int pendingRequests(int item);
    /// Adds the goods of a sellable item to the profile; other codes add nothing.
    static void creditItem(int item);

    /// Forgets the pausing counts and receivers (tests, restart of the app object); the
    /// pending requests stay in the profile.
    void reset();

private:
    std::array<int, 256> pausing_{};
    std::array<Receiver, 4> receivers_{};
    bool answerMayResume_ = false;
};
