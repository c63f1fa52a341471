#pragma once
// The daily-task dialog: the day's six tasks in two columns with check marks, progress in
// sixths towards the 88-gem bonus (paid once), and the countdown to the next set. Modal,
// over a veil the opener adds.
#include <vector>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "app/ModalLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

class DailyTask : public ModalLayer {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kCountdownTag = 100;
    static constexpr int kBonusGems = 88;

    static eng::RefPtr<DailyTask> create();
    bool init() override;
    void onExit() override;

    /// Reads the day's ids from the profile.
    void loadMission();
    /// Builds the task list and the check marks.
    void loadMissionDetails();
    /// Updates the bar, the label and the Play / Reward button.
    void setProgress();
    void updateRestTime(float dt);

    void okCallback(eng::Ref* sender);
    void closeCallback(eng::Ref* sender);

    eng::Menu* getMenu() const { return menu_.get(); }
    eng::MenuItemSprite* getPlayButton() const { return playButton_.get(); }
    eng::Sprite* getProgressBar() const { return progressBar_.get(); }
    float getBarWidth() const { return barWidth_; }
    int getCompletedCount() const { return completed_; }
    const char* typeName() const override { return "DailyTask"; }

private:
    void buildFrame();
    void buildBonusArea();
    void addLabel(const std::string& text, const std::string& font, float scale, eng::Vec2 position,
                  int tag = -1);
    void setButtonText(const char* text);
    void greyButton();
    /// The veil of the main menu or the level map, whichever whichScene names.
    void removeVeil() override;

    eng::RefPtr<eng::Menu> menu_;
    eng::Size winSize_;
    std::vector<int> taskIds_;
    int completed_ = 0;
    eng::RefPtr<eng::Sprite> progressBar_;
    eng::RefPtr<eng::LabelBMFont> progressLabel_;
    float barWidth_ = 0;
    bool playLeft_ = false;
    eng::RefPtr<eng::MenuItemSprite> playButton_;
};
