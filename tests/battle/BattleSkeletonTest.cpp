// The battle keeps the skeletons it loaded until it exits.
#include <algorithm>

#include "BattleFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/SkeletonCache.h"

namespace {
bool hasMonsterPage() {
    const auto keys = eng::TextureCache::getInstance()->keys();
    return std::any_of(keys.begin(), keys.end(),
                       [](const std::string& k) { return k.find("/monster/") != std::string::npos; });
}
} // namespace

// A type whose last monster died comes back in a later wave without its files being
// parsed again; once the battle exits nothing of it stays.
TEST_F(BattleTest, MonsterSkeletonsStayParsedUntilTheBattleExits) {
    writeLevel(5, {{FixtureMonster{}}});
    startBattle(5);
    steps(1);
    auto* cache = eng::skel::SkeletonCache::getInstance();
    Monster* first = placeMonster(3, 240, 400);
    ASSERT_TRUE(first);
    const long reads = cache->readCount();
    first->beAttack(21, 9999999, 1.0f); // the last of its type dies
    Monster* again = placeMonster(3, 240, 400);
    ASSERT_TRUE(again);
    EXPECT_EQ(cache->readCount(), reads);

    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    steps(1);
    scene.reset();
    EXPECT_EQ(cache->liveCount(), 0u);
    EXPECT_FALSE(hasMonsterPage());
}
