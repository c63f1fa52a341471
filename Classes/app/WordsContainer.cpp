/*
 * Prepares the profile and the global settings at launch. The profile step runs first and returns
 * at once when the first-run mark is already set; otherwise it fills an empty store or repairs a
 * partly filled one. After that the scene ids, file names, sound switches and digit cell size are
 * put into globals that other classes read.
 */
#include "app/WordsContainer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"

namespace {
// Converts the table's text to the key's stored type. k.firstRun must not be null;
// initProfileOnFirstRun ensures this by collecting just the keys that have one.
void writeFirstRunValue(eng::SettingsStore& store, const ProfileKey& k) {
    switch (k.type) {
    case ProfileKey::Type::Int: store.setInt(k.key, std::atoi(k.firstRun)); break;
    // The table holds the plain number, so it is encoded here before it is stored.
    case ProfileKey::Type::EncodedInt: store.setInt(k.key, Helper::encode(std::atoi(k.firstRun))); break;
    case ProfileKey::Type::Bool: store.setBool(k.key, std::string_view(k.firstRun) == "true"); break;
    case ProfileKey::Type::Float: store.setFloat(k.key, float(std::atof(k.firstRun))); break;
    case ProfileKey::Type::Text: store.setString(k.key, k.firstRun); break;
    }
}

// The first-run values go to a store that holds no profile at all, in one write with
// the mark. A profile that lost only its mark (a damaged store recovered in part) keeps
// every value it has; only the missing ones get their first-run values.
void initProfileOnFirstRun() {
    auto* store = eng::SettingsStore::getInstance();
    // An absent mark reads as 1, the same as a first launch. The 2 written at the end makes later
    // launches stop here.
    if (store->getInt(Keys::kFirstRun, 1) != 1) return;
    // Holds the writes together until the function returns, so the values and the mark are saved
    // as one.
    eng::SettingsStore::Batch whole;
    std::vector<const ProfileKey*> missing;
    for (const ProfileKey& k : profileKeys())
        if (k.firstRun && !store->has(k.key)) missing.push_back(&k);
    const size_t firstRunKeys = size_t(std::count_if(profileKeys().begin(), profileKeys().end(),
                                                     [](const ProfileKey& k) { return k.firstRun; }));
    // The table has 19 keys with a first-run value. With all 19 missing the store counts as new;
    // with 17 missing, 2 are kept and 17 are set. With none missing, just the mark is written.
    if (missing.size() == firstRunKeys) {
        Helper::dataInit();
    } else {
        eng::log("profile: no first-run mark, but %zu stored values; they are kept, %zu missing ones set",
                 firstRunKeys - missing.size(), missing.size());
        for (const ProfileKey* k : missing) writeFirstRunValue(*store, *k);
    }
    store->setInt(Keys::kFirstRun, 2);
}

// DetailCard and SaveFailureNotice build their labels with the fontBMG2 name set here.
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
    effect_coin = "audio/sound/coin.ogg";
    effect_gem = "audio/sound/gem.ogg";
    effect_bossenter = "audio/sound/bossenter.ogg";
    effect_locked = "audio/sound/locked.ogg";
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
}

/// A missing image leaves a zero cell, so the counters draw nothing.
void measureDigitAtlas() {
    auto texture = eng::TextureCache::getInstance()->addImage("atlas0.png");
    // One cell is a fifteenth of the image's width and its full height: an image of 300 x 30
    // pixels gives a cell of 20 x 30.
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
    // The defaults match the absent values of these keys in the profile table and must be changed
    // together with them.
    musicon = store->getBool("MUSICON", true);
    soundon = store->getBool("SOUNDON", true);
    measureDigitAtlas();
    firstIn = true;
}
