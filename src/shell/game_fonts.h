#pragma once

#include "SDL_ttf.h"

constexpr int kSmallFontPoints = 24;
constexpr int kLargeFontPoints = 48;

struct GameFonts {
    TTF_Font* smallFont = nullptr;
    TTF_Font* largeFont = nullptr;
};

GameFonts& getGameFonts();
int loadGameFonts();
void closeGameFonts();

// Width and height of a text in a font, or 0 x 0 when it cannot be measured.
int textWidth(TTF_Font* font, const char* text);
int textHeight(TTF_Font* font, const char* text);
