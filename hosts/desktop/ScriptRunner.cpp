/*
 * Plays a parsed script against the session as a resumable loop. next() takes commands from where
 * the last call stopped and passes each to run(), until one asks for game steps, ends the script
 * or fails. run() turns a command into one or two calls on the session, the clock, the bridge or
 * the settings store, and does not step the game itself. The caller must run the returned steps
 * before calling next() again, or later commands act too early.
 */
#include "hosts/desktop/ScriptRunner.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/SettingsStore.h"
#include "hosts/desktop/HostSession.h"

namespace host {
namespace {

// Expects a command that passed the parser's type check: std::stoi throws on text that is no int.
// A type other than the first three is stored as a string.
void writeSetting(const ScriptCommand& cmd) {
    auto* store = eng::SettingsStore::getInstance();
    if (cmd.valueType == "int") store->setInt(cmd.key, std::stoi(cmd.value));
    else if (cmd.valueType == "bool") store->setBool(cmd.key, cmd.value == "true" || cmd.value == "1");
    else if (cmd.valueType == "float") store->setFloat(cmd.key, std::stof(cmd.value));
    else store->setString(cmd.key, cmd.value);
}

} // namespace

ScriptRunner::Status ScriptRunner::next(long& steps) {
    steps = 0;
    while (nextIndex_ < commands_.size()) {
        // The index moves on before the command runs, so the next call resumes after it.
        const ScriptCommand& cmd = commands_[nextIndex_++];
        if (cmd.op == ScriptCommand::Op::Quit) return Status::Finished;
        if (cmd.op == ScriptCommand::Op::Wait || cmd.op == ScriptCommand::Op::Frames) {
            // May be 0, as for `wait 0`; the caller then simply asks again.
            steps = cmd.steps;
            return Status::Advance;
        }
        if (!run(cmd)) return Status::Failed;
        // A command can end the game; the commands after it are then not run.
        if (session_.isEnded()) return Status::Finished;
    }
    return Status::Finished;
}

bool ScriptRunner::run(const ScriptCommand& cmd) {
    using Op = ScriptCommand::Op;
    const eng::Vec2 p{cmd.x, cmd.y};
    switch (cmd.op) {
    // Both halves happen with no game step between them; a press that must last needs `down`,
    // `wait` and `up`.
    case Op::Tap:
        session_.touchBegan(p);
        session_.touchEnded(p);
        return true;
    case Op::Down: session_.touchBegan(p); return true;
    case Op::Move: session_.touchMoved(p); return true;
    case Op::Up: session_.touchEnded(p); return true;
    case Op::Cancel: session_.touchCancelled(p); return true;
    case Op::Back: session_.backKey(); return true;
    case Op::Background: session_.enterBackground(); return true;
    case Op::Foreground: session_.enterForeground(); return true;
    case Op::ClockAdvance: eng::Clock::advance(cmd.seconds); return true;
    case Op::ClockSet: eng::Clock::setFixedTime(cmd.seconds); return true;
    case Op::Purchase:
        // A missing request is only logged, and the script goes on.
        if (!session_.bridge().answerOldest(cmd.accept))
            eng::log("script line %d: purchase with no request waiting", cmd.line);
        return true;
    case Op::Answer: eng::HostBridge::getInstance()->postAnswer(cmd.accept ? 1 : 0, cmd.item); return true;
    case Op::Set: writeSetting(cmd); return true;
    case Op::Screenshot:
        // Without a renderer the screenshot is skipped with a log line; a write failure fails.
        if (session_.screenshot(cmd.path) || !session_.hasRenderer()) return true;
        error_ = "line " + std::to_string(cmd.line) + ": screenshot " + cmd.path + " failed";
        return false;
    case Op::Dump:
        if (session_.dump(cmd.path)) return true;
        error_ = "line " + std::to_string(cmd.line) + ": dump " + cmd.path + " failed";
        return false;
    // next() handles these three itself before it calls run().
    case Op::Wait:
    case Op::Frames:
    case Op::Quit: break;
    }
    return true;
}

} // namespace host
