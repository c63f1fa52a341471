#pragma once
// The fruit tab of the store: the five fruit kinds on a carousel in a clipping band, and
// under it the panel of the fruit in the centre with its "Ascend" (coins) or "Evolution"
// (gems) button. Upgrades are written to the fruit strings "98721" / "93175" at once.
#include <string>

#include "data/f_level.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/scene/Layer.h"

class Fruit;

class StoreFruits : public eng::Layer {
public:
    static eng::RefPtr<StoreFruits> create();

    static constexpr int kSlots = 5;
    static constexpr int kCarouselTag = 10;
    static constexpr int kPanelTag = 11;
    static constexpr int kPlateTagBase = 100;
    static constexpr int kLockTag = 0;
    static constexpr int kButtonTag = 1;
    static constexpr int kTouchPriority = -132;
    static constexpr int kArrowPriority = -134;
    static constexpr int kButtonPriority = -133;
    static constexpr float kSlotSpacing = 115;
    static constexpr float kSnapSeconds = 0.2f;

    /// Rebuilds the carousel from the profile: plate 100 + i and fruit i per slot.
    void loadFruits();
    /// Rebuilds the panel (tag 11) for `slot`; `animate` makes the current values pop.
    void updateFruitInfo(int slot, bool animate);
    /// The upgrade button: a level-up for coins or, at level 2, a stage-up for gems.
    void updateTypeOrLevel(eng::Ref* sender);
    void goLeftCallback(eng::Ref* sender);
    void goRightCallback(eng::Ref* sender);
    /// Moves every plate and fruit by dx and rescales them by their distance to the centre.
    void changeposition(float dx);
    /// Actions running on the five fruits together.
    int getRunningActions() const;

    /// Kind 0-4 is unlocked by the highest unlocked level.
    static bool isSlotAvailable(int slot);
    /// The level number named on a locked slot's plate (2, 4, 8, 12; 0 for slot 0).
    static int unlockLevelNumber(int slot);
    /// Writes an upgrade of `slot` into its fruit string: a level-up raises the level
    /// token and keeps the type token as stored; a stage-up writes "type+1|0". Every
    /// entry is followed by ",".
    static void writeUpgrade(int slot, bool stageUp);

    int getSelectedSlot() const { return selected_; }
    eng::ClippingNode* getCarousel() const { return carousel_.get(); }
    Fruit* fruitAt(int slot) const;

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void onEnterTransitionDidFinish() override;

    const char* typeName() const override { return "StoreFruits"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    StoreFruits() = default;
    ENG_ALLOW_CREATE
    bool initFruits();
    void buildArrows();
    void buildCarousel();
    void buildFrames();
    void addSlot(int slot);
    void snap();

    // The panel (StoreFruitsPanel.cpp).
    void addTitles(eng::Node* panel, int type);
    void addValueRows(eng::Node* panel, const f_level& grade, const f_level* next, bool animate);
    void addSkills(eng::Node* panel, int type, int level);
    void addStars(eng::Node* panel, int level);
    void addButton(eng::Node* panel, int slot, int type, int level, const f_level* next);
    void addLockedPlate(eng::Node* menu, int slot);
    eng::RefPtr<eng::Node> buttonFace(eng::Size size, bool pressed, int level, const std::string& price);

    // Upgrading (StoreFruitsUpgrade.cpp).
    bool pay(bool stageUp, int price);
    void playLevelUpParticle(Fruit* fruit);
    void becomeNext(Fruit* fruit, bool stageUp);

    eng::Size winSize_;
    int selected_ = 0;
    eng::RefPtr<eng::ClippingNode> carousel_;
    eng::Vec2 lastTouch_;
    eng::Vec2 touchStart_;
    bool touchRecorded_ = false;
};
