#include "shell/calm_static.h"

#include <cstring>

#include "director/dungeon_master.h"
#include "screens/fuzz.h"
#include "screens/screens.h"

namespace {
bool calmAsked = kCalmStaticByDefault;

// Two bytes of a pixel at once, each in a 16-bit lane: level * kept / full, rounded, the
// division by 255 as (x + x / 256) / 256; the lanes never carry into each other.
static_assert(CalmStatic::kFullLevel == 255, "the lanes divide by 255");
static_assert(CalmStatic::kFullLevel * CalmStatic::kKeptLevel + 2 * CalmStatic::kFullLevel < 65536,
              "a lane holds its level scaled");
constexpr Uint32 kEveryOtherByte = 0x00FF00FF;
constexpr Uint32 kHalfInEachLane = 0x00800080;
constexpr int kByteBits = 8;

Uint32 dimLanes(Uint32 lanes) {
    const Uint32 scaled = lanes * CalmStatic::kKeptLevel + kHalfInEachLane;
    return ((scaled + (scaled >> kByteBits & kEveryOtherByte)) >> kByteBits) & kEveryOtherByte;
}

Uint32 dimmed(Uint32 pixel) {
    return dimLanes(pixel & kEveryOtherByte) | dimLanes(pixel >> kByteBits & kEveryOtherByte)
                                                   << kByteBits;
}

bool staticOnScreen() {
    const DungeonMaster* director = getDirector();
    return director->current != nullptr && director->current == getFuzz();
}
}  // namespace

void CalmStatic::present(SDL_Surface* screen) {
    if (!staticOnScreen()) {
        held.clear();
        shownThrough.present(screen);
        return;
    }
    const bool locked = SDL_MUSTLOCK(screen) != 0 && SDL_LockSurface(screen) == 0;
    // Held from the visit's first picture; again should the window change its mode
    // (F11) and so its surface while the static lasts.
    if (held.size() != static_cast<std::size_t>(screen->pitch) * screen->h) holdDimmed(screen);
    auto* pixels = static_cast<Uint8*>(screen->pixels);
    game.assign(pixels, pixels + held.size());
    std::memcpy(pixels, held.data(), held.size());
    if (locked) SDL_UnlockSurface(screen);
    shownThrough.present(screen);
    const bool relocked = SDL_MUSTLOCK(screen) != 0 && SDL_LockSurface(screen) == 0;
    std::memcpy(pixels, game.data(), game.size());
    if (relocked) SDL_UnlockSurface(screen);
}

// Every 8-bit channel scaled down, what is not colour (the page's alpha) kept.
void CalmStatic::holdDimmed(const SDL_Surface* screen) {
    const SDL_PixelFormat* f = screen->format;
    const Uint32 colour = f->Rmask | f->Gmask | f->Bmask;
    held.resize(static_cast<std::size_t>(screen->pitch) * screen->h);
    const auto* from = static_cast<const Uint8*>(screen->pixels);
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(from + y * screen->pitch);
        auto* out = reinterpret_cast<Uint32*>(held.data() + y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) out[x] = (row[x] & ~colour) | (dimmed(row[x]) & colour);
    }
}

void askCalmStatic(bool calm) {
    calmAsked = calm;
}

bool calmStaticAsked() {
    return calmAsked;
}

Platform shownPlatform() {
    static CalmStatic calm(*sdlPlatform().display);
    Platform shown = sdlPlatform();
    if (calmAsked) shown.display = &calm;
    return shown;
}
