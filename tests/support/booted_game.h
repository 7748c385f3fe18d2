#pragma once

#include <gtest/gtest.h>

#include "support/game_harness.h"

// A test with the game booted on the virtual clock, mixer and display, on the
// title card; a boot that fails stops the test with the log. A suite that needs
// more set-up derives from it and calls BootedGame::SetUp() first.
class BootedGame : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(game.bootResult(), 0) << game.logText(); }

    GameHarness game;
};
