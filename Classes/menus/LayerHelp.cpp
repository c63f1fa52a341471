/*
 * Builds a static dialog page from a table of texts and closes it with an exit animation. init
 * stacks the background, title, frame, texts and menu in drawing order, turning design units into
 * window units with scaleNumber and the two offsets. Closing touches the main menu in two separate
 * places: removeVeil takes its veil away, and onExit lowers its count of open dialogs.
 */
#include "menus/LayerHelp.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "menus/MainScene.h"

namespace {
// One line or block of the page. The anchor decides which point of the text sits on x, y: {0, 0.5}
// starts at x and is centred on y, while {0, 1} hangs down from y, so a second line cannot push
// the first one up.
struct HelpText {
    const char* text;
    bool titleFont;
    float scale;
    eng::Vec2 anchor;
    float x, y; // design units; x < 0 means the window centre
};

const HelpText kTexts[] = {
    {"HELP", true, 1, {0.5f, 0.5f}, -1, 605},
    {"Purpose:", true, 1, {0, 0.5f}, 82, 515},
    {"Defeat monster to protect fruit land, \ncomplete each level to defeat evil!",
     false,
     0.6f,
     {0, 1},
     82,
     500},
    {"Tutorial:", true, 1, {0, 0.5f}, 82, 436},
    {"-Tap screen to shoot,kill all monsters\n  to win!", false, 0.55f, {0, 0.5f}, 82, 402},
    {"-Cause corresponding damage according\n  to fruit power!", false, 0.55f, {0, 0.5f}, 82, 365},
    {"-Upgrade fruits to increase power and\n  get special skill!", false, 0.55f, {0, 0.5f}, 82, 328},
    {"-Upgrade weapons and walls to\n  strengthen the fruit land!", false, 0.55f, {0, 0.5f}, 82, 293},
    {"-Properly use props to conquer more\n levels,become the king of shooter!",
     false,
     0.55f,
     {0, 0.5f},
     82,
     258},
};
} // namespace

eng::RefPtr<LayerHelp> LayerHelp::create() { return eng::createWithInit<LayerHelp>(); }

bool LayerHelp::init() {
    if (!initModal(kTouchPriority, {})) return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    const float s = scaleNumber;
    if (auto bg = eng::Sprite::create("common/common_bg.png")) {
        bg->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(bg);
    }
    if (auto title = eng::Sprite::create("game/game_pause_title.png")) {
        title->setPosition(winSize_.width / 2, 590 * s + offset_h);
        addChild(title);
    }
    // The frame has a filled middle, so it goes under the texts.
    if (auto frame =
            Helper::get9sprite("common/kuang.png", eng::Rect(22, 22, 1, 1), eng::Size(345 * s, 326 * s))) {
        frame->setPosition(winSize_.width / 2, 386 * s + offset_h);
        addChild(frame);
    }
    addTexts();
    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_);
    // Shared by the X and OK. It holds a plain pointer, so the buttons do not keep the dialog
    // alive.
    auto close = [this](eng::Ref* sender) { closeCallback(sender); };
    if (auto x = Helper::getNormalSpriteMenu("common/btn_close_normal.png", "common/btn_close_normal.png",
                                             0.95f, close)) {
        x->setPosition(425 * s + offset_w, 572 * s + offset_h);
        menu_->addChild(x);
    }
    if (auto ok = Helper::get9ScaleMenu0(eng::Size(107 * s, 45 * s), 0.9f, 1.6f, "OK", close)) {
        ok->setPosition(240 * s + offset_w, 185 * s + offset_h);
        menu_->addChild(ok);
    }
    // Comes after the menu is built, because the touches go to this very object; menu_ keeps it
    // alive.
    forwardTouchesTo(menu_.get());
    return true;
}

// A label that cannot be created is skipped, and the rest of the page still appears.
void LayerHelp::addLabel(const char* text, const std::string& font, float scale, eng::Vec2 anchor,
                         eng::Vec2 position) {
    auto label = eng::LabelBMFont::create(Helper::GbkToUtf8(text), font);
    if (!label) return;
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label);
}

void LayerHelp::addTexts() {
    for (const HelpText& t : kTexts) {
        // With scaleNumber 1.5, offset_w 0 and offset_h 40, the row at 82, 515 lands at 123,
        // 812.5. A negative x takes the window centre unscaled; y is converted the same way for
        // both kinds.
        const float x = t.x < 0 ? winSize_.width / 2 : t.x * scaleNumber + offset_w;
        addLabel(t.text, t.titleFont ? fontBMG1 : fontBMG2, t.scale, t.anchor,
                 {x, t.y * scaleNumber + offset_h});
    }
}

void LayerHelp::closeCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    playExitAnimation();
}

// The veil belongs to the main menu, so nothing is done under another scene id or once that menu
// is gone.
void LayerHelp::removeVeil() {
    if (whichScene == 1)
        if (auto* menu = MainScene::getInstance()) menu->removeVeil();
}

// The count is lowered here and not in closeCallback, so it also drops when the dialog leaves the
// stage without a button press, for instance with its whole scene.
void LayerHelp::onExit() {
    ModalLayer::onExit();
    if (whichScene == 1)
        if (auto* menu = MainScene::getInstance()) menu->lowerDialogCount();
}
