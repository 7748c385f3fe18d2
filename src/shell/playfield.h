#pragma once

#include "SDL.h"

constexpr int kWindowWidth = 768;
constexpr int kWindowHeight = 480;
constexpr int kWindowCentreX = kWindowWidth / 2;
constexpr int kWindowCentreY = kWindowHeight / 2;

// The framed play area and its grid of 4x3 px cells.
namespace Playfield {
constexpr int left = 132;
constexpr int top = 51;
constexpr int right = 636;
constexpr int bottom = 429;
constexpr int width = right - left;
constexpr int height = bottom - top;
constexpr int cellWidth = 4;
constexpr int cellHeight = 3;
constexpr int columns = width / cellWidth;
constexpr int rows = height / cellHeight;
constexpr int frameSide = 24;
constexpr int frameTopBottom = 18;
constexpr int frameLeft = left - frameSide;
constexpr int frameTop = top - frameTopBottom;
constexpr int frameRight = right + frameSide;
constexpr int frameBottom = bottom + frameTopBottom;
}  // namespace Playfield

// The pixel rectangle of one cell; 0, or -1 with an all-zero rectangle outside the grid.
int cellRect(unsigned column, unsigned row, SDL_Rect* rect);

// A new 768x480 surface filled with the background colour inside a playfield frame.
SDL_Surface* makeFramedBackground(SDL_Color background, SDL_Color frame);
