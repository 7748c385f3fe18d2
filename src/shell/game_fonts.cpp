/*
 * Opens one font file at two sizes into a shared GameFonts and measures text with them. SDL_ttf
 * has to be running from loadGameFonts until closeGameFonts has returned.
 */
#include "shell/game_fonts.h"

#include "shell/asset_manifest.h"
#include "shell/assets.h"
#include "shell/game_log.h"

GameFonts& getGameFonts() {
    static GameFonts fonts;
    return fonts;
}

int loadGameFonts() {
    GameFonts& fonts = getGameFonts();
    const AssetPath path(asset::kFont.path);
    fonts.smallFont = TTF_OpenFont(path.c_str(), kSmallFontPoints);
    fonts.largeFont = TTF_OpenFont(path.c_str(), kLargeFontPoints);
    // One size may have opened when the other failed; it stays in the shared struct, where
    // closeGameFonts can still close it.
    if (fonts.smallFont == nullptr || fonts.largeFont == nullptr) {
        getGameLog().writef("ERROR: Could not load game fonts (%s)!\n", SDL_GetError());
        return -1;
    }
    return 0;
}

void closeGameFonts() {
    GameFonts& fonts = getGameFonts();
    if (fonts.smallFont != nullptr) TTF_CloseFont(fonts.smallFont);
    if (fonts.largeFont != nullptr) TTF_CloseFont(fonts.largeFont);
    // Cleared so that a second call closes nothing twice.
    fonts.smallFont = nullptr;
    fonts.largeFont = nullptr;
}

int textWidth(TTF_Font* font, const char* text) {
    int width = 0;
    int height = 0;
    if (font == nullptr || TTF_SizeText(font, text, &width, &height) != 0) return 0;
    return width;
}

int textHeight(TTF_Font* font, const char* text) {
    int width = 0;
    int height = 0;
    if (font == nullptr || TTF_SizeText(font, text, &width, &height) != 0) return 0;
    return height;
}
