#pragma once

#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"

// The clock menu: a hand steps round the face's positions (kClockPositions, from the
// screen registry); the button picks one.
class Time : public Minigame {
  public:
    static constexpr Uint32 kStepMs = 750;
    static constexpr int kMarkerSize = 10;

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;
    int cleanup() override;

    // Where position i's marker and label go; the label needs its rendered size.
    static SDL_Rect markerRect(int position);
    static SDL_Rect labelRect(int position, int width, int height);
    static const char* label(int position);
    static const char* handImage(int position);

    Minigame* chosen = nullptr;
    bool lifeChosen = false;
    bool quitChosen = false;
    // Each hand cropped to its area: drawn with its corner at the area's.
    std::vector<SDL_Surface*> hands;
    // Where each hand's non-transparent pixels lie on the window.
    std::vector<SDL_Rect> handAreas;
    Uint32 handPosition = 0;
    Uint32 lastStepAt = 0;
    Mix_Chunk* tickSound = nullptr;
    // The labels never change, so they are rendered once.
    std::vector<SDL_Surface*> labels;
    std::vector<SDL_Rect> labelRects;

  private:
    int loadHand(int position);
};
