/*
 * Drives the level map the way a player would and checks what it shows, saves, requests from the
 * host and opens next. Tests prepare the saved profile through Helper before openMap, then send
 * touches or key presses and advance the director by exact numbers of steps. Timings are counted
 * at 60 steps a second, so changing an action's duration in the map shifts the step counts here.
 * Tests that open the map repeatedly get a new map each time while the profile carries over.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LevelMapFixture.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "units/Monster.h"

namespace {
// Compares only the tail, so the folder a picture was found in does not matter. The size check
// comes first because the subtraction would wrap around for a shorter text.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
// Avatar jump 0.4 s + wait 0.25 s, at 1/60 s per step (a tap between steps starts the
// jump in the next step).
constexpr int kJumpSteps = 24 + 15;
// Half a second: the life's flight to the level before the scene changes.
constexpr int kFlightSteps = 30;
} // namespace

TEST_F(LevelMapTest, FreshProfileShowsLevelOneAndBossLocks) {
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(whichScene, 3);
    EXPECT_EQ(currentScene, 3);
    EXPECT_FLOAT_EQ(map->getScrollLimit(), 3600);
    // The map is 668 points wide on a 480 point screen, so it can slide 94 points to either side.
    EXPECT_FLOAT_EQ(map->getHorizontalSlack(), (668 - 480) / 2.0f);
    EXPECT_FLOAT_EQ(map->getMapLayer()->getPositionY(), -100);
    // Indices count from 0 and every third level is a boss: 2, 5, 8 and so on. Only index 0 is
    // open in a fresh profile.
    for (int i = 0; i < LevelMap::kLevelCount; ++i) {
        eng::Sprite* button = map->getLevelButton(i);
        ASSERT_NE(button, nullptr) << i;
        const std::string picture = button->textureFileName();
        const char* expected = i == 0         ? "Level/Level_Btn_0.png"
                               : (i % 3 == 2) ? "Level/boss_unlock.png"
                                              : "Level/Level_BTN_Lock.png";
        EXPECT_TRUE(endsWith(picture, expected)) << i << " " << picture;
        // A locked button carries no children, neither number nor stars.
        EXPECT_EQ(button->getChildrenCount(), i == 0 ? 4u : 0u) << i; // number and three stars
    }
    int dim = 0;
    for (const auto& child : map->getLevelButton(0)->getChildren())
        if (auto* star = dynamic_cast<eng::Sprite*>(child.get()))
            dim += endsWith(star->textureFileName(), "Level/Level_Star_Dim.png");
    EXPECT_EQ(dim, 3);
    // Table heights count down from the top of the 4320 point map: 4320 - 4048 = 272, and the
    // avatar stands 60 above that, at 332.
    EXPECT_EQ(map->getAvatar()->getPosition(), (eng::Vec2{158, 4320 - 4048 + 60}));
    EXPECT_EQ(map->getHalo()->getPosition(), (eng::Vec2{158, 4320 - 4048}));
}

TEST_F(LevelMapTest, UnlockedBossShowsItsGuardAndStars) {
    // Index 0 is open already, so this opens all the levels.
    for (int i = 1; i <= 59; ++i) Helper::unlockLevel(i);
    Helper::setStarByLevel(59, 2);
    // The map opens at the current level, which puts it on the top page for the last check.
    Helper::setCurrentLevel(59);
    ASSERT_NE(openMap(), nullptr);
    // Indices 2 and 5 share a badge picture but have different guards, so picture and guard are
    // checked separately.
    const struct {
        int index;
        const char* picture;
        int guard;
    } cases[] = {{2, "Level/level_boss0.png", 0},
                 {5, "Level/level_boss0.png", 4},
                 {8, "Level/level_boss1.png", 8},
                 {29, "Level/level_boss2.png", 17},
                 {59, "Level/level_boss4.png", 19}};
    for (const auto& c : cases) {
        eng::Sprite* button = map->getLevelButton(c.index);
        EXPECT_TRUE(endsWith(button->textureFileName(), c.picture)) << c.index;
        Monster* guard = nullptr;
        int light = 0;
        std::vector<eng::Rect> stars;
        for (const auto& child : button->getChildren()) {
            if (auto* m = dynamic_cast<Monster*>(child.get())) guard = m;
            else if (auto* s = dynamic_cast<eng::Sprite*>(child.get())) {
                light += endsWith(s->textureFileName(), "Level/Level_Star_Light.png");
                // Boxes are taken for lit and dim stars alike, since the guard must clear the
                // whole row.
                if (endsWith(s->textureFileName(), "Level/Level_Star_Light.png") ||
                    endsWith(s->textureFileName(), "Level/Level_Star_Dim.png"))
                    stars.push_back(s->getBoundingBox());
            }
        }
        ASSERT_NE(guard, nullptr) << c.index;
        EXPECT_EQ(guard->type, c.guard) << c.index;
        EXPECT_LE(guard->getScale(), 0.5f);
        // Only index 59 was given stars; the other bosses are open with none earned.
        EXPECT_EQ(light, c.index == 59 ? 2 : 0);
        // The guard stands above its star row, inside its badge.
        const eng::Rect drawn = guard->getNodeToParentTransform().applyRect(Helper::figureDrawing(guard));
        // Without this count the overlap loop would pass on a badge that has no stars at all.
        ASSERT_EQ(stars.size(), 3u);
        for (const eng::Rect& star : stars) EXPECT_FALSE(drawn.intersectsRect(star)) << c.index;
        EXPECT_LE(drawn.maxY(), button->getContentSize().height) << c.index;
    }
    // The top page: the map rests 100 above its lowest position.
    EXPECT_FLOAT_EQ(map->getMapLayer()->getPositionY(), 100 - map->getScrollLimit());
}

// The map's table puts two levels as close as 82.7 points: the buttons' discs (a level's
// button is as wide as its disc or badge) never touch.
TEST_F(LevelMapTest, NeighbouringLevelButtonsKeepApart) {
    for (int i = 1; i <= 59; ++i) Helper::unlockLevel(i);
    ASSERT_NE(openMap(), nullptr);
    for (int i = 0; i < LevelMap::kLevelCount; ++i) {
        // Starting at i + 1 checks each pair once and never a level against itself.
        for (int j = i + 1; j < LevelMap::kLevelCount; ++j) {
            // Half of both widths together is the sum of the two radii: discs 80 and 84 wide need
            // centres at least 82 apart.
            const float reach = (map->getLevelButton(i)->getContentSize().width +
                                 map->getLevelButton(j)->getContentSize().width) /
                                2;
            EXPECT_GE((LevelMap::levelPosition(i) - LevelMap::levelPosition(j)).length(), reach)
                << "levels " << i + 1 << " and " << j + 1;
        }
    }
}

namespace {
// A picture's opacity, read from its file.
class Opacity {
public:
    explicit Opacity(const std::string& file)
        : image_(eng::ImageDecoder::decode(eng::FileUtils::getInstance()->getDataFromFile(file), file)) {}
    // Tests check this first: a picture without pixels would never count as drawn, and an overlap
    // check would pass for nothing.
    bool empty() const { return image_.empty(); }
    /// Drawn (alpha above 40) at pixel (x, y) counted from the picture's bottom-left.
    bool at(float x, float y) const {
        // Floor, unlike a plain cast, sends -0.5 to -1, which the range check rejects, where a
        // cast would give column 0. Rows are stored from the top, so y = 0 is the last row.
        const int px = int(std::floor(x)), py = image_.height - 1 - int(std::floor(y));
        if (px < 0 || py < 0 || px >= image_.width || py >= image_.height) return false;
        // Four bytes a pixel; offset 3 is the alpha.
        return image_.pixels[(size_t(py) * size_t(image_.width) + size_t(px)) * 4 + 3] > 40;
    }

private:
    eng::Image image_;
};

// A level's number or one of its stars, as drawn on the map layer.
struct Mark {
    // Zero-based index; messages print it plus one.
    int level;
    // Bounds on the map layer, used to skip marks that lie away from the pin.
    eng::Rect box;
    eng::AffineTransform toLocal; ///< map layer to the mark's own space
    // Null for a star, which is how the checks tell the two kinds apart.
    const eng::LabelAtlas* number;
};
} // namespace

// Wherever the avatar stands, its pin covers no pixel of a level's number, its own or a
// neighbour's, nor of a level's stars. Where the map's table puts the next level less
// than 100 points straight above (9 of the 60 places, as close as 74), the pin 60 points
// up has no room below that level's star row: there only its number is held clear.
TEST_F(LevelMapTest, AvatarPinHidesNoLevelNumberOrStars) {
    for (int i = 1; i <= 59; ++i) Helper::unlockLevel(i);
    ASSERT_NE(openMap(), nullptr);
    eng::Sprite* avatar = map->getAvatar();
    ASSERT_NE(avatar, nullptr);
    const Opacity pin("Level/Level_Avator.png"), star("Level/Level_Star_Dim.png"), digits("atlas0.png");
    ASSERT_FALSE(pin.empty() || star.empty() || digits.empty());
    std::vector<Mark> marks;
    for (int i = 0; i < LevelMap::kLevelCount; ++i) {
        eng::Sprite* button = map->getLevelButton(i);
        for (const auto& child : button->getChildren()) {
            auto* number = dynamic_cast<eng::LabelAtlas*>(child.get());
            auto* dim = dynamic_cast<eng::Sprite*>(child.get());
            // No stars have been earned in this profile, so matching the dim picture finds them
            // all. A hidden number covers nothing and is skipped.
            if (!(number && number->isVisible()) &&
                !(dim && endsWith(dim->textureFileName(), "Star_Dim.png")))
                continue;
            // Applied right to left: from the child's space to the button's, then to the map
            // layer.
            const eng::AffineTransform toMap =
                button->getNodeToParentTransform() * child->getNodeToParentTransform();
            const eng::Size size = child->getContentSize();
            marks.push_back({i, toMap.applyRect({0, 0, size.width, size.height}), toMap.inverted(), number});
        }
    }
    // Whether the mark has a drawn pixel at map point p. A point in the mark's own space is read
    // as one pixel of its picture.
    auto markDrawnAt = [&](const Mark& m, eng::Vec2 p) {
        const eng::Vec2 q = m.toLocal.apply(p);
        if (!m.number) return star.at(q.x, q.y);
        // With cells 20 wide, q.x = 45 falls in cell 2, 5 pixels from its left edge; the lookup
        // below adds those 5 to where that character's cell starts in the digit picture.
        const int cell = int(std::floor(q.x / float(m.number->itemWidth())));
        // Points outside the string are rejected before it is indexed.
        if (q.x < 0 || q.y < 0 || cell >= int(m.number->getString().size())) return false;
        const eng::Rect c =
            m.number->cellFor(static_cast<unsigned char>(m.number->getString()[size_t(cell)]));
        // The digit picture is one row of cells as tall as itself.
        return digits.at(c.minX() + q.x - float(cell * m.number->itemWidth()), q.y);
    };
    // Running actions could move or scale the avatar, so it is stopped and set to full size before
    // being placed by hand.
    avatar->stopAllActions();
    avatar->setScale(1);
    for (int c = 0; c < LevelMap::kLevelCount; ++c) {
        avatar->setPosition(LevelMap::levelPosition(c) + eng::Vec2(0, 60));
        // Taken anew for each level because it includes the avatar's position.
        const eng::AffineTransform toPin = avatar->getNodeToParentTransform().inverted();
        const eng::Rect drawn = avatar->getBoundingBox();
        const eng::Vec2 here = LevelMap::levelPosition(c);
        for (const Mark& m : marks) {
            // Boxes are compared first; the sampling below is needed only where they overlap.
            if (!drawn.intersectsRect(m.box)) continue;
            const eng::Vec2 there = LevelMap::levelPosition(m.level);
            // The exemption for stars: a level 74 points up and 10 to the side qualifies, one
            // exactly 100 up does not.
            const bool closeAbove =
                there.y > here.y && there.y - here.y < 100 && std::fabs(there.x - here.x) < 60;
            if (!m.number && closeAbove) continue;
            // Counts samples, not pixels: with half-point steps there are four to a square point,
            // and a single one fails the check.
            int covered = 0;
            for (float y = std::max(drawn.minY(), m.box.minY()); y < std::min(drawn.maxY(), m.box.maxY());
                 y += 0.5f)
                for (float x = std::max(drawn.minX(), m.box.minX()); x < std::min(drawn.maxX(), m.box.maxX());
                     x += 0.5f) {
                    const eng::Vec2 p = toPin.apply({x, y});
                    covered += pin.at(p.x, p.y) && markDrawnAt(m, {x, y});
                }
            EXPECT_EQ(covered, 0) << "on level " << c + 1 << ", over level " << m.level + 1
                                  << (m.number ? "'s number" : "'s stars");
        }
    }
}

TEST_F(LevelMapTest, DragStaysInBoundsAndSpringsBack) {
    ASSERT_NE(openMap(), nullptr);
    eng::Node* layer = map->getMapLayer();
    const float limit = map->getScrollLimit();
    press({240, 400});
    // From the opening height of -100 this would reach 200; the map stops at 0, and sideways at
    // the slack of 94.
    drag({500, 300});
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), map->getHorizontalSlack());
    // Far past the opposite edges, so both axes stop at their lower limits.
    drag({-2000, -9000});
    EXPECT_FLOAT_EQ(layer->getPositionY(), -limit);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -map->getHorizontalSlack());
    // With a limit of 3600 this leaves the map at -3560, below the lowest resting height of -3500.
    drag({0, 40}); // released between -L and 100 - L
    release();
    // The spring back takes 15 steps, a quarter of a second: after 14 it is still short, the next
    // one lands it.
    steps(14);
    EXPECT_LT(layer->getPositionY(), 100 - limit);
    steps(1);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 100 - limit);

    press({240, 400});
    // Stops at 0, so the next drag starts from there and not from 1500.
    drag({0, 5000});
    drag({0, -60}); // y = -60, between -100 and 0
    release();
    steps(15);
    EXPECT_FLOAT_EQ(layer->getPositionY(), -100);
    // The spring works on height only; the sideways position stays where the drag left it.
    EXPECT_FLOAT_EQ(layer->getPositionX(), -map->getHorizontalSlack());

    press({240, 400});
    // From -100 to -1100, between the resting bounds of -3500 and -100.
    drag({0, -1000}); // resting range: nothing moves afterwards
    release();
    steps(20);
    EXPECT_FLOAT_EQ(layer->getPositionY(), -1100);
}

TEST_F(LevelMapTest, TapRuleIsUnderThirtyPoints) {
    Helper::unlockLevel(1);
    const struct {
        float dragged;
        int current;
    } cases[] = {{29, 1}, {31, 0}};
    for (const auto& c : cases) {
        // The profile outlives the map, so the level chosen in one case must be undone before the
        // next map opens.
        Helper::setCurrentLevel(0);
        ASSERT_NE(openMap(), nullptr);
        // The finger carries the map, so it stays over the level.
        tap(levelPoint(1), {c.dragged, 0});
        EXPECT_EQ(Helper::getCurrentLevel(), c.current) << c.dragged;
        // Long enough for a jump to finish; in the 31 point case it gives a wrongly started jump
        // time to show.
        steps(kJumpSteps + 1);
        const eng::Vec2 expected = c.current == 1 ? LevelMap::levelPosition(1) : LevelMap::levelPosition(0);
        EXPECT_EQ(map->getAvatar()->getPosition(), (eng::Vec2{expected.x, expected.y + 60})) << c.dragged;
        // The first tap on another level only moves the avatar there; no life is spent.
        EXPECT_EQ(lives(), 5);
    }
}

TEST_F(LevelMapTest, TapsBetweenButtonsAndOnLockedLevelsDoNothing) {
    ASSERT_NE(openMap(), nullptr);
    tap(levelPoint(1));                     // locked
    tap(levelPoint(0) + eng::Vec2{0, 300}); // empty map
    // Covers a whole jump and flight, so a wrongly accepted tap would have changed the level, the
    // lives or the screen by now.
    steps(kJumpSteps + kFlightSteps + 2);
    EXPECT_EQ(Helper::getCurrentLevel(), 0);
    EXPECT_EQ(lives(), 5);
    EXPECT_EQ(runningScreen(), "LevelMap");
}

TEST_F(LevelMapTest, ALockedLevelKnocksAndShakesItsLock) {
    auto sink = std::make_unique<eng::NullAudio>();
    // Taken before the move, since the audio engine then owns the object; it is valid as long as
    // that instance stays set.
    eng::NullAudio* audio = sink.get();
    eng::AudioEngine::setInstance(std::move(sink));
    // SetUp switches sound off, and no effect would be recorded without this.
    soundon = true;
    // Hides the fixture's member of the same name; openMap sets that one too, and levelPoint reads
    // it.
    LevelMap* map = openMap();
    ASSERT_NE(map, nullptr);
    tap(levelPoint(1));
    steps(3);
    const auto played = audio->effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), effect_locked), 1);
    EXPECT_NE(map->getLevelButton(1)->getRotation(), 0.0f); // shaking
    steps(30);
    EXPECT_EQ(map->getLevelButton(1)->getRotation(), 0.0f); // and back at rest
    EXPECT_EQ(Helper::getCurrentLevel(), 0);
}

TEST_F(LevelMapTest, SecondTapStartsTheLevelAndSpendsALife) {
    Helper::unlockLevel(1);
    ASSERT_NE(openMap(), nullptr);
    // The first tap selects the level and sends the avatar over.
    tap(levelPoint(1));
    steps(1);
    EXPECT_FALSE(map->isMapTouchEnabled()); // touches off while the avatar jumps
    // One step has passed already, so the jump and its wait are over after this.
    steps(kJumpSteps);
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_EQ(map->getSelectedLevel(), 1);
    EXPECT_EQ(lives(), 5);
    EXPECT_FALSE(map->isStarting());

    tap(levelPoint(1));
    // One step short of the end of the jump and wait: the life is spent when they finish, not at
    // the tap.
    steps(kJumpSteps - 1);
    EXPECT_EQ(lives(), 5);
    steps(1);
    EXPECT_TRUE(map->isStarting());
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(map->getLifeLabel()->getString(), "4");
    // A life returns after nine minutes; the clock stands still, so the full time is left.
    EXPECT_EQ(map->getTimeLabel()->getString(), "09:00");
    // While the life flies, the bottom bar and the back key are ignored.
    map->keyBackClicked();
    steps(kFlightSteps - 1);
    // Had the back key been heeded, this would be 1.
    EXPECT_EQ(whichScene, 3);
    // The last step of the flight sets the destination; the loading screen appears one step later.
    steps(1);
    EXPECT_EQ(whichScene, 2);
    steps(1);
    EXPECT_EQ(runningScreen(), "GameLoading");
    EXPECT_EQ(lives(), 4);
}

TEST_F(LevelMapTest, AvatarLevelStartsOnFirstTap) {
    ASSERT_NE(openMap(), nullptr);
    tap(levelPoint(0));
    // The avatar already stands here, so one tap is enough: the start of the jump, the jump and
    // wait, the flight, then the scene change.
    steps(kJumpSteps + 1 + kFlightSteps + 1);
    EXPECT_EQ(runningScreen(), "GameLoading");
    EXPECT_EQ(whichScene, 2);
    EXPECT_EQ(lives(), 4);
}

TEST_F(LevelMapTest, NoLifeAsksForLives) {
    ASSERT_EQ(lives(), 5);
    // A negative amount takes lives away; this empties the stock of five.
    Helper::lifedesc(-5);
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(map->getLifeLabel()->getString(), "0");
    tap(levelPoint(0));
    steps(kJumpSteps + 1 + kFlightSteps + 1);
    // The jump still plays, but at its end the map asks the host for lives once instead of
    // starting the level.
    EXPECT_EQ(host.count('4'), 1);
    EXPECT_EQ(lives(), 0);
    EXPECT_FALSE(map->isStarting());
    EXPECT_EQ(runningScreen(), "LevelMap");
    // A bought life pack refreshes the display.
    host.postAnswer(1, '4');
    // Gives the posted answer a step in which to reach the map.
    steps(1);
    EXPECT_EQ(map->getLifeLabel()->getString(), "5");
}

TEST_F(LevelMapTest, EntryOffersLoginGiftThenGiftPack) {
    ASSERT_NE(openMap(), nullptr);
    ASSERT_NE(map->getGiftButton(), nullptr);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].item, 'Z');
    // An offer made on entry carries 1 here, where a request from a bar button carries 0.
    EXPECT_EQ(host.requests[0].a, 1);
    EXPECT_EQ(host.requests[0].b, 0);
    // With the login gift marked as taken, the next visit moves on to the gift pack.
    Helper::SetLoginGift();
    // Emptied so that the count below covers the second visit alone.
    host.requests.clear();
    openMap();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].item, '9');
}

TEST_F(LevelMapTest, BuyingTheGiftPackRemovesTheGiftButton) {
    ASSERT_NE(openMap(), nullptr);
    eng::MenuItem* gift = map->getGiftButton();
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(map->getChildByTag(LevelMap::kTagGiftGlow), nullptr);
    Helper::payWithItemID(map, '9', 0, 0, false); // the gift button's request, declined
    host.postAnswer(0, '9');
    steps(1);
    // A declined purchase must leave the button in place.
    EXPECT_TRUE(gift->isVisible());
    Helper::payWithItemID(map, '9', 0, 0, false); // and bought
    host.postAnswer(1, '9');
    steps(1);
    // The button is hidden and disabled but not removed, so the pointer can still be read here;
    // the glow is removed.
    EXPECT_FALSE(gift->isVisible());
    EXPECT_FALSE(gift->isEnabled());
    EXPECT_EQ(map->getChildByTag(LevelMap::kTagGiftGlow), nullptr);
    EXPECT_EQ(map->getCoinLabel()->getString(), "600");
    EXPECT_EQ(map->getGemLabel()->getString(), "60");
    // Lives may exceed five: the pack raises a fresh profile's five to ten.
    EXPECT_EQ(map->getLifeLabel()->getString(), "10");
    // The next visit the same day has no gift button and makes no offer.
    host.requests.clear();
    // Replaces the map, so the gift pointer from the first one is not used past this point.
    openMap();
    EXPECT_EQ(map->getGiftButton(), nullptr);
    EXPECT_TRUE(host.requests.empty());
    // A late answer reaches a map without the button.
    host.postAnswer(1, '9');
    steps(1);
    EXPECT_EQ(map->getGiftButton(), nullptr);
}

TEST_F(LevelMapTest, BackKeyReturnsToTheMainMenuOnlyWithoutDialogs) {
    ASSERT_NE(openMap(), nullptr);
    map->openDialogs = 1;
    map->keyBackClicked();
    steps(1);
    EXPECT_EQ(runningScreen(), "LevelMap");
    map->openDialogs = 0;
    map->keyBackClicked();
    // The destination is set at once by the key; the screen changes in the next step.
    EXPECT_EQ(whichScene, 1);
    steps(1);
    EXPECT_EQ(runningScreen(), "GameLoading");
    // Leaving the map clears this global.
    EXPECT_EQ(currentScene, 0);
}

TEST_F(LevelMapTest, BarButtonsRequestCoinsAndGems) {
    ASSERT_NE(openMap(), nullptr);
    // Drops the offer made on entry, so the total below counts the taps alone.
    host.requests.clear();
    const struct {
        int tag;
        int item;
    } cases[] = {{LevelMap::kTagCoins, '5'}, {LevelMap::kTagGems, '6'}, {LevelMap::kTagGift, '9'}};
    for (const auto& c : cases) {
        eng::Node* item = map->getMenu()->getChildByTag(c.tag);
        ASSERT_NE(item, nullptr) << c.tag;
        // The anchor point in world space is where the item is positioned, so the tap lands on it
        // however the menu is placed.
        tap(item->convertToWorldSpace(item->getAnchorPointInPoints()));
        ASSERT_FALSE(host.requests.empty()) << c.tag;
        EXPECT_EQ(host.requests.back().item, c.item);
        EXPECT_EQ(host.requests.back().a, 0);
    }
    // Exactly one request for each of the three buttons.
    EXPECT_EQ(host.requests.size(), 3u);
    // The taps must not fall through to a level on the map beneath the bar.
    EXPECT_EQ(Helper::getCurrentLevel(), 0);
    // The store, task and atlas dialogs are not there yet: their buttons change nothing.
    for (int tag : {LevelMap::kTagStore, LevelMap::kTagTask, LevelMap::kTagAtlas}) {
        eng::Node* item = map->getMenu()->getChildByTag(tag);
        ASSERT_NE(item, nullptr) << tag;
        tap(item->convertToWorldSpace(item->getAnchorPointInPoints()));
    }
    EXPECT_EQ(map->openDialogs, 0);
    EXPECT_EQ(whichScene, 3);
    eng::Node* back = map->getMenu()->getChildByTag(LevelMap::kTagBack);
    tap(back->convertToWorldSpace(back->getAnchorPointInPoints()));
    // Read before any step: the tap itself sets the destination, as the back key does.
    EXPECT_EQ(whichScene, 1);
    steps(1);
    EXPECT_EQ(runningScreen(), "GameLoading");
}

TEST_F(LevelMapTest, LivesTimerRunsOnlyBelowFullLives) {
    ASSERT_NE(openMap(), nullptr);
    // With full lives there is nothing to wait for, so the label holds this text in place of a
    // time and no refresh is scheduled.
    EXPECT_EQ(map->getTimeLabel()->getString(), ";;:;;");
    EXPECT_EQ(map->getLifeLabel()->getString(), "5");
    EXPECT_FALSE(map->isScheduled("updateTime"));

    Helper::lifedesc(-1); // the clock restarts now
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(map->getLifeLabel()->getString(), "4");
    EXPECT_EQ(map->getTimeLabel()->getString(), "09:00");
    EXPECT_TRUE(map->isScheduled("updateTime"));
    // The refresh was scheduled as the map entered, one step before openMap returned.
    eng::Clock::setFixedTime(1781524800 + 1);
    // The refresh runs every 60 steps. With the step inside openMap this makes 59, so the label
    // still shows the old time although the clock has moved on.
    steps(58);
    EXPECT_EQ(map->getTimeLabel()->getString(), "09:00");
    // The 60th step refreshes it: 540 - 1 = 539 seconds, or 08:59.
    steps(1);
    EXPECT_EQ(map->getTimeLabel()->getString(), "08:59");
    // A regained life fills the stock; the refresh stops.
    eng::Clock::setFixedTime(1781524800 + 540);
    // One full period, so exactly one refresh sees that the nine minutes are over.
    steps(60);
    EXPECT_EQ(map->getLifeLabel()->getString(), "5");
    EXPECT_EQ(map->getTimeLabel()->getString(), ";;:;;");
    EXPECT_FALSE(map->isScheduled("updateTime"));
}

TEST_F(LevelMapTest, TaskHalosStartStaggeredAndStop) {
    ASSERT_NE(openMap(), nullptr);
    // The first halo is there at once, before any step.
    map->showHalos();
    EXPECT_NE(map->getChildByTag(LevelMap::kTagTaskHalo), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelMap::kTagTaskHalo + 1), nullptr);
    // The second comes with the 12th step, 0.2 s later: 11 steps are too few.
    steps(11);
    EXPECT_EQ(map->getChildByTag(LevelMap::kTagTaskHalo + 1), nullptr);
    steps(1);
    EXPECT_NE(map->getChildByTag(LevelMap::kTagTaskHalo + 1), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelMap::kTagTaskHalo + 2), nullptr);
    map->removeHalos();
    // Removal comes while two halos are still due. At 12 steps apart both would have appeared
    // within these 40, so this shows that the pending starts were cancelled too.
    steps(40);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(map->getChildByTag(LevelMap::kTagTaskHalo + n), nullptr) << n;
}

TEST_F(LevelMapTest, DialogsGetTheVeilAndBlockTheBackKey) {
    const struct {
        int tag;
        int z;
    } cases[] = {{LevelMap::kTagStore, 100}, {LevelMap::kTagTask, 10}, {LevelMap::kTagAtlas, 100}};
    for (const auto& c : cases) {
        eng::Node* opened = nullptr;
        // The factory writes to a local of this loop pass, so it has to be cleared before the pass
        // ends.
        LevelMap::setDialogFactory(c.tag, [&opened] {
            auto dialog = eng::Node::create();
            // A plain pointer; after the factory returns, the dialog is kept alive by the map it
            // was added to.
            opened = dialog.get();
            return dialog;
        });
        ASSERT_NE(openMap(), nullptr);
        eng::Node* button = map->getMenu()->getChildByTag(c.tag);
        tap(button->convertToWorldSpace(button->getAnchorPointInPoints()));
        ASSERT_NE(opened, nullptr) << c.tag;
        EXPECT_EQ(opened->getParent(), map);
        EXPECT_EQ(opened->getLocalZOrder(), c.z);
        EXPECT_EQ(opened->getPosition(), (eng::Vec2{240, 360}));
        eng::Node* veil = map->getChildByTag(LevelMap::kTagVeil);
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->getOpacity(), 122);
        // Veil and dialog share one depth, so their order depends on which was added first.
        EXPECT_EQ(veil->getLocalZOrder(), c.z);
        // The map raises the count itself on opening; whoever closes the dialog has to lower it,
        // as done below, or the back key stays blocked.
        EXPECT_EQ(map->openDialogs, 1);
        map->keyBackClicked();
        EXPECT_EQ(whichScene, 3) << c.tag;
        // The dialog closes the way dialogs do.
        map->removeChildByTag(LevelMap::kTagVeil);
        opened->removeFromParent();
        --map->openDialogs;
        map->keyBackClicked();
        EXPECT_EQ(whichScene, 1) << c.tag;
        // Lets the scene change finish before the next pass opens a new map.
        steps(1);
        LevelMap::setDialogFactory(c.tag, {});
    }
}

TEST_F(LevelMapTest, DecorationsScrollWithTheMap) {
    ASSERT_NE(openMap(), nullptr);
    int flakes = 0, birds = 0;
    eng::Sprite* windmill = nullptr;
    for (const auto& child : map->getMapLayer()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
        // Among the layer's children, the decorations checked here are the sprites at depth 3.
        if (!sprite || child->getLocalZOrder() != 3) continue;
        const std::string picture = sprite->textureFileName();
        flakes += endsWith(picture, "Level/snow.png");
        // Either picture counts, whichever the bird is showing at this moment.
        birds += endsWith(picture, "Level/bird0.png") || endsWith(picture, "Level/bird1.png");
        if (endsWith(picture, "Level/windmill.png")) windmill = sprite;
    }
    EXPECT_EQ(flakes, 70);
    EXPECT_EQ(birds, 1);
    ASSERT_NE(windmill, nullptr);
    EXPECT_EQ(windmill->getPosition(), (eng::Vec2{412, 1052}));
    // Entered one step before openMap returned: 60 degrees after 30 steps.
    steps(29);
    // That is 120 degrees a second; the tolerance absorbs rounding summed over the steps.
    EXPECT_NEAR(windmill->getRotation(), 60, 1e-3);
}

TEST_F(LevelMapTest, LeavingTheStageReleasesTheMapAndIgnoresLateCalls) {
    ASSERT_NE(openMap(), nullptr);
    map->keyBackClicked();
    steps(1);
    ASSERT_EQ(runningScreen(), "GameLoading");
    ASSERT_EQ(LevelMap::sharedLevelMap(), map); // the scene is still held by the test
    // The map object survives through the test's reference, but leaving the stage has already
    // emptied it and taken it off the touch list.
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_EQ(map->getMapLayer(), nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->getTouchDispatcher()->isRegistered(map));
    // Calls from dialogs or late purchase answers find nothing to refresh.
    map->updateCoin();
    // With the labels gone, these calls must return without touching them, and must not schedule a
    // refresh on a map that no longer runs.
    map->updateTime(-1);
    map->showHalos();
    map->cashPayCallback(true, '9');
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_FALSE(map->isScheduled("updateTime"));
    EXPECT_EQ(currentScene, 0);
}

// Twelve lives and seven-digit coins shrink into their panels: each count stays inside
// its panel, clear of the panel's icon.
TEST_F(LevelMapTest, LongCountsStayInsideTheirPanels) {
    Helper::coinNumDesc(9999999);
    Helper::gemNumDesc(1234567);
    // Added to the five of a fresh profile, this makes twelve.
    Helper::lifedesc(7);
    ASSERT_NE(openMap(), nullptr);
    const struct {
        int tag;
        const eng::Node* label;
    } counts[] = {{LevelMap::kTagCoins, map->getCoinLabel()},
                  {LevelMap::kTagGems, map->getGemLabel()},
                  {LevelMap::kTagLives, map->getLifeLabel()}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(c.label);
        const eng::Node* panel = map->getMenu()->getChildByTag(c.tag);
        ASSERT_TRUE(panel);
        // The lives count sits in its panel, the others on the map over theirs.
        const bool inPanel = c.label->getParent() == panel;
        const eng::Rect box = c.label->getBoundingBox();
        // A bounding box is given in the parent's space. For a label inside the panel the area
        // therefore starts at 0, 0; for one on the map it is the panel's own box, which matches as
        // long as the menu sits at the map's origin.
        const eng::Rect area = inPanel ? eng::Rect({0, 0}, panel->getContentSize()) : panel->getBoundingBox();
        EXPECT_GE(box.minX(), area.minX());
        EXPECT_LE(box.maxX(), area.maxX());
        for (const auto& child : panel->getChildren()) {
            const auto* icon = dynamic_cast<const eng::Sprite*>(child.get());
            // Other sprites in the panel, such as its background, may lie under the count.
            if (!icon || !(endsWith(icon->textureFileName(), "coin.png") ||
                           endsWith(icon->textureFileName(), "gem.png") ||
                           endsWith(icon->textureFileName(), "life.png")))
                continue;
            eng::Rect drawn = icon->getBoundingBox();
            // The icon's box is in panel space and has to be lifted out before it is compared with
            // a label on the map.
            if (!inPanel) drawn = panel->getNodeToParentTransform().applyRect(drawn);
            if (inPanel) { // the lives count is written on its heart
                // Only the width is checked: a two-digit count must not stick out at either side.
                EXPECT_TRUE(box.minX() >= drawn.minX() && box.maxX() <= drawn.maxX()) << "off its heart";
            } else {
                EXPECT_FALSE(box.intersectsRect(drawn))
                    << "over its icon: " << box.minX() << " < " << drawn.maxX();
            }
        }
    }
}
