/*
 * Checks the text card in a booted game: typing, cursor blink, layout, the press that ends it and
 * the handing over of its surfaces. enterCard swaps the title card for a test's own entries, and
 * stepsToReveal runs frames until they are typed; some tests use the title card as it stands.
 * While a card types, headingPending holds the text still hidden and headingRects the place and
 * width of what shows.
 */
#include "screens/text.h"

#include <gtest/gtest.h>

#include "director/dungeon_master.h"
#include "screens/time.h"
#include "screens/screens.h"
#include "shell/disposal_queue.h"
#include "shell/game_fonts.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
class TextCard : public BootedGame {};

// A card of our own, fed the way the director feeds its cards.
Text* enterCard(GameHarness& game, std::initializer_list<const char*> headings,
                std::initializer_list<const char*> lines) {
    // Once stop has dropped the title's entries, index 0 is the test's own first heading or line,
    // which the checks rely on.
    game.enter(getText(), DungeonMaster::TITLE);
    Text* card = getText();
    card->stop();  // drop the title card the director fed at start-up
    card->start();
    for (const char* heading : headings) card->addHeading(heading);
    for (const char* line : lines) card->addLine(line);
    return card;
}

// Counts changes of lastRevealTicks and not frames, because at 16 ms a frame a step comes on every
// second one.
int stepsToReveal(GameHarness& game, Text* card) {
    int steps = 0;
    while (!card->fullyRevealed && steps < 1000) {
        const Uint32 before = card->lastRevealTicks;
        game.frame();
        if (card->lastRevealTicks != before) ++steps;
    }
    return steps;
}

TEST_F(TextCard, RevealsOneCharacterPerStepAndBlinksHalfASecondLater) {
    Text* card = enterCard(game, {"AB"}, {"C"});
    EXPECT_EQ(stepsToReveal(game, card), 3);
    const Uint32 revealedAt = card->blinkTicks;
    EXPECT_FALSE(card->cursorVisible);
    Uint32 shownAt = 0;
    while (!card->cursorVisible && game.now() - revealedAt < 2000) {
        // Taken before the frame runs, so it ends as the time of the frame that turned the cursor
        // on.
        shownAt = game.now();
        game.frame();
    }
    EXPECT_GT(shownAt - revealedAt, Text::kBlinkIntervalMs);
    EXPECT_LE(shownAt - revealedAt, Text::kBlinkIntervalMs + 16);
    // These two pixels span a square of 32 by 32 px; the third lies one pixel beyond it both ways
    // and must stay black.
    EXPECT_EQ(game.pixel(686, 398), 0xFFFFFFu);
    EXPECT_EQ(game.pixel(717, 429), 0xFFFFFFu);
    EXPECT_EQ(game.pixel(718, 430), 0x000000u);
}

TEST_F(TextCard, ABlankEntryTakesOneStep) {
    Text* card = enterCard(game, {" "}, {});
    EXPECT_EQ(stepsToReveal(game, card), 1);
}

TEST_F(TextCard, StepsNeedMoreThanTheRevealInterval) {
    Text* card = enterCard(game, {"ABCDEFGH"}, {});
    const Uint32 start = card->lastRevealTicks;
    game.frames(2);  // at 0 and 16 ms: not more than the interval
    EXPECT_EQ(card->headingPending[0], "ABCDEFGH");
    game.frame();  // at 32 ms
    EXPECT_EQ(card->headingPending[0], "BCDEFGH");
    // The step is stamped with its frame's time, not with the moment the interval ran out, so the
    // next one falls at 64 ms.
    EXPECT_EQ(card->lastRevealTicks - start, 32u);
}

TEST_F(TextCard, BlockOfEntriesIsCentredOnTheWindow) {
    // Four headings and four lines of the shipped font sum to 200 px.
    const int heading = textHeight(getGameFonts().largeFont, "X");
    const int line = textHeight(getGameFonts().smallFont, "X");
    ASSERT_EQ(4 * heading + 4 * line, 200) << "font heights changed: pick another mix";
    Text* card = enterCard(game, {"A", "B", "C", "D"}, {"E", "F", "G", "HIJ"});
    stepsToReveal(game, card);
    EXPECT_EQ(card->totalHeight, 200);
    // The window is 480 px high, so the block starts at (480 - 200) / 2 = 140, and the lines
    // follow below the four headings.
    EXPECT_EQ(card->headingRects[0].y, 140);
    EXPECT_EQ(card->lineRects[0].y, 140 + 4 * heading);
    const int width = card->lineSurfaces[3]->w;
    // The entry is centred on its own width, with the half rounded down: 101 px would give 384 -
    // 50 = 334.
    EXPECT_EQ(card->lineRects[3].x, 384 - width / 2);
}

TEST_F(TextCard, PartlyTypedEntryIsCentredAtItsRevealedWidth) {
    Text* card = enterCard(game, {"ABCD"}, {});
    game.frames(5);  // steps at 32 and 64 ms
    ASSERT_EQ(card->headingPending[0], "CD");
    // The surface holds the whole heading, so the typed width is what is left without the pending
    // text: 100 px less 48 px gives 52 px, placed at x 358.
    const int revealed = card->headingSurfaces[0]->w - textWidth(getGameFonts().largeFont, "CD");
    EXPECT_EQ(card->headingRects[0].w, revealed);
    EXPECT_EQ(card->headingRects[0].x, 384 - revealed / 2);
}

TEST_F(TextCard, APressWhileTypingIsIgnoredAndTheFirstPressAfterEndsTheCard) {
    Text* card = getText();  // the title card
    game.tap();
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(card));
    game.runUntil([&] { return card->fullyRevealed; }, 10000);
    game.tap();
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getTime()));
    // Leaving the card must empty its lists, or the next card's entries would follow the old ones.
    EXPECT_TRUE(card->headingSurfaces.empty() && card->lineSurfaces.empty() &&
                card->headingPending.empty() && card->lineRects.empty());
}

TEST_F(TextCard, LeavingHandsEverySurfaceToTheQueue) {
    const std::size_t queued = getDisposalQueue().size();
    getText()->stop();
    EXPECT_EQ(getDisposalQueue().size(), queued + 7);  // the title card: one heading, six lines
}

TEST_F(TextCard, TheTitleCardReadsAsTyped) {
    Text* card = getText();
    game.runUntil([&] { return card->fullyRevealed; }, 10000);
    game.frame();
    // The heading is centred on x 384 at the top of the block.
    const SDL_Rect heading = card->headingRects[0];
    EXPECT_EQ(heading.w, card->headingSurfaces[0]->w);
    bool anyWhite = false;
    // One white pixel is enough, since which pixels a glyph fills depends on the font.
    for (int x = heading.x; x < heading.x + heading.w; ++x)
        for (int y = heading.y; y < heading.y + heading.h; ++y)
            anyWhite = anyWhite || game.pixel(x, y) == 0xFFFFFFu;
    EXPECT_TRUE(anyWhite);
    EXPECT_EQ(game.pixel(5, 5), 0x000000u);
}
}  // namespace
