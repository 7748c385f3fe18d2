// Text on the browser's surfaces: the page's canvas draws the glyphs (the font's
// outlines are the browser's to rasterise), the pixels land in the wasm's memory.
#include "ttf_font.h"
#include "surface_store.h"

using namespace web_surfaces;

extern "C" {
// web/platform/sdl/fonts.js: writes `ink` where the font covers a pixel, `paper` elsewhere.
void hollow_draw_text(int face, int size, int ascent, const char* text, void* pixels, int width,
                      int height, Uint32 ink, Uint32 paper);
}

namespace {
// The game's own layout, red lowest, as SDL_ttf's surfaces reach it.
SDL_Surface* renderText(TTF_Font* font, const char* text, SDL_Color ink, const SDL_Color* paper) {
    int width = 0, height = 0;
    if (font == nullptr || text == nullptr || TTF_SizeText(font, text, &width, &height) != 0)
        return nullptr;
    SDL_Surface* surface = makeUnclearedSurface(SDL_max(width, 1), height, kCanvasRedMask,
                                                kCanvasGreenMask, kCanvasBlueMask, 0);
    if (surface == nullptr) return nullptr;
    // Solid text is keyed on the ink's opposite, as SDL_ttf's palette has it.
    const SDL_Color clear = {static_cast<Uint8>(kOpaque - ink.r),
                             static_cast<Uint8>(kOpaque - ink.g),
                             static_cast<Uint8>(kOpaque - ink.b), 0};
    const SDL_Color& background = paper != nullptr ? *paper : clear;
    const Uint32 paperPixel = SDL_MapRGB(surface->format, background.r, background.g, background.b);
    hollow_draw_text(font->face, font->size, font->ascent, text, surface->pixels, surface->w,
                     surface->h, SDL_MapRGB(surface->format, ink.r, ink.g, ink.b), paperPixel);
    if (paper == nullptr) SDL_SetColorKey(surface, SDL_SRCCOLORKEY, paperPixel);
    return surface;
}
}  // namespace

extern "C" {

SDL_Surface* TTF_RenderText_Solid(TTF_Font* font, const char* text, SDL_Color ink) {
    return renderText(font, text, ink, nullptr);
}

SDL_Surface* TTF_RenderUTF8_Solid(TTF_Font* font, const char* text, SDL_Color ink) {
    return renderText(font, text, ink, nullptr);
}

// Drawn solid too: the game's text has no partly covered pixels.
SDL_Surface* TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color ink) {
    return renderText(font, text, ink, nullptr);
}

SDL_Surface* TTF_RenderText_Shaded(TTF_Font* font, const char* text, SDL_Color ink,
                                   SDL_Color paper) {
    return renderText(font, text, ink, &paper);
}

}  // extern "C"
