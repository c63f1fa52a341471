#pragma once
// The host side of the purchase bridge on desktop and in headless runs. Every request is
// recorded (the "host" dump section). Notices ('P', 'Q', 8) are only logged. Sellable
// items are answered at once under --purchases accept|decline, and otherwise wait until
// answerOldest() (the script's `purchase` command or the window's purchase prompt).
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/HostBridge.h"
#include "hosts/desktop/HostOptions.h"

namespace host {

class DesktopHostBridge : public eng::HostBridge {
public:
    struct Record {
        eng::HostRequest request;
        enum class State { Notice, Pending, Accepted, Declined } state = State::Pending;
    };

    explicit DesktopHostBridge(PurchasePolicy policy) : policy_(policy) {}

    bool send(const eng::HostRequest& request) override;

    /// Answers the oldest unanswered sellable request. False when none waits.
    bool answerOldest(bool accept);
    bool hasPending() const { return !pending_.empty(); }
    /// The oldest unanswered request (valid while hasPending()).
    const eng::HostRequest& oldestPending() const { return records_[pending_.front()].request; }
    /// Its index in records() (valid while hasPending()).
    size_t oldestPendingRecord() const { return pending_.front(); }

    const std::vector<Record>& records() const { return records_; }
    nlohmann::json toJson() const;

    /// Notices expect no answer.
    static bool isNotice(int item);
    /// What the item grants, for the purchase prompt ("800 coins").
    static std::string describe(int item);

private:
    PurchasePolicy policy_;
    std::vector<Record> records_;
    std::deque<size_t> pending_; ///< indexes into records_, oldest first
};

} // namespace host
