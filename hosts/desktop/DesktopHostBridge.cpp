/*
 * Records and logs host requests and answers purchases, either at once by policy or later through
 * answerOldest. records_ keeps the history in order of arrival, while pending_ holds the positions
 * of purchases still waiting, so the oldest is answered first. Notices are recorded but never
 * queued for an answer.
 */
#include "hosts/desktop/DesktopHostBridge.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace host {

// The integer 8 is not the character '8', which describe lists as a pack and send treats as a
// purchase.
bool DesktopHostBridge::isNotice(int item) { return item == 'P' || item == 'Q' || item == 8; }

std::string DesktopHostBridge::describe(int item) {
    static const std::map<int, std::string> names = {
        {'4', "Lives: +5 lives"},
        {'5', "Coins: +800 coins"},
        {'6', "Gems: +80 gems"},
        {'7', "Prop pack: +6 freeze-all, +6 kill-all"},
        {'8', "Revive pack: +3 freeze-all, +3 kill-all, wall restored"},
        {'9', "Daily gift pack: +600 coins, +60 gems, +3 freeze-all, +3 kill-all, +5 lives"},
        {':', "Gift pack: +500 coins, +50 gems, +5 lives"},
        {';', "Starter pack: +300 coins, +30 gems, +2 freeze-all, +2 kill-all, +5 lives"},
        {'Z', "Login gift: +20 coins, +2 gems, +1 freeze-all, +1 kill-all, +1 life"},
    };
    auto it = names.find(item);
    // Unlisted items fall back to their number: 100 gives "Item 100".
    return it != names.end() ? it->second : "Item " + std::to_string(item);
}

bool DesktopHostBridge::send(const eng::HostRequest& request) {
    Record rec{request, Record::State::Pending};
    if (isNotice(request.item)) {
        rec.state = Record::State::Notice;
        records_.push_back(rec);
        eng::log("host: notice %d (%d, %d)", request.item, request.a, request.b);
        return true;
    }
    eng::log("host: purchase request %d (%d, %d)", request.item, request.a, request.b);
    records_.push_back(rec);
    // An index stays correct as records_ grows, provided that no earlier record is removed.
    pending_.push_back(records_.size() - 1);
    // Under Manual the request stays pending until answerOldest is called.
    if (policy_ != PurchasePolicy::Manual) answerOldest(policy_ == PurchasePolicy::Accept);
    return true;
}

bool DesktopHostBridge::answerOldest(bool accept) {
    if (pending_.empty()) return false;
    Record& rec = records_[pending_.front()];
    pending_.pop_front();
    rec.state = accept ? Record::State::Accepted : Record::State::Declined;
    eng::log("host: purchase %d %s", rec.request.item, accept ? "accepted" : "declined");
    // Answers travel through the queue so they reach the game on its next step, as the
    // Android export's do.
    postAnswer(accept ? 1 : 0, rec.request.item);
    return true;
}

nlohmann::json DesktopHostBridge::toJson() const {
    // Indexed by the numeric value of State, so the order here must match the enum's.
    static const char* states[] = {"notice", "pending", "accepted", "declined"};
    nlohmann::json out = nlohmann::json::array();
    for (const Record& r : records_)
        out.push_back({{"item", r.request.item},
                       {"a", r.request.a},
                       {"b", r.request.b},
                       {"state", states[int(r.state)]}});
    return out;
}

} // namespace host
