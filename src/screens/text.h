#pragma once

#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_ttf.h"
#include "screens/minigame.h"
#include "shell/playfield.h"

// A card of centred white text on black, typed out one character at a time.
class Text : public Minigame {
  public:
    static constexpr Uint32 kBlinkIntervalMs = 500;
    static constexpr int kCentreX = kWindowCentreX;
    static constexpr int kCentreY = kWindowCentreY;
    static constexpr SDL_Rect kCursorRect = {686, 398, 32, 32};

    int init() override;
    void start() override;
    void stop() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;
    int cleanup() override;

    void addHeading(const char* text);
    void addLine(const char* text);

    std::vector<SDL_Rect> headingRects;
    std::vector<SDL_Rect> lineRects;
    std::vector<SDL_Surface*> headingSurfaces;
    std::vector<SDL_Surface*> lineSurfaces;
    std::vector<std::string> headingPending;
    std::vector<std::string> linePending;
    int totalHeight = 0;
    Uint32 lastRevealTicks = 0;
    bool fullyRevealed = false;
    bool cursorVisible = false;
    Uint32 blinkTicks = 0;

  private:
    void add(const char* text, TTF_Font* font, std::vector<SDL_Rect>& rects,
             std::vector<SDL_Surface*>& surfaces, std::vector<std::string>& pending);
    void revealStep();
    // Lays out one kind of entry from the running y; returns the y after it.
    int layOut(std::vector<SDL_Rect>& rects, const std::vector<SDL_Surface*>& surfaces,
               const std::vector<std::string>& pending, TTF_Font* font, int y);
    void releaseEntries(std::vector<SDL_Rect>& rects, std::vector<SDL_Surface*>& surfaces,
                        std::vector<std::string>& pending);
};

// Milliseconds between two typed characters.
extern int revealIntervalMs;
