#pragma once

#include "screens/minigame.h"

// Placeholder until the minigame is built.
class Play : public Minigame {
public:
    int init() override;
    void start() override;
    void stop() override { Minigame::stop(); }
    void handleInput() override {}
    void update(Uint32) override {}
    void draw() override;
    int cleanup() override { return Minigame::cleanup(); }
};
