/*
 * Builds the daily task dialog, counts which of the listed tasks are done and pays a bonus once
 * all six are. Construction creates the nodes first, then loads the tasks, and the resulting count
 * decides the progress bar, the button text and the countdown wording. The same button starts play
 * while tasks remain and collects the bonus afterwards. The global whichScene tells the dialog
 * which screen lies beneath it, 1 for the main menu and 3 for the level map, so that halos, veil
 * and dialog count are updated there.
 */
#include "menus/DailyTask.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "menus/GameLoading.h"
#include "menus/LevelMap.h"
#include "menus/MainScene.h"

namespace {
constexpr int kTaskCount = 6;
constexpr int kLabelTag = 0; // the text of a get9ScaleMenu0 image

// Maps design coordinates to the screen. With scaleNumber 2 and offset_w 10, x = 425 becomes 860.
eng::Vec2 at(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

bool bonusCollected() { return eng::SettingsStore::getInstance()->getBool(Keys::kTaskBonusCollected, false); }

std::string withRestTime(const char* prefix) { return prefix + Helper::getRestTime(); }
} // namespace

eng::RefPtr<DailyTask> DailyTask::create() { return eng::createWithInit<DailyTask>(); }

// The order matters: the frame creates the menu and button, and the bonus area the bar and its
// label, before loadMissionDetails ends in setProgress, which updates them. Touches can be
// forwarded only once menu_ exists.
bool DailyTask::init() {
    if (!initModal(kTouchPriority, {})) return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    buildFrame();
    buildBonusArea();
    addLabel("Task List", fontBMG1, 1, {winSize_.width / 2, 390 * scaleNumber + offset_h});
    // Has to be zero before loadMissionDetails, which counts upwards from it.
    completed_ = 0;
    loadMission();
    loadMissionDetails();
    addLabel(withRestTime("Time left for task: "), fontBMG2, 0.667f,
             {winSize_.width / 2, 173 * scaleNumber + offset_h}, kCountdownTag);
    // Run once by hand so that the right prefix shows at once and not after the first second.
    updateRestTime(0);
    playLeft_ = false;
    schedule([this](float dt) { updateRestTime(dt); }, "updateRestTime", 1.0f);
    forwardTouchesTo(menu_.get());
    return true;
}

// The tag lets a label be found again later, as the countdown is. If the font label cannot be
// created, nothing is added.
void DailyTask::addLabel(const std::string& text, const std::string& font, float scale, eng::Vec2 position,
                         int tag) {
    auto label = eng::LabelBMFont::create(Helper::GbkToUtf8(text.c_str()), font);
    if (!label) return;
    label->setScale(scale);
    label->setPosition(position);
    addChild(label, 0, tag);
}

void DailyTask::buildFrame() {
    const float s = scaleNumber;
    const float cx = winSize_.width / 2;
    if (auto bg = eng::Sprite::create("common/common_bg.png")) {
        bg->setPosition(cx, winSize_.height / 2);
        addChild(bg);
    }
    if (auto title = eng::Sprite::create("game/game_pause_title.png")) {
        title->setPosition(cx, 590 * s + offset_h);
        addChild(title);
    }
    addLabel("Daily Task", fontBMG1, 1, {cx, 600 * s + offset_h});
    const eng::Rect insets(22, 22, 1, 1);
    if (auto bonusFrame = Helper::get9sprite("common/kuang.png", insets, eng::Size(359 * s, 107 * s))) {
        bonusFrame->setPosition(cx, 492 * s + offset_h);
        addChild(bonusFrame);
    }
    if (auto listFrame = Helper::get9sprite("common/kuang.png", insets, eng::Size(359 * s, 186 * s))) {
        listFrame->setPosition(cx, 331 * s + offset_h);
        addChild(listFrame);
    }
    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_);
    if (auto close =
            Helper::getNormalSpriteMenu("common/btn_close_normal.png", "common/btn_close_normal.png", 0.95f,
                                        [this](eng::Ref* sender) { closeCallback(sender); })) {
        close->setPosition(at(425, 572));
        menu_->addChild(close);
    }
    playButton_ = Helper::get9ScaleMenu0(eng::Size(120 * s, 44 * s), 0.95f, 1.3f, "Play",
                                         [this](eng::Ref* sender) { okCallback(sender); });
    if (playButton_) {
        playButton_->setPosition(at(240, 210));
        menu_->addChild(playButton_, 0, 0);
    }
}

void DailyTask::buildBonusArea() {
    if (auto empty = eng::Sprite::create("daily/daily_progress_empty.png")) {
        empty->setPosition(at(187, 509));
        addChild(empty);
    }
    progressBar_ = eng::Sprite::create("daily/daily_progress_full.png");
    if (progressBar_) {
        // Anchored at its left edge, so a narrower bar shrinks from the right.
        progressBar_->setAnchorPoint({0, 0.5f});
        progressBar_->setPosition(at(112, 510));
        // The uncropped width is kept here because setProgress crops the sprite and needs the full
        // size each time.
        barWidth_ = progressBar_->getContentSize().width;
        addChild(progressBar_);
    }
    progressLabel_ = eng::LabelBMFont::create("0/6", fontBMG2);
    if (progressLabel_) {
        progressLabel_->setScale(0.8f);
        progressLabel_->setPosition(at(187, 509));
        addChild(progressLabel_);
    }
    addLabel("Bonus: 88 diamond", fontBMG2, 0.8f, at(184, 473));
    if (auto award = eng::Sprite::create("daily/daily_award.png")) {
        award->setPosition(at(353, 492));
        addChild(award);
    }
    addLabel("88", fontBMG2, 0.8f, at(353, 462));
}

void DailyTask::loadMission() {
    taskIds_ = Helper::getTaskIds();
    for (int id : taskIds_) eng::log("task id %d", id);
}

void DailyTask::loadMissionDetails() {
    // The stored list may be short (a damaged profile); show what there is.
    const int shown = std::min<int>(kTaskCount, int(taskIds_.size()));
    // Tasks fill two columns row by row: k = 3 gives column 1 and row 1, which puts the checkbox
    // at (405, 325).
    for (int k = 0; k < shown; ++k) {
        const int id = taskIds_[size_t(k)];
        const int c = k % 2;
        const int r = k / 2;
        char text[96];
        // A text longer than 95 characters is cut to fit the buffer.
        std::snprintf(text, sizeof text, "%d.%s", k + 1, Helper::getTaskText(id));
        auto box = eng::Sprite::create("daily/daily_checkbox_bg.png");
        if (box) {
            box->setPosition(at(230 + 175.0f * float(c), 357 - 32.0f * float(r)));
            addChild(box);
        }
        // One line each, narrowed to end before its checkbox: wrapped at a fixed width
        // the words split and the lines run into the next row.
        if (auto label = eng::LabelBMFont::create(Helper::GbkToUtf8(text), fontBMG2)) {
            label->setAnchorPoint({0, 0.5f});
            const float x = 66 + 179.0f * float(c);
            const float boxLeft = 230 + 175.0f * float(c) - (box ? box->getContentSize().width / 2 : 14);
            const float scaleX = id == 5 || id == 21 ? 0.5f : 0.6f; // the two longest texts
            // The room is divided by scaleX because the factor from fitScale is multiplied by it
            // again. For k = 0 without a box picture, the room is 216 - 4 - 66 = 146 design units.
            // Only the horizontal scale varies; the height stays at 0.6.
            label->setScale(scaleX * Helper::fitScale(label.get(), (boxLeft - 4 - x) * scaleNumber / scaleX),
                            0.6f);
            label->setPosition(at(x, 357 - 32.0f * float(r)));
            addChild(label);
        }
        if (!Helper::getTaskCompelete(id)) continue;
        // Counted before the box is checked, so a missing picture does not lose a finished task.
        // Only listed tasks count, so a short list cannot reach the bonus.
        ++completed_;
        if (!box) continue;
        if (auto check = eng::Sprite::create("daily/daily_check.png")) {
            eng::Size b = box->getContentSize();
            check->setPosition(b.width / 2, b.height / 2);
            box->addChild(check);
        }
    }
    setProgress();
}

// Derives the display from completed_ and the stored flag alone, so it can be called again after
// the bonus is taken.
void DailyTask::setProgress() {
    char text[16];
    std::snprintf(text, sizeof text, "%d/6", completed_);
    if (progressLabel_) progressLabel_->setString(text);
    if (progressBar_) {
        const float h = progressBar_->getTextureRect().size.height;
        // Three of six tasks on a bar 200 wide show the left 100, at unchanged height.
        progressBar_->setTextureRect(eng::Rect(0, 0, float(completed_) * barWidth_ / kTaskCount, h));
    }
    if (completed_ < kTaskCount) return;
    setButtonText("Reward");
    if (bonusCollected()) greyButton();
}

// The normal and the pressed image each carry their own text, so both are changed; otherwise the
// wording would switch during a press.
void DailyTask::setButtonText(const char* text) {
    if (!playButton_) return;
    for (eng::Node* image : {playButton_->getNormalImage(), playButton_->getSelectedImage()})
        if (image)
            if (auto* label = dynamic_cast<eng::LabelBMFont*>(image->getChildByTag(kLabelTag)))
                label->setString(Helper::GbkToUtf8(text));
}

// Colours the item, both images and their texts, then disables the button.
void DailyTask::greyButton() {
    if (!playButton_) return;
    const eng::Color3B grey{87, 87, 87};
    playButton_->setColor(grey);
    for (eng::Node* image : {playButton_->getNormalImage(), playButton_->getSelectedImage()}) {
        if (!image) continue;
        image->setColor(grey);
        if (auto* label = image->getChildByTag(kLabelTag)) label->setColor(grey);
    }
    playButton_->setEnabled(false);
}

// The flag is read again on each tick, so the wording follows a bonus collected while the dialog
// is open.
void DailyTask::updateRestTime(float /*dt*/) {
    auto* label = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kCountdownTag));
    if (!label) return;
    const char* prefix = completed_ < kTaskCount ? "Time left for task: "
                         : bonusCollected()      ? "Time left for refrsh: "
                                                 : "Time left for bonus: ";
    label->setString(Helper::GbkToUtf8(withRestTime(prefix).c_str()));
}

void DailyTask::okCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    if (completed_ >= kTaskCount) {
        // A repeated call after collection leaves here, before the gems are touched.
        if (bonusCollected()) return;
        eng::SettingsStore::Batch whole; // the gems and the collected flag together
        Helper::gemNumDesc(kBonusGems);
        eng::SettingsStore::getInstance()->setBool(Keys::kTaskBonusCollected, true);
        // Must come after the flag is stored, since it reads the flag to decide whether to grey
        // the button.
        setProgress();
        updateRestTime(0);
        if (whichScene == 1) {
            if (auto* menu = MainScene::getInstance()) menu->removeHalos();
        } else if (whichScene == 3) {
            if (auto* map = LevelMap::sharedLevelMap()) {
                map->removeHalos();
                map->updateGem();
            }
        }
        return;
    }
    // Tells onExit that Play caused the departure.
    playLeft_ = true;
    // The level map is already beneath the dialog, so closing is enough there; from elsewhere the
    // scene is replaced through GameLoading.
    if (whichScene == 3) {
        playExitAnimation();
        return;
    }
    whichScene = 3;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
}

void DailyTask::closeCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    playExitAnimation();
}

// The veil is a child of the screen beneath, so that screen has to remove it. If the screen no
// longer exists, nothing is done.
void DailyTask::removeVeil() {
    if (whichScene == 1) {
        if (auto* menu = MainScene::getInstance()) menu->removeVeil();
    } else if (whichScene == 3) {
        if (auto* map = LevelMap::sharedLevelMap()) map->removeChildByTag(LevelMap::kTagVeil);
    }
}

// Lowers the open-dialog count of the screen below. Play from the main menu has already set
// whichScene to 3, so without the early return the map's count would be lowered for a dialog it
// did not open. Play on the map runs the closing animation, so its count is still lowered.
void DailyTask::onExit() {
    unschedule("updateRestTime");
    ModalLayer::onExit();
    // After Play replaced the scene the screen below is going away with it.
    if (playLeft_ && !isClosing()) return;
    if (whichScene == 1) {
        if (auto* menu = MainScene::getInstance()) menu->lowerDialogCount();
    } else if (whichScene == 3) {
        // The check above zero keeps the count from going negative.
        if (auto* map = LevelMap::sharedLevelMap(); map && map->openDialogs > 0) --map->openDialogs;
    }
}
