#pragma once
// What the campaign buys in the store between levels, as a plain rule a player can
// follow, from what the store shows (grades, prices, held props, the money):
//  1. from level 40 on, a kill-all pack while fewer than two kill-alls are held (a late
//     guard outlasts any fruit the drops can buy; a reborn one takes two);
//  2. the basic fruit's next grade, and the currency it is priced in is kept for it;
//  3. with the other currency, the wall's next level first (gems: a bare wall falls to a
//     single blow of most monsters), then the cheapest other upgrade (right-rack level-ups
//     with coins; evolutions and the fort with gems).
// Asked again after every purchase, it buys while anything is affordable. The campaign
// buys through the store's screens.
#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/MenuPlayer.h"

class UpgradePolicy {
public:
    struct Offer {
        std::string what;  ///< e.g. "fruit0 0|1", "fort 1", "killall x3"
        bool gems = false; ///< priced in gems (else coins)
        int price = 0;
        MenuPlayer::Purchase purchase;
        int rank = 0; ///< tie-break: lower first
    };

    /// Every upgrade the store offers now.
    static std::vector<Offer> offers();
    /// From this level index on, kill-all packs are bought first while fewer than
    /// kKillallsKept are held.
    static constexpr int kPropsFromLevel = 39;
    static constexpr int kKillallsKept = 2;
    /// The next purchase before level index `nextLevel` with the money held, if any.
    static std::optional<Offer> next(int nextLevel);
    /// Every fruit at its last grade, fort and wall at level 3.
    static void maxOut();
    /// Fruit, fort and wall prices from the first grade to the last, in coins and gems.
    struct Price {
        long coins = 0;
        long gems = 0;
    };
    static Price fullPrice();
};
