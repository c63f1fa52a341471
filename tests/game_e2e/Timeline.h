#pragma once
// Builds a script against absolute step numbers: commands at a step, dumps at a step.
#include <string>

#include "GameRun.h"

class Timeline {
public:
    explicit Timeline(const GameRun& game) : game_(game) {}

    /// Advances to `step` (steps counted from the launch); never goes back.
    Timeline& to(int step) {
        if (step > now_) script_ += "frames " + std::to_string(step - now_) + "\n";
        if (step > now_) now_ = step;
        return *this;
    }
    /// A script command at the current step (between steps, before the next one).
    Timeline& cmd(const std::string& line) {
        script_ += line + "\n";
        return *this;
    }
    /// The dump `name` taken once `step` steps have run.
    Timeline& dumpAt(int step, const std::string& name) {
        to(step);
        script_ += game_.dumpLine(name);
        return *this;
    }
    /// One dump per step from `first` to `last`, named "<prefix><step>".
    Timeline& dumpEvery(int first, int last, const std::string& prefix) {
        for (int s = first; s <= last; ++s) dumpAt(s, prefix + std::to_string(s));
        return *this;
    }
    const std::string& script() const { return script_; }

private:
    const GameRun& game_;
    std::string script_;
    int now_ = 0;
};
