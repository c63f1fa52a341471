/*
 * Keeps one non-owning pointer to the live battle, null until set.
 */
#include "app/BattleTutorialLink.h"

namespace {
BattleTutorialLink* liveLink = nullptr;
}

BattleTutorialLink* BattleTutorialLink::live() { return liveLink; }
void BattleTutorialLink::setLive(BattleTutorialLink* link) { liveLink = link; }
