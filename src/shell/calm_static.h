#pragma once

#include <vector>

#include "SDL.h"
#include "shell/display.h"
#include "shell/platform.h"

// The static between screens, shown calmer: its first picture of a visit, dimmed so
// that no cell of it is a tenth of white's light, held until the static gives way. Only
// the window sees it: the game's picture is put back once shown, so what the game
// draws on, records and hashes stays its own.
class CalmStatic : public Display {
  public:
    // Each channel's share of its level kept: white becomes a grey whose relative
    // luminance (0.08) is under the step a flash needs.
    static constexpr int kKeptLevel = 80;
    static constexpr int kFullLevel = 255;

    explicit CalmStatic(Display& window) : shownThrough(window) {}
    void present(SDL_Surface* screen) override;

  private:
    void holdDimmed(const SDL_Surface* screen);

    Display& shownThrough;
    std::vector<Uint8> held;  // the calm picture while the static lasts, else empty
    std::vector<Uint8> game;  // the game's own picture while the calm one is shown
};

// The game's own pictures hold no more than three flashes in any second by their average
// light, as the analysers read it (docs/FLASHING.md), so the calm static waits to be
// asked for; were they to cross it, it would be shown by default.
constexpr bool kCalmStaticByDefault = false;

// Whether the window shows the static calmer: --calm, the page's reduced motion, or the
// default.
void askCalmStatic(bool calm);
bool calmStaticAsked();
// The machine's platform as the player sees it: SDL's, its window behind the calm
// static when that is asked for.
Platform shownPlatform();
