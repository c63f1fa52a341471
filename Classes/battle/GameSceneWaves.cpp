// Waves, the progress bar, the special boss and the wall-danger warning.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CsvManager/CsvLevel.h"
#include "app/MyClipnode.h"
#include "app/Globals.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "units/Defence.h"
#include "units/UnitFx.h"

// Brings the waves onto the field and runs the progress bar, the special boss and the red warning
// glow. getMonster reads one table row and passes its entries to spawnWaveMonster, which builds,
// places and registers each monster. Monsters summoned while fieldWalks_ is above 0 wait in
// summonedWaiting_ until settleField adds them. updateProgress turns the wave number into a
// fraction that moves the bar and decides on the boss. In the tutorial both getMonster and
// updateProgress also advance run_.tutorialStep.
void GameScene::getMonster(int w) {
    if (w + 2 == run_.waveCount) playAlert(2);
    csvlevel_s* row = levelTable_ ? levelTable_->GetByID(w) : nullptr;
    // A missing row is an empty wave: the next frame moves on.
    if (row) {
        // A negative count must become 0 before the cast, or it would turn into a huge unsigned
        // number.
        for (size_t i = 0; i < static_cast<size_t>(std::max(row->monster_count, 0)); ++i)
            spawnWaveMonster(*row, i);
    }
    if (run_.isTutorialLevel && w == 1 && run_.tutorialStep == 0) {
        // The step changes at once although its text comes a second later; from here controlfort
        // refuses normal shots. The test for step 0 lets this happen only once.
        run_.tutorialStep = 1;
        hideTutorialSpotlight();
        if (auto* hand = getChildByTag(kHandTag)) hand->setVisible(false);
        run_.tutorialWaiting = false;
        runLater(1.0f, [this] { playTutorial(); });
    }
}

void GameScene::spawnWaveMonster(const csvlevel_s& row, size_t i) {
    // A column shorter than monster_count reads as 0 instead of past its end: with two entries,
    // index 2 gives 0.
    auto at = [](const std::vector<int>& v, size_t k) { return k < v.size() ? v[k] : 0; };
    const int type = at(row.monster_types, i);
    if (type < 0 || type > 19) {
        eng::log("battle: wave %d skips monster type %d", row.wave_id, type);
        return;
    }
    const bool boss = at(row.boss_flags, i) == 1;
    auto m = Monster::createWithFile(type, run_.currentLevel, boss);
    if (!m) {
        eng::log("battle: monster of type %d could not be built", type);
        return;
    }
    // The first two tutorial waves stop where the table says; otherwise the height depends on the
    // type.
    float stopY = run_.isTutorialLevel && run_.waveIndex <= 1 ? static_cast<float>(at(row.stop_y, i))
                                                              : getMypositionY(type);
    // Type 19 overrides both choices: 187 + 80 = 267 for a boss, 187 + 30 = 217 otherwise.
    if (type == 19) stopY = getMypositionY(19) + (boss ? 80.0f : 30.0f);
    m->target = contentPoint(static_cast<float>(at(row.stop_x, i)), stopY);
    m->setPosition(
        contentPoint(static_cast<float>(at(row.start_x, i)), static_cast<float>(at(row.start_y, i))));
    m->showDelay = at(row.show_delays, i);
    m->setVisible(false);
    addChild(m, 0);
    m->setBottomY();
    // A boss stops where its health bar and damage numbers stay under the HUD's top row.
    if (boss) m->target.y = std::min(m->target.y, contentPoint(0, kBossCeiling).y - m->reachAbove());
    addMonster(m);
    m->isAttacking();
    if (boss) playAlert(5);
}

void GameScene::addMonster(const eng::RefPtr<Monster>& monster) {
    field_.monsters.push_back(monster);
    monster->setEvents(events_);
}

void GameScene::joinSummoned(const eng::RefPtr<Monster>& monster) {
    addChild(monster, 0);
    monster->setEvents(events_);
    // Adding to the list while it is being walked could upset that walk, so the monster waits. Its
    // events are already set, because it is in the scene and active from now on.
    if (fieldWalks_ > 0) summonedWaiting_.push_back(monster);
    else addMonster(monster);
    monster->setBottomY();
    monster->isAttacking();
}

// Erases and adds entries, so it must not run while field_.monsters is being walked. The dead go
// first, then the waiting monsters join.
void GameScene::settleField() {
    std::erase_if(field_.monsters, [](const auto& m) { return m && m->status().dead; });
    for (auto& m : summonedWaiting_) addMonster(m);
    summonedWaiting_.clear();
}

// Heights are in content units; spawnWaveMonster passes them through contentPoint.
float GameScene::getMypositionY(int type) const {
    switch (type) {
    case 2:
    case 6:
    case 10:
    case 14:
    case 18: return 490;
    case 9:
    case 13:
    case 17: return 430;
    default: return 187;
    }
}

void GameScene::updateProgress(int w) {
    float f = run_.waveCount > 0 ? static_cast<float>(w) / static_cast<float>(run_.waveCount) : 0.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    eng::log("percent is %f", static_cast<double>(f));
    if (auto* bar = getChildByTag<eng::Sprite>(kProgressTag)) {
        // The bar is cropped, not scaled: wave 3 of 6 gives 0.5 and shows the left half, and the
        // head moves by the same width.
        bar->setTextureRect(eng::Rect(0, 0, f * progressWidth_, bar->getTextureRect().size.height));
        if (auto* head = getChildByTag(kProgressHeadTag))
            head->setPosition(bar->getPositionX() + f * progressWidth_, bar->getPositionY());
    }
    if (run_.isTutorialLevel) {
        auto* store = eng::SettingsStore::getInstance();
        // The stored key keeps this boss lesson to a single showing, in later battles too.
        if (run_.waveIndex == 3 && !store->getBool("SPECIALTUTORIAL", false)) {
            store->setBool("SPECIALTUTORIAL", true);
            createSpecialBoss(-1);
            run_.tutorialStep = 8;
            playTutorial();
        }
    } else {
        // Both tests look for the moment a mark is crossed, so each can roll only on that update.
        // Going from 0.4 to 0.5 rolls for the half mark; if no boss came, crossing 0.8 gives a
        // second chance. The roll succeeds for 30 of 100 values.
        const bool half = run_.lastProgress < 0.5f && f >= 0.5f;
        const bool late = !half && !run_.specialBossShown && run_.lastProgress < 0.8f && f >= 0.8f;
        if ((half || late) && lrand48() % 100 <= 29) {
            createSpecialBoss(0);
            run_.specialBossShown = true;
        }
    }
    run_.lastProgress = f;
}

// Only the sign of `stay` matters: negative keeps the boss hopping with no timed exit, otherwise
// it leaves after 10 s.
void GameScene::createSpecialBoss(int stay) {
    removeChildByTag(kSpecialBossTag);
    auto boss = eng::Sprite::create("monster/godensheepmini.png");
    if (!boss) return;
    boss->setPosition(winSize_.width * 0.15f, winSize_.height * 0.5f);
    addChild(boss, 53, kSpecialBossTag);
    const eng::Vec2 c(boss->getContentSize().width / 2, boss->getContentSize().height / 2);
    UnitFx::addParticle(boss, "lizixiaoguo/appearsankaixingxing.plist", c);
    UnitFx::addParticle(boss, "lizixiaoguo/appearxingxing.plist", c);
    UnitFx::addParticle(boss, "lizixiaoguo/appearyuanquan.plist", c);
    const float s = scaleNumber;
    auto turn = [this] { specialBossChangeDir(); };
    // It starts at 15% of the width and hops 70% across and back, so at width 1000 it moves
    // between 150 and 850 and each round ends where it began.
    boss->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::JumpBy::create(4.0f, {0.7f * winSize_.width, 0}, 25 * s, 10), eng::CallFunc::create(turn),
        eng::JumpBy::create(4.0f, {-0.7f * winSize_.width, 0}, 25 * s, 10), eng::CallFunc::create(turn))));
    if (stay >= 0) {
        auto leave = eng::Sequence::create(eng::DelayTime::create(10.0f),
                                           eng::CallFunc::create([this] { jumpoutside(); }));
        leave->setTag(kBossLeaveAction);
        runAction(leave);
    }
    playAlert(4);
    removeChildByTag(kSpecialCaptionTag);
    if (auto caption =
            eng::LabelBMFont::create("Defeat with Super Fort and get a bunch \nof bonus!!", fontBMG2)) {
        caption->setScale(0.8f);
        caption->setPosition(winSize_.width * 0.5f, 200 * s + static_cast<float>(offset_h));
        addChild(caption, 60, kSpecialCaptionTag);
        caption->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::FadeOut::create(0.5f), eng::FadeIn::create(0.5f), eng::DelayTime::create(0.6f))));
    }
}

void GameScene::specialBossChangeDir() {
    if (auto* boss = getChildByTag(kSpecialBossTag))
        boss->setRotationY(boss->getRotationY() == 180 ? 0 : 180);
}

void GameScene::jumpoutside() {
    if (eng::Node* boss = getChildByTag(kSpecialBossTag)) {
        const float half = boss->getContentSize().width / 2, x = boss->getPositionX();
        // It leaves the way it faces, just far enough to be hidden. With width 1000, half 50 and x
        // 300 it moves 750 to the right, ending at 1050, or 350 to the left, ending at -50.
        const float dx = boss->getRotationY() < 180 ? winSize_.width + half - x : -(half + x);
        // The endless hopping must stop first, or it would add to the exit jump.
        boss->stopAllActions();
        boss->runAction(eng::Sequence::create(eng::JumpBy::create(0.5f, {dx, 0}, 50 * scaleNumber, 1),
                                              eng::RemoveSelf::create()));
    }
    removeChildByTag(kSpecialCaptionTag);
}

void GameScene::showWarning() {
    // Set before the early returns, so the flag holds even when the glow is already there or
    // cannot be built.
    run_.warningShown = true;
    if (getChildByTag(kWarningTag)) return;
    const float s = scaleNumber;
    auto glow = eng::Scale9Sprite::create("game/GameMain_HighLight.png", {},
                                          eng::Rect(22.5f * s, 22.5f * s, 57 * s, 57 * s));
    if (!glow) return;
    glow->setContentSize({winSize_.width + 7 * s, winSize_.height + 7 * s});
    glow->setPosition(winSize_.width / 2, winSize_.height / 2);
    glow->setColor({255, 0, 0});
    addChild(glow, 2, kWarningTag);
    glow->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeTo::create(0.5f, 150), eng::FadeTo::create(0.5f, 255))));
}

// Also called by showGameOver. The wall's blowCount restarts from 0 together with the glow's
// removal.
void GameScene::showWarningEnd() {
    run_.warningShown = false;
    removeChildByTag(kWarningTag);
    if (auto* w = getChildByTag<Defence>(kWallTag)) w->blowCount = 0;
}

void GameScene::updateLevellabel() {
    auto* label = getChildByTag<eng::LabelBMFont>(kLevelLabelTag);
    char text[16];
    std::snprintf(text, sizeof text, "Lv %d", run_.currentLevel + 1);
    if (label) label->setString(text);
    // Orange from level 30 on, white below, on every start.
    const eng::Color3B tint =
        run_.currentLevel >= 30 ? eng::Color3B{255, 84, 0} : eng::Color3B{255, 255, 255};
    // Levels count from 0, so currentLevel 29 reads "Lv 30" and stays white, while 30 reads "Lv
    // 31" and is the first in orange.
    for (int tag : {kLevelLabelTag, kCoinCountTag, kGemCountTag}) {
        if (auto* n = getChildByTag(tag)) n->setColor(tint);
    }
}
