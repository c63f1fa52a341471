#pragma once

/// The global-settings step of the launch.
class WordsContainer {
public:
    /// First-run profile, scene ids, sound and font names, switches, digit-atlas cell.
    static void init();
};
