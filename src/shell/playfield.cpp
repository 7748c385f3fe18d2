/*
 * Maps grid cells to window pixels and paints the framed backdrop, both from the Playfield
 * constants.
 */
#include "shell/playfield.h"

#include "shell/surfaces.h"

// A negative index turned unsigned becomes huge, so the upper bounds catch it too. The last cell,
// (125, 125), starts at 632, 426 and ends exactly at the field's right and bottom, 636 and 429.
int cellRect(unsigned column, unsigned row, SDL_Rect* rect) {
    if (column >= static_cast<unsigned>(Playfield::columns) ||
        row >= static_cast<unsigned>(Playfield::rows)) {
        *rect = makeRect(0, 0, 0, 0);
        return -1;
    }
    *rect = makeRect(Playfield::left + Playfield::cellWidth * static_cast<int>(column),
                     Playfield::top + Playfield::cellHeight * static_cast<int>(row),
                     Playfield::cellWidth, Playfield::cellHeight);
    return 0;
}

SDL_Surface* makeFramedBackground(SDL_Color background, SDL_Color frame) {
    using namespace Playfield;
    SDL_Surface* surface = createGameSurface(kWindowWidth, kWindowHeight);
    if (surface == nullptr) return nullptr;
    fillSurface(surface, background);
    // The frame lies outside the field: 552x414 pixels from 108, 33. The four bars overlap at the
    // corners, which does not show as they share one colour.
    const int outerWidth = frameRight - frameLeft;
    const int outerHeight = frameBottom - frameTop;
    fillRect(surface, makeRect(frameLeft, frameTop, outerWidth, frameTopBottom), frame);
    fillRect(surface, makeRect(frameLeft, frameTop, frameSide, outerHeight), frame);
    fillRect(surface, makeRect(right, frameTop, frameSide, outerHeight), frame);
    fillRect(surface, makeRect(frameLeft, bottom, outerWidth, frameTopBottom), frame);
    return surface;
}
