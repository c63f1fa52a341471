#pragma once
// The store's side of the battle tutorial's store lesson: the fruit tab tells it when it
// is shown and when its upgrade button is pressed.
class StoreTutorial {
public:
    /// The fruit tab has entered the stage (the store opened or the tab was selected).
    static void fruitTabEntered();
    /// The fruit tab's upgrade button was pressed, before anything is bought.
    static void upgradePressed();
};
