#pragma once
// What a person's hands and eyes allow: how soon they react, how fast they tap, how far
// a tap lands from where it was meant, how well they judge speeds and hit points. The
// bot obeys these; `perfect` has none of them.
#include <string>

struct PlayerLimits {
    std::string name = "perfect";
    float reactionMs = 0;    ///< from a monster's first showing, or a change of target, to the tap
    float tapsPerSecond = 0; ///< every tap counts; 0: no limit
    float aimError = 0;      ///< Gaussian sigma of the tap point, design points
    float speedError = 0;    ///< relative error of the lead, one factor per target
    float hpError = 0;       ///< relative error of judged hit points and damage in flight

    /// The named profiles: perfect, expert, average, novice. False for an unknown name.
    static bool profile(const std::string& name, PlayerLimits& out);
    /// Steps of 1/60 s between two taps (0 without a limit).
    double tapInterval() const { return tapsPerSecond > 0 ? 60.0 / tapsPerSecond : 0.0; }
    /// Steps of 1/60 s of reaction, rounded to the nearest step.
    long reactionSteps() const { return long(reactionMs * 60.0f / 1000.0f + 0.5f); }
    bool unlimited() const {
        return reactionMs <= 0 && tapsPerSecond <= 0 && aimError <= 0 && speedError <= 0 && hpError <= 0;
    }
    /// "average: 300 ms, 3/s, 15 pt, 15 %, 30 %".
    std::string describe() const;
};
