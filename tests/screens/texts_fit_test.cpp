// Every text the game draws fits where it is drawn: the cards' texts, every screen's
// name and instructions and the clock's labels, read from the booted game itself and
// measured with its own fonts, so a new or longer text is checked the day it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SDL_ttf.h"
#include "director/cards.h"
#include "screens/screen_registry.h"
#include "shell/game_fonts.h"
#include "shell/playfield.h"
#include "support/booted_game.h"

namespace {
// Where the HUD puts its name (left edge) and its score or signpost (right edge).
constexpr int kHudNameLeft = 108;
constexpr int kHudRightEdge = 656;
constexpr const char* kWidestScore = "Score: 99999";
constexpr const char* kTutorialSignpost = "TUTORIAL";

int widthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeText(font, text.c_str(), &w, &h), 0) << TTF_GetError();
    return w;
}
int heightOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeText(font, text.c_str(), &w, &h), 0) << TTF_GetError();
    return h;
}

template <std::size_t N>
std::vector<std::string> texts(const char* const (&list)[N]) {
    return std::vector<std::string>(std::begin(list), std::end(list));
}

// Every heading and line a card shows: the director's own cards and each screen's
// tutorial card (its name, then its instructions).
struct CardTexts {
    std::vector<std::string> headings;
    std::vector<std::string> lines;
};
CardTexts everyCardText() {
    CardTexts all;
    for (const auto& list :
         {texts(cards::kTitleHeadings), texts(cards::kLifeHeadings), texts(cards::kEndingHeadings)})
        all.headings.insert(all.headings.end(), list.begin(), list.end());
    for (const auto& list :
         {texts(cards::kTitleLines), texts(cards::kLifeLines), texts(cards::kEndingLines)})
        all.lines.insert(all.lines.end(), list.begin(), list.end());
    for (const ScreenEntry& entry : kScreens) {
        Minigame* screen = entry.screen();
        if (screen->name != nullptr) all.headings.push_back(screen->name);
        for (const char* line : screen->copyInstructions()) all.lines.push_back(line);
    }
    return all;
}

class TextsFit : public BootedGame {};

TEST_F(TextsFit, EveryCardTextFitsTheWindowsWidth) {
    const GameFonts& fonts = getGameFonts();
    const CardTexts all = everyCardText();
    ASSERT_FALSE(all.lines.empty());
    for (const std::string& heading : all.headings)
        EXPECT_LE(widthOf(fonts.largeFont, heading), kWindowWidth) << '"' << heading << '"';
    for (const std::string& line : all.lines)
        EXPECT_LE(widthOf(fonts.smallFont, line), kWindowWidth) << '"' << line << '"';
}

// The tallest card: the title's heading and lines, the ending's three headings and two lines.
TEST_F(TextsFit, TheTallestCardsFitTheWindowsHeight) {
    const GameFonts& fonts = getGameFonts();
    const CardTexts all = everyCardText();
    int headingHeight = 0, lineHeight = 0;
    for (const std::string& t : all.headings)
        headingHeight = std::max(headingHeight, heightOf(fonts.largeFont, t));
    for (const std::string& t : all.lines)
        lineHeight = std::max(lineHeight, heightOf(fonts.smallFont, t));
    struct Card {
        const char* name;
        std::size_t headings, lines;
    };
    const Card tallest[] = {
        {"title", std::size(cards::kTitleHeadings), std::size(cards::kTitleLines)},
        {"ending", std::size(cards::kEndingHeadings), std::size(cards::kEndingLines)},
    };
    for (const Card& card : tallest) {
        const auto total = static_cast<int>(card.headings) * headingHeight +
                           static_cast<int>(card.lines) * lineHeight;
        EXPECT_LE(total, kWindowHeight) << card.name << " card";
    }
}

TEST_F(TextsFit, EveryHudNameEndsBeforeTheScoreAndTheSignpostStart) {
    TTF_Font* font = getGameFonts().smallFont;
    for (const char* right : {kWidestScore, kTutorialSignpost}) {
        const int rightStart = kHudRightEdge - widthOf(font, right);
        for (const ScreenEntry& entry : kScreens) {
            const char* name = entry.screen()->name;
            if (name == nullptr) continue;
            EXPECT_LT(kHudNameLeft + widthOf(font, name), rightStart)
                << '"' << name << "\" against \"" << right << '"';
        }
    }
}

TEST_F(TextsFit, EveryClockLabelLiesInsideTheWindow) {
    TTF_Font* font = getGameFonts().smallFont;
    for (int position = 0; position < kClockPositions; ++position) {
        const char* label = Time::label(position);
        ASSERT_NE(label, nullptr) << "position " << position;
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeText(font, label, &w, &h), 0);
        const SDL_Rect r = Time::labelRect(position, w, h);
        EXPECT_GE(r.x, 0) << label;
        EXPECT_GE(r.y, 0) << label;
        EXPECT_LE(r.x + r.w, kWindowWidth) << label;
        EXPECT_LE(r.y + r.h, kWindowHeight) << label;
    }
}
}  // namespace
