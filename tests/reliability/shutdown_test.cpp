// A normal shutdown frees what the screen on show still holds: quitting on a
// text card must not drop its rendered lines (LeakSanitizer then reports them).
#include <gtest/gtest.h>

#include <vector>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "screens/text.h"
#include "shell/disposal_queue.h"
#include "support/booted_game.h"
#include "support/game_harness.h"
#include "surface_census.h"

namespace {
class Shutdown : public BootedGame {};

TEST_F(Shutdown, FreesTheLinesOfTheCardOnScreen) {
    game.runFor(2000);  // the title card, typed out
    Text* card = getText();
    ASSERT_EQ(game.director().current, card);
    std::vector<SDL_Surface*> lines = card->headingSurfaces;
    lines.insert(lines.end(), card->lineSurfaces.begin(), card->lineSurfaces.end());
    ASSERT_FALSE(lines.empty());
    for (SDL_Surface* line : lines) ASSERT_TRUE(census::isLive(line));

    ASSERT_EQ(game.quit(), 0);
    EXPECT_EQ(getDisposalQueue().size(), 0u);
    int leftAlive = 0;
    for (SDL_Surface* line : lines) leftAlive += census::isLive(line) ? 1 : 0;
    EXPECT_EQ(leftAlive, 0) << "quitting on a text card must not keep its lines past shutdown";
}
}  // namespace
