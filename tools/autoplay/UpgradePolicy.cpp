#include "tools/autoplay/UpgradePolicy.h"

#include <algorithm>

#include "app/Helper.h"
#include "data/FruitStats.h"
#include "store/StoreProps.h"
#include "store/StoreUpgrade.h"

namespace {
using Kind = MenuPlayer::Purchase::Kind;
constexpr int kKillallPackCell = 2; ///< the props tab's "Seckill!" x3
} // namespace

std::vector<UpgradePolicy::Offer> UpgradePolicy::offers() {
    std::vector<Offer> out;
    for (int kind = 0; kind < 5; ++kind) {
        if (!Helper::isFruitKindAvailable(kind)) continue;
        const FruitGrade g = Helper::getFruitGrade(kind);
        const std::string name = "fruit" + std::to_string(kind) + " ";
        if (g.level < 2) {
            out.push_back({name + std::to_string(g.type) + "|" + std::to_string(g.level + 1),
                           false,
                           FruitStats::price(g.type, g.level + 1),
                           {Kind::Fruit, kind},
                           kind});
        } else if (g.type % 4 < 3) {
            out.push_back({name + std::to_string(g.type + 1) + "|0",
                           true,
                           FruitStats::price(g.type + 1, 0),
                           {Kind::Fruit, kind},
                           kind == 0 ? 0 : 2 + kind});
        }
    }
    if (const int w = Helper::getWeaponLevel(); w < StoreUpgrade::kMaxLevel)
        out.push_back({"fort " + std::to_string(w + 1),
                       true,
                       StoreUpgrade::kPrices[size_t(w + 1)],
                       {Kind::Fort, 0},
                       1});
    if (const int d = Helper::getDefenceLevel(); d < StoreUpgrade::kMaxLevel)
        out.push_back({"wall " + std::to_string(d + 1),
                       true,
                       StoreUpgrade::kPrices[size_t(d + 1)],
                       {Kind::Wall, 0},
                       2});
    return out;
}

// The basic fruit fires most, so its next grade comes first: the currency it is priced in
// is saved for it. The other currency buys the wall's next level first (a bare wall falls
// to a single blow of most monsters), then the cheapest other upgrade.
std::optional<UpgradePolicy::Offer> UpgradePolicy::next(int nextLevel) {
    const long coins = Helper::getCoinNum(), gems = Helper::getGemNum();
    // A late guard outlasts any fruit the drops can buy, and a reborn one takes two
    // kill-alls: late in the game a pack goes first while fewer than two are held.
    const auto& pack = StoreProps::kOffers[kKillallPackCell];
    if (nextLevel >= kPropsFromLevel && Helper::getKillallNum() < kKillallsKept && gems >= pack.price)
        return Offer{"killall x" + std::to_string(pack.quantity),
                     true,
                     pack.price,
                     {Kind::Props, kKillallPackCell},
                     0};
    std::vector<Offer> list = offers();
    auto basic = std::find_if(list.begin(), list.end(), [](const Offer& o) {
        return o.purchase.kind == Kind::Fruit && o.purchase.index == 0;
    });
    const bool saving = basic != list.end();
    const bool savingGems = saving && basic->gems;
    std::erase_if(list, [&](const Offer& o) {
        const bool isBasic = o.purchase.kind == Kind::Fruit && o.purchase.index == 0;
        const bool reserved = saving && !isBasic && o.gems == savingGems;
        return o.price > (o.gems ? gems : coins) || reserved;
    });
    if (list.empty()) return std::nullopt;
    return *std::min_element(list.begin(), list.end(), [](const Offer& a, const Offer& b) {
        const bool aBasic = a.purchase.kind == Kind::Fruit && a.purchase.index == 0;
        const bool bBasic = b.purchase.kind == Kind::Fruit && b.purchase.index == 0;
        if (aBasic != bBasic) return aBasic;
        const bool aWall = a.purchase.kind == Kind::Wall, bWall = b.purchase.kind == Kind::Wall;
        if (aWall != bWall) return aWall;
        return a.price != b.price ? a.price < b.price : a.rank < b.rank;
    });
}

void UpgradePolicy::maxOut() {
    for (int kind = 0; kind < 5; ++kind) Helper::setFruitGrade(kind, {kind * 4 + 3, 2});
    Helper::setWeaponLevel(StoreUpgrade::kMaxLevel);
    Helper::setDefenceLevel(StoreUpgrade::kMaxLevel);
}

UpgradePolicy::Price UpgradePolicy::fullPrice() {
    Price w;
    for (int kind = 0; kind < 5; ++kind) {
        for (int type = kind * 4; type < kind * 4 + 4; ++type) {
            if (type > kind * 4) w.gems += FruitStats::price(type, 0);
            w.coins += FruitStats::price(type, 1) + FruitStats::price(type, 2);
        }
    }
    for (int l = 1; l <= StoreUpgrade::kMaxLevel; ++l) w.gems += 2L * StoreUpgrade::kPrices[size_t(l)];
    return w;
}
