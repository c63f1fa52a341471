// One director step over many nodes that each run RepeatForever(Sequence(MoveBy, MoveBy)).
#include <benchmark/benchmark.h>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <vector>

namespace {

void BM_StepRepeatForeverSequences(benchmark::State& state) {
    eng::Director::reset();
    auto* d = eng::Director::getInstance();
    auto scene = eng::Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < state.range(0); ++i) {
        auto n = eng::Node::create();
        n->setPosition(float(i % 480), float(i % 720));
        scene->addChild(n);
        n->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5f, {10, 0}), eng::MoveBy::create(0.5f, {-10, 0}))));
    }
    for (auto _ : state) d->step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene.reset();
    eng::Director::reset();
}
// The machine is shared: the minimum over repetitions is the figure least disturbed.
BENCHMARK(BM_StepRepeatForeverSequences)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

} // namespace

namespace {
// Floor: the same nodes moved directly, without actions (memory traffic of the nodes alone).
void BM_MoveNodesDirectly(benchmark::State& state) {
    eng::Director::reset();
    auto scene = eng::Scene::create();
    std::vector<eng::RefPtr<eng::Node>> nodes;
    for (int i = 0; i < state.range(0); ++i) {
        auto n = eng::Node::create();
        scene->addChild(n);
        nodes.push_back(n);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.5f;
        for (auto& n : scene->getChildren()) n->setPosition(x, x);
    }
    nodes.clear();
    scene.reset();
    eng::Director::reset();
}
BENCHMARK(BM_MoveNodesDirectly)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
