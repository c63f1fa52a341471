#include "app/WordsContainer.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"

namespace {
void initProfileOnFirstRun() {
    auto* store = eng::SettingsStore::getInstance();
    if (store->getInt("578432", 1) != 1) return;
    store->setInt("578432", 2);
    Helper::dataInit();
}

void fillSoundNames() {
    music_bg = "audio/music/background.mp3";
    music_gamesuccess = "audio/sound/levelsuccess.ogg";
    music_gamefailed = "audio/sound/levelover.ogg";
    effect_click = "audio/sound/click.ogg";
    effect_shot0 = "audio/sound/tomato.ogg";
    effect_attack = "audio/sound/npcattack.ogg";
    effect_die = "audio/sound/npcdie.ogg";
    effect_readygo = "audio/sound/readygo.ogg";
    effect_tunshi = "audio/sound/tunshi.ogg";
    effect_miss = "audio/sound/miss.ogg";
    effect_block = "audio/sound/block.ogg";
    effect_laser = "audio/sound/laser.ogg";
    effect_explosion = "audio/sound/explosion.ogg";
    effect_frozen = "audio/sound/frozen.ogg";
    effect_star = "audio/sound/star.ogg";
    effect_bossdrop = "audio/sound/bossdrop.ogg";
    effect_changetolaser = "audio/sound/changetolaser.ogg";
    effect_fruitup = "audio/sound/fruitup.ogg";
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
}

/// A missing image leaves a zero cell, so the counters draw nothing.
void measureDigitAtlas() {
    auto texture = eng::TextureCache::getInstance()->addImage("atlas0.png");
    atlasWidth = texture ? float(texture->pixelsWide()) / 15.0f : 0.0f;
    atlasHeight = texture ? float(texture->pixelsHigh()) : 0.0f;
}
} // namespace

void WordsContainer::init() {
    initProfileOnFirstRun();
    whichScene = 0;
    currentScene = 0;
    fillSoundNames();
    auto* store = eng::SettingsStore::getInstance();
    musicon = store->getBool("MUSICON", true);
    soundon = store->getBool("SOUNDON", true);
    measureDigitAtlas();
    firstIn = true;
}
