#pragma once
// The end of the engine's process-wide services, in one order, whichever of them a
// program used (game, headless runner, bot, benchmarks, tests):
//  1. the scenes (exit and clean-up, while every other service still works), then what
//     the director runs: actions, schedules, touch and key handlers, notifications;
//  2. the caches of what scenes draw: animations, particle definitions, sprite frames,
//     fonts, then the textures they all refer to;
//  3. the dump sections, the audio engine and the host bridge;
//  4. the settings store last, so writes made by exit code above are kept.
// The services themselves are never destroyed, only emptied: objects that static
// destructors release later still find them, and a service used afterwards starts
// again empty.
namespace eng {

/// Ends the services now (a host that stops). Safe to call more than once.
void shutdownEngine();

/// Makes shutdownEngine run when the process exits (once, whoever calls it first).
/// Every service calls it when it is first used.
void shutdownEngineAtExit();

} // namespace eng
