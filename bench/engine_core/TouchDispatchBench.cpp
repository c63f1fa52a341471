// A whole tap (began, moved, ended) through many registered handlers, the last of which
// claims it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace {

struct Handler : eng::TouchHandler {
    bool claims = false;
    int moves = 0;
    bool onTouchBegan(eng::Touch*) override { return claims; }
    void onTouchMoved(eng::Touch*) override { ++moves; }
};

void BM_TapThroughHandlers(benchmark::State& state) {
    eng::Director::reset();
    eng::TouchDispatcher* td = eng::Director::getInstance()->getTouchDispatcher();
    std::vector<std::unique_ptr<Handler>> handlers;
    for (int i = 0; i < state.range(0); ++i) {
        handlers.push_back(std::make_unique<Handler>());
        handlers.back()->claims = i == 0; // registered first, served last among equals
        td->addTargetedDelegate(handlers.back().get(), -(i % 8), true);
    }
    for (auto _ : state) {
        td->touchBegan(0, {10, 10});
        td->touchMoved(0, {11, 10});
        td->touchEnded(0, {11, 10});
    }
    benchmark::DoNotOptimize(handlers[0]->moves);
    eng::Director::reset();
}
BENCHMARK(BM_TapThroughHandlers)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
