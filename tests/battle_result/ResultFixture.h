#pragma once
// The battle fixture with recorded audio, a fixed clock and helpers for the pause and
// result layers.
#include <memory>
#include <string>

#include "BattleFixture.h"
#include "battle/GameOver.h"
#include "battle/GamePause.h"
#include "engine/audio/null/NullAudio.h"

class ResultTest : public BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A running battle on a one-wave fixture level, unlocked up to it.
    GameScene* runningBattle(int level);
    GameOver* result() const;
    GamePause* pauseLayer() const;
    /// A tap at the centre of a node, through the touch dispatcher.
    static void tapNode(eng::Node* node);
    /// Steps until the result's menu is enabled (at most 600 steps); the steps taken.
    int stepUntilMenu();
    void setLives(int n);
    int lives() const;
    /// Requests sent to the host with this item code.
    int requestsOf(int item) const;

    eng::NullAudio* audio = nullptr;
};
