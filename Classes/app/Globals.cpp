/*
 * Defines the shared globals with the values they hold until launch code or a screen changes them.
 * The strings are constructed during static initialisation, so static initialisers in other source
 * files must not rely on them.
 */
#include "app/Globals.h"

// With scale 1 and no offset, content coordinates equal screen coordinates until the launch layout
// is applied.
int com_w = 480;
int com_h = 720;
int offset_w = 0;
int offset_h = 0;
float scaleNumber = 1.0f;

int currentScene = 0;
int whichScene = 0;

bool soundon = true;
bool musicon = true;
bool firstIn = true;

std::string fontBMG1;
std::string fontBMG2;
float atlasWidth = 0;
float atlasHeight = 0;

void* jniEnv = nullptr;

std::string music_bg;
std::string music_gamesuccess;
std::string music_gamefailed;
std::string effect_click;
std::string effect_shot0;
std::string effect_attack;
std::string effect_die;
std::string effect_readygo;
std::string effect_tunshi;
std::string effect_miss;
std::string effect_block;
std::string effect_laser;
std::string effect_explosion;
std::string effect_frozen;
std::string effect_star;
std::string effect_bossdrop;
std::string effect_changetolaser;
std::string effect_fruitup;
std::string effect_coin;
std::string effect_gem;
std::string effect_bossenter;
std::string effect_locked;
