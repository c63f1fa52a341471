#pragma once
// Static game services without state of their own: the player profile over the
// settings store, the purchase request to the host, and the UI building blocks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
class Scale9Sprite;
class MenuItemSprite;
class LabelAtlas;
} // namespace eng

/// A fruit's type 0-19 and level 0-2.
struct FruitGrade {
    int type = 0;
    int level = 0;
};

class Helper {
public:
    // ---- Profile (Helper.cpp, HelperLevels.cpp, HelperTasks.cpp) ----------------------
    // Counts are stored encoded as n * 3 + 1357 (kEncodeK, kEncodeA); an edited value
    // reads 0. Time comes from eng::Clock, randomness from lrand48.

    static constexpr int kEncodeK = 3;
    static constexpr int kEncodeA = 1357;
    static constexpr int kLevelCount = 60;
    static constexpr int kLifeSeconds = 540;
    static constexpr int kLifeCap = 5;

    /// Writes the first-run values of the whole profile.
    static void dataInit();

    static int encode(int n);
    static int decode(int v);

    static int getCoinNum();
    static int getGemNum();
    /// Adds delta (no lower limit), stores and returns the new amount.
    static int coinNumDesc(int delta);
    static int gemNumDesc(int delta);
    static int getFrozenNum();
    static int getKillallNum();
    /// Adds delta, clamps at 0, stores and returns the new amount.
    static int frozenNumDesc(int delta);
    static int killallNumDesc(int delta);

    /// Changes the lives; the new count, or -1 (and 0 stored) when there were too few.
    static int lifedesc(int delta);
    /// Applies regeneration; {lives as text, time to the next life "mm:ss" or ";;:;;"}.
    static std::vector<std::string> getLifeAndResttime();
    /// Stores now - elapsed as the life clock.
    static void saveCurTime(int64_t elapsed);

    /// True once per calendar day (a later year, or a later day of the same year).
    static bool firstOfDay();
    static bool ShowLoginGift();
    static bool ShowDailyGift();
    static void SetLoginGift();
    static void SetDailyGift();
    /// Time left until local midnight, "hh:mm:ss" (24:00:00 at midnight).
    static std::string getRestTime();

    /// Marks level index 0-59 unlocked.
    static void unlockLevel(int index);
    /// Highest unlocked level index, 0-59.
    static int getUnlockLevel();
    /// Keeps the best star count of level index 0-59.
    static void setStarByLevel(int index, int stars);
    static int getStarByLevel(int index);
    static void setCurrentLevel(int index);
    /// Current level index, clamped to 0-59.
    static int getCurrentLevel();

    /// Level-ups left in the five fruits' current stages.
    static int getFruitCanLevelUpNum();
    /// Fruit of kind 0-4 from "98721" / "93175": a missing entry reads as the kind's
    /// default, a missing level as 0; type clamped into 4k…4k+3, level into 0-2.
    static FruitGrade getFruitGrade(int kind);
    /// Rewrites the entry of kind 0-4 (keeping its leading blanks), "," after every entry.
    static void setFruitGrade(int kind, FruitGrade grade);
    /// Kind 0 always; kinds 1-4 once getUnlockLevel() reaches 1, 3, 7, 11.
    static bool isFruitKindAvailable(int kind);
    /// "WEPN" and "DEF", clamped to 0-3.
    static int getWeaponLevel();
    static int getDefenceLevel();
    static void setWeaponLevel(int level);
    static void setDefenceLevel(int level);

    /// Draws the day's six tasks when a new day has begun.
    static void createTasks();
    /// low + lrand48() mod (high - low).
    static int getTaskID(int low, int high);
    static bool checkcanin(int id, std::vector<int>& chosen);
    static bool getTaskCompelete(int id);
    static int getTaskCompeleteCount();
    static int getTaskData(const char* key);
    /// Adds to a counter; true when all six tasks are complete and the bonus waits.
    static bool storeTaskData(const char* key, int amount);
    static void clearTaskData();
    /// The day's task ids from "31354" (at most six).
    static std::vector<int> getTaskIds();
    /// Task screen text of an id; "" for an unknown id.
    static const char* getTaskText(int id);

    static std::string integerToString(int n);
    static std::string longToString(int64_t n);
    /// Lenient decimal integer from the start of the text (64-bit).
    static int64_t string2long(const std::string& text);
    /// Returns the text unchanged.
    static std::string GbkToUtf8(const char* text);
    /// Decimal text of max(0, n) for digit-atlas counters, which have no "-" glyph.
    static std::string displayCount(int n);

    // ---- Purchase request (HelperPay.cpp) ----------------------------------------------
    /// Asks the host for `item` with two integers; pauses the director first when asked.
    /// `layer` is not used by the bridge.
    static void payWithItemID(eng::Node* layer, int item, int a, int b, bool pauseDirector);

    // ---- UI building blocks and sound (HelperUi.cpp) -----------------------------------
    using MenuHandler = std::function<void(eng::Ref* sender)>;
    /// A nine-slice of the whole image with the given stretch rectangle, sized to `size`.
    static eng::RefPtr<eng::Scale9Sprite> get9sprite(const std::string& file, const eng::Rect& insets,
                                                     eng::Size size);
    /// A text button on "common/btn_0.png".
    static eng::RefPtr<eng::MenuItemSprite> get9ScaleMenu0(eng::Size size, float pressScale, float textScale,
                                                           const char* text, MenuHandler handler);
    /// A picture button: the pressed image is scaled by pressScale. A missing picture is
    /// an empty 80 x 80 area (the button still works).
    static eng::RefPtr<eng::MenuItemSprite> getNormalSpriteMenu(const std::string& normalFile,
                                                                const std::string& pressedFile,
                                                                float pressScale, MenuHandler handler);
    /// The endless pulse: to 1.02 in 0.5 s and back in 0.5 s.
    static void playScaleAnimation(eng::Node* node);
    /// What a figure (a monster or a fruit) draws, in its own space: its skeleton's
    /// setup-pose box (empty without one).
    static eng::Rect figureDrawing(const eng::Node* figure);
    /// The scale at which `label` is at most `width` wide: 1 when it fits, so long counts
    /// (10 lives, 7-digit coins) shrink into their panels instead of spilling out.
    static float fitScale(const eng::Node* label, float width);
    /// Sets the scale of a count drawn at scale 1 so it is at most `width` wide: narrowed
    /// in x as far as needed, in y only down to what keeps it 11 design points tall.
    static void fitCount(eng::Node* label, float width);
    /// A figure whose drawing spills out of `box` (its parent's space) is scaled down to
    /// fit and centred in it; one that fits keeps its place and size.
    static void fitInside(eng::Node* figure, const eng::Rect& box);
    /// A digit-atlas label over "atlas0.png" showing "0123456789:;".
    static eng::RefPtr<eng::LabelAtlas> getAthlas0();
    static void playMusic(const std::string& file, bool loop);
    static void playEffect(const std::string& file);
};
