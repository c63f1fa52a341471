#pragma once
// The heaviest battle fixture over a running battle: monsters with their skeletons walking
// to an invincible wall, fruits sweeping in flight below them, and endless particle
// emitters on the field.
class GameScene;

class HeavyBattle {
public:
    static void populate(GameScene& battle, int monsters, int fruits, int emitters);
};
