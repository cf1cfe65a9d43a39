#pragma once
// Keeps its object alive across scene loads (the game-over music and cover outlast the game scene).
#include "engine/scene/behaviour.h"

namespace moat {

class gameOverScenes : public Behaviour {
public:
    void start() override;
};

}  // namespace moat
