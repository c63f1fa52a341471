#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "app/Helper.h"
#include "app/SaveFailureNotice.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
// A store whose file takes no writes: each change stays in memory and is reported.
struct UnsavableStore : eng::MemorySettingsStore {
    void put(std::string_view key, Type type, const std::string& value) override {
        MemorySettingsStore::put(key, type, value);
        reportSaveFailure();
    }
};

int notices(eng::Node* scene) {
    int n = 0;
    for (const auto& child : scene->getChildren()) n += child->getTag() == SaveFailureNotice::kTag;
    return n;
}
} // namespace

TEST_F(MenuTest, AChangeThatCannotBeSavedIsToldOnceAndKept) {
    eng::SettingsStore::setInstance(std::make_unique<UnsavableStore>());
    SaveFailureNotice::install();
    Helper::coinNumDesc(800); // before any scene: the notice waits for one
    auto first = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(first);
    steps(1);
    Helper::gemNumDesc(80);
    steps(1);
    ASSERT_EQ(notices(first.get()), 1);
    auto* label = dynamic_cast<eng::LabelBMFont*>(first->getChildByTag(SaveFailureNotice::kTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), SaveFailureNotice::kText);
    EXPECT_EQ(Helper::getCoinNum(), 800);
    EXPECT_EQ(Helper::getGemNum(), 80);
    auto next = eng::Scene::create(); // the line follows the screens for its time
    eng::Director::getInstance()->replaceScene(next);
    steps(2);
    EXPECT_EQ(notices(next.get()), 1);
    steps(int(SaveFailureNotice::kSeconds * 60));
    EXPECT_EQ(notices(next.get()), 0);
    Helper::coinNumDesc(1);
    steps(2);
    EXPECT_EQ(notices(next.get()), 0); // once per run
    SaveFailureNotice::uninstall();
}
