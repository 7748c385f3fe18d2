#pragma once

#include "SDL.h"
#include "shell/launch_options.h"

// The window around the game's 768x480 picture: only its size and fullscreen
// change; the picture and everything drawn into it stay as they are. The desktop's
// is shell/desktop_window.cpp, the page's web/platform/game/page_window.cpp.

// What the command line asked for; read when the window opens.
void requestWindow(const WindowRequest& request);

// Before SDL_Init: nearest-neighbour scaling, so the pixels stay crisp.
void prepareWindowScaling();
// After SDL_Init: false, saying why in one line on standard error, when SDL found no
// display and fell back to drawing where nobody sees it, which the player did not ask
// for (a game that runs unseen cannot even be quit).
bool windowWillBeSeen();
// After SDL_Init and before SDL_SetVideoMode: picks the scale from the desktop's size
// (or the request) and hands it to SDL; says once on standard error when this SDL
// cannot scale.
void prepareWindowMode();
// After SDL_SetVideoMode: fullscreen if asked for. The window is made first, so that
// leaving fullscreen returns to it at its scale.
void enterRequestedMode(SDL_Surface* screen);

// Between the window and fullscreen, the picture letterboxed with its shape kept.
void toggleFullscreen(SDL_Surface* screen);

// While a watched demo runs unseen up to the frame it is shown from: how far it has
// come (0 to 100), said where the player looks (the desktop's caption, the page's
// notice), until endCatchUp.
void showCatchUp(int percent);
void endCatchUp();
// Called every few dozen milliseconds of a run that never sleeps: the browser's tab
// gets its turn (its events, its buttons). The desktop has nothing to do.
void letHostRun();

// The desktop's caption while the game stands still.
constexpr const char* kStandingStillCaption = "HOLLOW ORCHARD - Paused while you are away";
// While the game stands still because the player is away, said where the player looks
// when they come back (the desktop's caption, the page's notice), until endStandingStill.
void showStandingStill();
void endStandingStill();
// Whether the host lets the game stand still while the player is away: the desktop
// always (--no-pause says otherwise before), the page as its setting says at the time.
bool hostAllowsPause();
