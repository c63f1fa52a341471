#include "tools/autoplay/UpgradePolicy.h"

#include <algorithm>

#include "app/Helper.h"
#include "data/FruitStats.h"
#include "store/StoreProps.h"
#include "store/StoreUpgrade.h"

std::vector<UpgradePolicy::Offer> UpgradePolicy::offers() {
    std::vector<Offer> out;
    for (int kind = 0; kind < 5; ++kind) {
        if (!Helper::isFruitKindAvailable(kind)) continue;
        const FruitGrade g = Helper::getFruitGrade(kind);
        const std::string name = "fruit" + std::to_string(kind) + " ";
        if (g.level < 2) {
            out.push_back({name + std::to_string(g.type) + "|" + std::to_string(g.level + 1), false,
                           FruitStats::price(g.type, g.level + 1), kind, kind});
        } else if (g.type % 4 < 3) {
            out.push_back({name + std::to_string(g.type + 1) + "|0", true, FruitStats::price(g.type + 1, 0),
                           kind, kind == 0 ? 0 : 2 + kind});
        }
    }
    if (const int w = Helper::getWeaponLevel(); w < StoreUpgrade::kMaxLevel)
        out.push_back({"fort " + std::to_string(w + 1), true, StoreUpgrade::kPrices[size_t(w + 1)], -1, 1});
    if (const int d = Helper::getDefenceLevel(); d < StoreUpgrade::kMaxLevel)
        out.push_back({"wall " + std::to_string(d + 1), true, StoreUpgrade::kPrices[size_t(d + 1)], -1, 2});
    return out;
}

bool UpgradePolicy::buy(const Offer& offer) {
    if (offer.kind >= 0) {
        FruitGrade g = Helper::getFruitGrade(offer.kind);
        if (offer.gems) {
            g = {g.type + 1, 0};
        } else {
            g.level += 1;
        }
        Helper::setFruitGrade(offer.kind, g);
    } else if (offer.what.rfind("fort", 0) == 0) {
        Helper::setWeaponLevel(Helper::getWeaponLevel() + 1);
    } else {
        Helper::setDefenceLevel(Helper::getDefenceLevel() + 1);
    }
    if (offer.gems) Helper::gemNumDesc(-offer.price);
    else Helper::coinNumDesc(-offer.price);
    Helper::storeTaskData("T2", 1);
    return true;
}

// The basic fruit fires most, so its next grade comes first: the currency it is priced in
// is saved for it; the other currency buys the cheapest other upgrade.
std::vector<std::string> UpgradePolicy::spend(Wallet& wallet, int nextLevel) {
    std::vector<std::string> bought;
    // A late guard (the map marks its level) outlasts any fruit the drops can buy: a
    // kill-all pack goes first when none is left.
    const auto& pack = StoreProps::kOffers[2];
    const bool guardNext = nextLevel >= kPropsFromLevel && nextLevel % 3 == 2;
    if (guardNext && Helper::getKillallNum() == 0 && wallet.gems >= pack.price &&
        Helper::getGemNum() >= pack.price) {
        Helper::gemNumDesc(-pack.price);
        Helper::killallNumDesc(pack.quantity);
        wallet.gems -= pack.price;
        bought.push_back("killall x" + std::to_string(pack.quantity));
    }
    for (;;) {
        std::vector<Offer> list = offers();
        auto basic = std::find_if(list.begin(), list.end(), [](const Offer& o) { return o.kind == 0; });
        const bool saving = basic != list.end();
        const bool savingGems = saving && basic->gems;
        std::erase_if(list, [&](const Offer& o) {
            const long have = o.gems ? std::min<long>(wallet.gems, Helper::getGemNum())
                                     : std::min<long>(wallet.coins, Helper::getCoinNum());
            const bool reserved = saving && o.kind != 0 && o.gems == savingGems;
            return o.price > have || reserved;
        });
        if (list.empty()) return bought;
        const Offer& pick = *std::min_element(list.begin(), list.end(), [](const Offer& a, const Offer& b) {
            if ((a.kind == 0) != (b.kind == 0)) return a.kind == 0;
            return a.price != b.price ? a.price < b.price : a.rank < b.rank;
        });
        (pick.gems ? wallet.gems : wallet.coins) -= pick.price;
        buy(pick);
        bought.push_back(pick.what);
    }
}

void UpgradePolicy::maxOut() {
    for (int kind = 0; kind < 5; ++kind) Helper::setFruitGrade(kind, {kind * 4 + 3, 2});
    Helper::setWeaponLevel(StoreUpgrade::kMaxLevel);
    Helper::setDefenceLevel(StoreUpgrade::kMaxLevel);
}

UpgradePolicy::Wallet UpgradePolicy::fullPrice() {
    Wallet w;
    for (int kind = 0; kind < 5; ++kind) {
        for (int type = kind * 4; type < kind * 4 + 4; ++type) {
            if (type > kind * 4) w.gems += FruitStats::price(type, 0);
            w.coins += FruitStats::price(type, 1) + FruitStats::price(type, 2);
        }
    }
    for (int l = 1; l <= StoreUpgrade::kMaxLevel; ++l) w.gems += 2L * StoreUpgrade::kPrices[size_t(l)];
    return w;
}
