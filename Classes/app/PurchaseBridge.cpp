#include "app/PurchaseBridge.h"

#include <numeric>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

namespace {
bool inRange(int item) { return item >= 0 && item < 256; }

struct Goods {
    int coins = 0, gems = 0, frozen = 0, killall = 0, lives = 0;
    bool dailyGift = false, loginGift = false;
};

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
    auto* host = eng::HostBridge::getInstance();
    if (!host->send({item, a, b})) host->postAnswer(0, item);
}

void PurchaseBridge::onAnswer(int success, int item) {
    bool closedPausing = inRange(item) && pausing_[item] > 0;
    if (closedPausing) --pausing_[item];
    answerMayResume_ = closedPausing && outstandingPausingRequests() == 0;
    if (success) creditItem(item);
    if (currentScene >= 0 && currentScene < int(receivers_.size()) && receivers_[currentScene]) {
        Receiver receiver = receivers_[currentScene]; // the receiver may replace itself
        receiver(success, item);
    }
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
