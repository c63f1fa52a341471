/*
 * Runs a script against a HostSession without a window. The runner hands out a number of steps,
 * the loop plays them, and control goes back to the runner until it reports Finished or Failed.
 */
#include "hosts/desktop/HeadlessHost.h"

#include <cstdio>
#include <memory>

#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "hosts/desktop/HostSession.h"
#include "hosts/desktop/ScriptRunner.h"

namespace host {

int runHeadless(const HostOptions& options, std::vector<ScriptCommand> script) {
    // Locals die in reverse order, so the renderer goes before the context it was created under,
    // and the session, scoped below, goes before both.
    std::unique_ptr<eng::EglOffscreenContext> context;
    std::unique_ptr<eng::GLES2Renderer> renderer;
    if (!options.noRender) {
        context = eng::EglOffscreenContext::create(options.width, options.height);
        if (context) renderer = eng::GLES2Renderer::create();
        if (!renderer) {
            std::fprintf(stderr, "vorelund: no offscreen GLES2 context (try --no-render)\n");
            return 3;
        }
    }
    int status = 0;
    {
        HostSession session(options, renderer.get());
        if (!session.launch(nullptr)) return 1;
        ScriptRunner runner(std::move(script), session);
        long steps = 0;
        for (;;) {
            ScriptRunner::Status s = runner.next(steps);
            if (s == ScriptRunner::Status::Failed) {
                std::fprintf(stderr, "vorelund: script %s: %s\n", options.script.c_str(),
                             runner.error().c_str());
                status = 1;
                break;
            }
            if (s == ScriptRunner::Status::Finished) break;
            // An ended session cuts the steps short, yet the runner is still asked again: only its
            // status ends the outer loop.
            for (long i = 0; i < steps && !session.isEnded(); ++i) session.step();
        }
    }
    return status;
}

} // namespace host
