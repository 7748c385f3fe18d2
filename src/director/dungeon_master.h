#pragma once

#include "SDL.h"

class GameLog;
class Minigame;
class Text;
class Time;

// The director: owns the game-state machine, decides which screen is current,
// runs the 30 s limit and the life clock, and keeps the score and the HUD.
class DungeonMaster {
  public:
    enum GameState : int { TITLE = 0, MENU = 1, TUTORIAL = 2, LIFE = 3, ENDING = 4 };
    enum LifeStage : int { UNBORN = 0, LIVING = 1, DYING = 2 };
    // "TITLE" to "ENDING", as the replays' outcomes and the soak's reports print them;
    // null for a value outside the enum.
    static const char* stateName(GameState state);

    static constexpr Uint32 kTimedLimitMs = 30000;
    static constexpr Uint32 kLifeLengthMs = 300000;

    int init();
    int initMinigames();
    int shutdownMinigames();
    void minigameEnded(Minigame* screen);
    void update(Uint32 elapsedMs);
    void draw();

    void switchTo(Minigame* next);
    void nextLifeMinigame();
    void showTitleCard();
    void showLifeEpigraph();
    void showEndingEpigraph();
    bool tickLifeClock();

    // Score and HUD.
    int setUpHud();
    void addScore(float points);
    int renderScore();
    void refreshHud();
    int lifeBarWidth() const { return lifeBarRect.w; }
    SDL_Rect timerBarRect() const;

    // Logs the message and shuts SDL down; the main loop then ends without drawing.
    void endInStrangeState(const char* message);
    // True once a strange state has shut SDL down: nothing may be drawn any more.
    bool sdlClosed() const { return closedSdl; }

    GameLog* log = nullptr;
    SDL_Surface* screen = nullptr;
    float score = 0.0f;
    SDL_Rect scoreRect{};
    SDL_Surface* scoreBlackOnWhite = nullptr;
    SDL_Surface* scoreWhiteOnBlack = nullptr;
    SDL_Surface* scoreShown = nullptr;
    SDL_Surface* tutorialBlackOnWhite = nullptr;
    SDL_Surface* tutorialWhiteOnBlack = nullptr;
    SDL_Surface* tutorialShown = nullptr;
    SDL_Rect tutorialRect{};
    SDL_Surface* nameLabel = nullptr;
    SDL_Rect nameRect{};
    Uint32 lifeStartTicks = 0;
    SDL_Rect lifeBarRect{};
    GameState state = TITLE;
    LifeStage lifeStage = UNBORN;
    Text* textScreen = nullptr;
    Time* timeScreen = nullptr;
    Minigame* current = nullptr;
    // Screens entered so far; tells a re-entered screen from one that stayed.
    unsigned long visits = 0;

  private:
    void feedCard(const char* const* headings, int headingCount, const char* const* lines,
                  int lineCount);

    // What the name label shows, so an unchanged label is not rendered again.
    const char* labelName = nullptr;
    int labelStyle = 0;
    bool closedSdl = false;
};

DungeonMaster* getDirector();
