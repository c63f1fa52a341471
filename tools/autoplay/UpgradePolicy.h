#pragma once
// What the campaign buys between levels with the coins and gems it earned in play: the
// store's upgrades at the store's prices, written through the profile functions the store
// uses. The basic fruit's next grade comes first and the currency it costs is saved for
// it; the other currency buys the cheapest other upgrade (fruit level-ups with coins;
// evolutions, the fort and the wall with gems). Before a late guard level a kill-all pack
// comes first when none is left.
#include <string>
#include <vector>

class UpgradePolicy {
public:
    /// Coins and gems the campaign may still spend.
    struct Wallet {
        long coins = 0;
        long gems = 0;
    };
    struct Offer {
        std::string what;  ///< e.g. "fruit0 0|1", "fort 1"
        bool gems = false; ///< priced in gems (else coins)
        int price = 0;
        int kind = -1; ///< fruit kind, -1 for fort/wall
        int rank = 0;  ///< tie-break: lower first
    };

    /// Every upgrade the store offers now.
    static std::vector<Offer> offers();
    /// From this level index on, a guard level (every third) gets a kill-all pack first.
    static constexpr int kPropsFromLevel = 45;
    /// Buys while anything affordable is left, before level index `nextLevel`; returns
    /// what was bought.
    static std::vector<std::string> spend(Wallet& wallet, int nextLevel = 0);
    /// Every fruit at its last grade, fort and wall at level 3.
    static void maxOut();
    /// Fruit, fort and wall prices from the first grade to the last, in coins and gems.
    static Wallet fullPrice();

private:
    static bool buy(const Offer& offer);
};
