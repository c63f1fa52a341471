/*
 * Sends purchase requests to the host and settles their answers. A request for a sellable code is
 * first recorded in the profile list; its answer removes one matching entry, credits the goods on
 * success and then reaches the current scene's receiver. Pausing requests are counted in memory,
 * apart from that list, to decide whether an answer may resume the game.
 */
#include "app/PurchaseBridge.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileLists.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

namespace {
// Guards the index into pausing_, which has 256 slots.
bool inRange(int item) { return item >= 0 && item < 256; }

// Pending requests: the item codes, one per request, each followed by "|".
constexpr const char* kPendingKey = "PAYPENDING";

// Codes are stored as decimal numbers: a request for '5' is kept as "53|". A code that goodsFor
// does not know is dropped here, and so leaves the profile with the next writePending.
std::vector<int> readPending() {
    std::vector<int> items;
    for (const auto& f : ProfileLists::read(kPendingKey, "", "|")) {
        if (f.empty()) continue;
        int item = std::atoi(f.c_str());
        if (PurchaseBridge::isSellable(item)) items.push_back(item);
    }
    return items;
}

void writePending(const std::vector<int>& items) {
    std::vector<std::string> fields;
    for (int item : items) fields.push_back(std::to_string(item));
    ProfileLists::write(kPendingKey, fields, "|");
}

// Closes one pending request of the item; false when none was pending.
bool closePending(int item) {
    std::vector<int> items = readPending();
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return false;
    items.erase(it);
    writePending(items);
    return true;
}

// The bundles in goodsFor fill this by position, so the order of the fields matters.
struct Goods {
    int coins = 0, gems = 0, frozen = 0, killall = 0, lives = 0;
    bool dailyGift = false, loginGift = false;
};

// The single-item cases set just their own fields and rely on the caller passing a fresh Goods.
// For an unknown code g stays untouched and the result is false, which is also how isSellable
// tells the codes apart.
bool goodsFor(int item, Goods& g) {
    switch (item) {
    case '4': g.lives = 5; return true;
    case '5': g.coins = 800; return true;
    case '6': g.gems = 80; return true;
    case '7':
        g.frozen = 6;
        g.killall = 6;
        return true;
    case '8':
        g.frozen = 3;
        g.killall = 3;
        return true;
    // Read by position: 600 coins, 60 gems, 3 frozen, 3 killall, 5 lives and the daily gift mark.
    case '9': g = {600, 60, 3, 3, 5, true, false}; return true;
    case ':': g = {500, 50, 0, 0, 5, false, false}; return true;
    case ';': g = {300, 30, 2, 2, 5, false, false}; return true;
    case 'Z': g = {20, 2, 1, 1, 1, false, true}; return true;
    default: return false;
    }
}
} // namespace

PurchaseBridge& PurchaseBridge::getInstance() {
    static PurchaseBridge bridge;
    return bridge;
}

void PurchaseBridge::request(int item, int a, int b, bool pauseDirector) {
    if (pauseDirector) {
        eng::Director::getInstance()->pause();
        if (inRange(item)) ++pausing_[item];
    }
    // Recorded before the send, so that the answer finds its entry even if the game ends in
    // between.
    if (isSellable(item)) {
        std::vector<int> items = readPending();
        items.push_back(item);
        writePending(items);
    }
    auto* host = eng::HostBridge::getInstance();
    if (!host->send({item, a, b})) host->postAnswer(0, item);
}

int PurchaseBridge::pendingRequests(int item) {
    auto items = readPending();
    return int(std::count(items.begin(), items.end(), item));
}

void PurchaseBridge::onAnswer(int success, int item) {
    if (isSellable(item)) {
        eng::SettingsStore::Batch whole; // the request closed and its goods together
        if (!closePending(item)) {
            eng::log("purchase: %s answer for item %d with no request pending; nothing credited",
                     success ? "a successful" : "a failed", item);
            // Leaves before the pausing count and the receiver, so a repeated answer neither uses
            // up another request's count nor reaches the scene.
            return;
        }
        if (success) creditItem(item);
    }
    // With two pausing requests out, the first answer brings the total to 1 and may not resume;
    // the second brings it to 0 and may. A request from before a restart has no count here, so its
    // answer alone never allows a resume.
    bool closedPausing = inRange(item) && pausing_[item] > 0;
    if (closedPausing) --pausing_[item];
    answerMayResume_ = closedPausing && outstandingPausingRequests() == 0;
    // Without a receiver for the scene the goods are still credited, since that happened above.
    if (currentScene >= 0 && currentScene < int(receivers_.size()) && receivers_[currentScene]) {
        Receiver receiver = receivers_[currentScene]; // the receiver may replace itself
        receiver(success, item);
    }
    // The flag holds for the duration of the receiver call and reads false outside it.
    answerMayResume_ = false;
}

void PurchaseBridge::setReceiver(int sceneId, Receiver receiver) {
    if (sceneId >= 0 && sceneId < int(receivers_.size())) receivers_[sceneId] = std::move(receiver);
}

void PurchaseBridge::clearReceiver(int sceneId) { setReceiver(sceneId, nullptr); }

int PurchaseBridge::outstandingPausingRequests() const {
    return std::accumulate(pausing_.begin(), pausing_.end(), 0);
}

bool PurchaseBridge::isSellable(int item) {
    Goods g;
    return goodsFor(item, g);
}

void PurchaseBridge::creditItem(int item) {
    Goods g;
    if (!goodsFor(item, g)) return;
    eng::SettingsStore::Batch whole; // a crash keeps all of the goods or none
    if (g.coins) Helper::coinNumDesc(g.coins);
    if (g.gems) Helper::gemNumDesc(g.gems);
    if (g.frozen) Helper::frozenNumDesc(g.frozen);
    if (g.killall) Helper::killallNumDesc(g.killall);
    if (g.lives) Helper::lifedesc(g.lives);
    if (g.dailyGift) Helper::SetDailyGift();
    if (g.loginGift) Helper::SetLoginGift();
}

void PurchaseBridge::reset() {
    pausing_.fill(0);
    for (auto& r : receivers_) r = nullptr;
    answerMayResume_ = false;
}
