#pragma once
// Process-wide globals shared by every screen: layout, scene ids, sound switches,
// sound and font names, and the digit-atlas cell.
#include <string>

// Layout (computed at launch; a content point (x, y) sits at
// (x * scaleNumber + offset_w, y * scaleNumber + offset_h)).
extern int com_w;
extern int com_h;
extern int offset_w;
extern int offset_h;
extern float scaleNumber;

// Scene ids: 0 none, 1 main menu, 2 battle, 3 level map.
extern int currentScene;
extern int whichScene;

extern bool soundon;
extern bool musicon;
extern bool firstIn;

extern std::string fontBMG1;
extern std::string fontBMG2;
extern float atlasWidth;
extern float atlasHeight;

/// The host environment of the last purchase callback (a record only; calls into the
/// host get their own environment for the calling thread).
extern void* jniEnv;

// Sound names.
extern std::string music_bg;
extern std::string music_gamesuccess;
extern std::string music_gamefailed;
extern std::string effect_click;
extern std::string effect_shot0;
extern std::string effect_attack;
extern std::string effect_die;
extern std::string effect_readygo;
extern std::string effect_tunshi;
extern std::string effect_miss;
extern std::string effect_block;
extern std::string effect_laser;
extern std::string effect_explosion;
extern std::string effect_frozen;
extern std::string effect_star;
extern std::string effect_bossdrop;
extern std::string effect_changetolaser;
extern std::string effect_fruitup;
// Our own effects where none is named: pick-ups, a boss entering, a locked tap.
extern std::string effect_coin;
extern std::string effect_gem;
extern std::string effect_bossenter;
extern std::string effect_locked;
