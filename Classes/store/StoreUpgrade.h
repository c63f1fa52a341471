#pragma once
// The shared body of the weapon and wall tabs: the current level beside the next one and
// an "Upgrade" button priced in gems. Subclasses give the texts, the profile access and
// the pictures.
#include <array>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

class StoreUpgrade : public eng::Layer {
public:
    static constexpr int kMaxLevel = 3;
    static constexpr std::array<int, 4> kPrices{0, 30, 100, 300};
    static constexpr int kPanelTag = 10;
    static constexpr int kButtonTag = 0;
    static constexpr int kPriceTag = 0;
    static constexpr int kButtonPriority = -133;

    /// What tells the twins apart.
    struct Traits {
        const char* taskCounter;
        std::array<const char*, 4> names;
        std::array<const char*, 4> skills;
        const char* secondCaption;
        std::array<const char*, 4> secondValues;
        float leftX;
        float arrowY;
        float upgradeScaleX;
        // Offsets of the second caption and value from y_B, and the value's x.
        float leftCaptionDy, leftValueX, leftValueDy;
        float rightCaptionDy, rightValueX, rightValueDy;
    };

    void buyCallback(eng::Ref* sender);
    /// Rebuilds the comparison panel (tag 10) for `level`.
    void loadDetails(int level);
    void updateRestTime(float dt);

    int getLevel() const { return level_; }
    bool isArmed() const { return armed_; }
    eng::Menu* getButtonMenu() const { return menu_.get(); }

    void onEnter() override;

protected:
    explicit StoreUpgrade(const Traits& traits) : traits_(traits) {}
    bool initTab();

    virtual int readLevel() const = 0;
    virtual void writeLevel(int level) = 0;
    /// Adds the picture of `level` at `pos` to `panel`; tags start at `baseTag`.
    virtual void addPicture(eng::Node* panel, int level, eng::Vec2 pos, int baseTag) = 0;
    /// Tags of the picture sprites of one column, starting at `baseTag`.
    virtual std::vector<int> pictureTags(int baseTag) const = 0;

private:
    void buildFrames(float x);
    void buildButton();
    eng::RefPtr<eng::Node> buttonImage(eng::Size size, bool pressed);
    void addColumn(eng::Node* panel, int level, float x, float skillX, bool left);
    void showPrice();
    void shrinkPictures();

    const Traits& traits_;
    eng::Size winSize_;
    int level_ = 0;
    eng::RefPtr<eng::Menu> menu_;
    eng::RefPtr<eng::MenuItemSprite> button_;
    bool justUpgraded_ = false;
    bool armed_ = true;
    bool rebuildPending_ = false;
};
