#pragma once

#include <gtest/gtest.h>

#include "director/dungeon_master.h"
#include "support/booted_game.h"

// Window pixels as GameHarness::pixel reads them.
inline constexpr Uint32 kWhite = 0xFFFFFF;
inline constexpr Uint32 kBlack = 0x000000;

// A booted game showing one screen's tutorial; a minigame's suite derives from it
// (`class BornTest : public MinigameTest<Born, getBorn> {}`) and reaches the screen as
// `screen`.
template <class Screen, Screen* (*accessor)()>
class MinigameTest : public BootedGame {
  protected:
    void SetUp() override {
        BootedGame::SetUp();
        if (HasFatalFailure()) return;
        game.enter(screen, DungeonMaster::TUTORIAL);
    }

    Minigame* current() { return game.director().current; }

    Screen* const screen = accessor();
};
