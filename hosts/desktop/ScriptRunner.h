#pragma once
// Runs parsed script commands against a HostSession. Commands run in order until one
// advances time (wait, frames): the caller then runs that many steps and asks again.
// Only time-advancing commands step the game, so lines before the first `wait` act
// before the first step.
#include <string>
#include <vector>

#include "hosts/desktop/ScriptCommand.h"

namespace host {

class HostSession;

class ScriptRunner {
public:
    enum class Status { Advance, Finished, Failed };

    ScriptRunner(std::vector<ScriptCommand> commands, HostSession& session)
        : commands_(std::move(commands)), session_(session) {}

    /// Runs commands up to the next one that advances time. Advance: `steps` to run.
    /// Finished: the script ended or quit. Failed: see error().
    Status next(long& steps);
    const std::string& error() const { return error_; }

private:
    /// False on a failure (error_ set).
    bool run(const ScriptCommand& cmd);

    std::vector<ScriptCommand> commands_;
    size_t nextIndex_ = 0;
    HostSession& session_;
    std::string error_;
};

} // namespace host
