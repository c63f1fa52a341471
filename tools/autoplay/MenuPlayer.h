#pragma once
// Plays the screens between battles the way a player does, with taps on what is shown:
// the main menu's start button, the level nodes of the map (dragging the map when a node
// is under a bar), the result's buttons, the store's tabs, arrows and buy buttons, and the
// daily-task dialog. Each tap waits for the screen to settle, for the player's reaction
// and for the tap rate. Reads only what the screens show.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

class Finger;
namespace eng {
class Node;
}

class MenuPlayer {
public:
    /// `step` advances the game by one step (the campaign's clock and counters follow it).
    MenuPlayer(Finger& finger, std::function<void()> step) : finger_(finger), step_(std::move(step)) {}

    /// What a store purchase is: a fruit kind's next grade, the fort, the wall or a props
    /// offer of the props tab (cell 0-3).
    struct Purchase {
        enum class Kind { Fruit, Fort, Wall, Props } kind = Kind::Fruit;
        int index = 0; ///< fruit kind 0-4 or props cell 0-3
    };

    /// The main menu's start button, then the level map.
    bool toLevelMap();
    enum class Start { Started, NoLives, Failed };
    /// On the map: taps the level's node (twice when the avatar stands elsewhere) until
    /// the battle opens.
    Start startLevel(int level);
    /// The map's life counter, and the seconds its timer shows to the next life (-1 when
    /// full or not shown).
    int livesShown() const;
    int secondsToNextLife() const;
    /// The result layer's button (GameOver::kMainTag, kRestartTag, kStoreTag, kNextTag)
    /// once its menu takes touches; true when the battle or the map came up.
    bool resultButton(int tag);
    /// The pause button, then the pause layer's main button: back to the map.
    bool leaveBattle();
    /// Opens the store from the map or the result, buys, and closes it; true when the
    /// purchase changed what the store shows.
    bool openStore();
    bool buy(const Purchase& what);
    bool closeStore();
    /// Opens the daily tasks from the map, takes the bonus when the button offers it, and
    /// closes the dialog; `collected` tells whether the bonus was taken.
    bool lookAtTasks(bool& collected);
    /// A lesson's spotlight holds the screen: a tap in its light, where the hand points.
    bool tapSpotlight();
    /// Steps until `done` or `seconds` of game time have passed.
    bool waitUntil(const std::function<bool()>& done, float seconds);
    void wait(float seconds);

private:
    /// Waits for the finger and the reaction, then taps the node's centre.
    bool tapNode(const eng::Node* node);
    bool tapAt(eng::Vec2 world);
    /// Drags the map so that the level's node lies between the bars.
    bool bringIntoView(int level);

    Finger& finger_;
    std::function<void()> step_;
};
