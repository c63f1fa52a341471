#pragma once
// The screen under the store (the level map or the battle), reached only through its
// null-checked instance pointer chosen by whichScene.
class StoreBelow {
public:
    /// Refreshes the gem display below; shows the map's task halos when `tasksDone`.
    static void refreshGems(bool tasksDone);
    /// The same for the coin display.
    static void refreshCoins(bool tasksDone);
    /// Shows the new prop counts on the battle's prop buttons.
    static void refreshProps();
    /// Removes the veil (tag 399) the opener put under the store.
    static void removeVeil();
    /// The store left the stage: the map's count of open dialogs goes down by one.
    static void storeClosed();

    static constexpr int kVeilTag = 399;
};
