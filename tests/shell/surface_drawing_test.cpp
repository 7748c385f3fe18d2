// The game draws through its own copies and fills where SDL's are slow; whatever the
// layouts, offsets and clipping, they must leave exactly the pixels SDL's would.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "shell/surfaces.h"

namespace {
// The target is bigger than the 40 by 30 source, so at offset 3, 4 a blit ends at column 42 and
// row 33 and leaves a border where a stray write would show.
constexpr int kTargetWidth = 64;
constexpr int kTargetHeight = 48;
constexpr Uint32 kWindowRed = 0x00FF0000;  // the usual window layout: red highest
constexpr Uint32 kWindowBlue = 0x000000FF;

// Game and KeyedGame come from the same createGameSurface call; they differ only in that scribble
// gives the keyed one a colour key.
enum class Layout { Game, Window, KeyedGame, Paletted };

SDL_Surface* makeSurface(Layout layout, int width, int height) {
    switch (layout) {
        case Layout::Window:
            return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, kWindowRed, 0x0000FF00,
                                        kWindowBlue, 0);
        case Layout::Paletted: {
            SDL_Surface* surface =
                SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
            SDL_Color colours[256];
            // Red alone makes each palette entry distinct, so a wrong index shows as a wrong
            // colour. Blue wraps at 256: entry 40 is 40, 215 and 280 - 256 = 24.
            for (int i = 0; i < 256; ++i)
                colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                              static_cast<Uint8>(i * 7), 0};
            SDL_SetColors(surface, colours, 0, 256);
            return surface;
        }
        case Layout::Game:
        case Layout::KeyedGame:
            return createGameSurface(width, height);
    }
    // Reached only by a value outside the enum; SetUp's assertion stops the test on a null
    // surface.
    return nullptr;
}

// Random bytes in every pixel; a keyed surface gets its key in many of them.
void scribble(SDL_Surface* surface, std::mt19937& random, bool keyed) {
    Uint8* pixels = static_cast<Uint8*>(surface->pixels);
    // Runs to the pitch rather than the width, so the padding bytes of pixels and rows hold noise
    // too and cannot pass for zero.
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->pitch; ++x)
            pixels[y * surface->pitch + x] = static_cast<Uint8>(random());
    if (!keyed) return;
    const Uint32 key = mapColour(surface, {255, 0, 0, 0});
    // Every second column becomes the key, so drawn and skipped pixels alternate along each row.
    // The step of 4 bytes means only a 32-bit surface may be keyed.
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; x += 2)
            std::memcpy(pixels + y * surface->pitch + x * 4, &key, sizeof key);
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key);
}

// Only the visible bytes: the last pixel's padding byte is not a colour.
void expectSamePixels(SDL_Surface* ours, SDL_Surface* sdls) {
    // Mismatches are counted and checked once, so a wrong picture gives one failure with its size
    // instead of thousands.
    int differing = 0;
    for (int y = 0; y < ours->h; ++y)
        for (int x = 0; x < ours->w; ++x) {
            Uint8 r1, g1, b1, r2, g2, b2;
            Uint32 a, b;
            // Both surfaces must have 4 bytes per pixel, which is why Paletted may be a source but
            // not a target. Each side uses its own pitch.
            std::memcpy(&a, static_cast<Uint8*>(ours->pixels) + y * ours->pitch + x * 4, 4);
            std::memcpy(&b, static_cast<Uint8*>(sdls->pixels) + y * sdls->pitch + x * 4, 4);
            SDL_GetRGB(a, ours->format, &r1, &g1, &b1);
            SDL_GetRGB(b, sdls->format, &r2, &g2, &b2);
            if (r1 != r2 || g1 != g2 || b1 != b2) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

struct DrawCase {
    const char* name;
    Layout source;
    Layout target;
    int x, y;       // where the source's corner goes
    SDL_Rect clip;  // the target's clip rectangle
};

// Holds two targets that start out alike: a test draws on one with the game's function and on the
// other with SDL's, then compares them.
class SurfaceDrawing : public testing::TestWithParam<DrawCase> {
  protected:
    void SetUp() override {
        SDL_Init(0);
        const DrawCase& c = GetParam();
        source = makeSurface(c.source, 40, 30);
        ours = makeSurface(c.target, kTargetWidth, kTargetHeight);
        sdls = makeSurface(c.target, kTargetWidth, kTargetHeight);
        // Stops before scribble touches a null surface. TearDown still runs, and SDL_FreeSurface
        // accepts null, hence the null initial values below.
        ASSERT_TRUE(source && ours && sdls);
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        std::mt19937 random(7);
        scribble(source, random, c.source == Layout::KeyedGame);
        scribble(ours, random, false);
        // Must come before the clip rectangles are set: a clipped copy would leave the targets
        // different outside the clip before anything was drawn.
        SDL_BlitSurface(ours, nullptr, sdls, nullptr);
        SDL_SetClipRect(ours, &c.clip);
        SDL_SetClipRect(sdls, &c.clip);
    }
    void TearDown() override {
        SDL_FreeSurface(source);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
    }
    SDL_Surface* source = nullptr;
    SDL_Surface* ours = nullptr;
    SDL_Surface* sdls = nullptr;
};

TEST_P(SurfaceDrawing, BlitMatchesSdl) {
    const DrawCase& c = GetParam();
    blitAt(source, ours, c.x, c.y);
    // SDL reads only the position from this rectangle and writes the clipped area back into it.
    SDL_Rect destination = makeRect(c.x, c.y, 0, 0);
    SDL_BlitSurface(source, nullptr, sdls, &destination);
    expectSamePixels(ours, sdls);
}

// The area is the same place on source and target, as the game uses it.
TEST_P(SurfaceDrawing, AreaCopyMatchesSdl) {
    const DrawCase& c = GetParam();
    // The area is clipped against the source as well: at -9, -7 only 16 by 13 pixels are left,
    // landing at 0, 0, while at 50, 40 it misses the 40 by 30 source and nothing may change.
    const SDL_Rect area = makeRect(c.x, c.y, 25, 20);
    copyArea(source, ours, area);
    SDL_Rect sourceArea = area;
    SDL_Rect destination = area;
    SDL_BlitSurface(source, &sourceArea, sdls, &destination);
    expectSamePixels(ours, sdls);
}

TEST_P(SurfaceDrawing, FillMatchesSdl) {
    const DrawCase& c = GetParam();
    // Three different channel values, so swapped channels cannot go unnoticed.
    const SDL_Color colour = {12, 200, 77, 0};
    fillRect(ours, makeRect(c.x, c.y, 30, 25), colour);
    SDL_Rect rect = makeRect(c.x, c.y, 30, 25);
    SDL_FillRect(sdls, &rect, SDL_MapRGB(sdls->format, colour.r, colour.g, colour.b));
    expectSamePixels(ours, sdls);
}

const SDL_Rect kWhole = {0, 0, kTargetWidth, kTargetHeight};
// Covers columns 10 to 39 and rows 5 to 24, so the blit at 3, 4 is cut on all four sides, and
// anything drawn at 45, 30 misses it.
const SDL_Rect kInner = {10, 5, 30, 20};

// The first five cases vary the layouts at one offset; the rest keep Game on Window and vary
// offset or clip. Names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    LayoutsOffsetsAndClips, SurfaceDrawing,
    testing::Values(DrawCase{"GameOnWindow", Layout::Game, Layout::Window, 3, 4, kWhole},
                    DrawCase{"GameOnGame", Layout::Game, Layout::Game, 3, 4, kWhole},
                    DrawCase{"WindowOnGame", Layout::Window, Layout::Game, 3, 4, kWhole},
                    DrawCase{"KeyedOnWindow", Layout::KeyedGame, Layout::Window, 3, 4, kWhole},
                    DrawCase{"PalettedOnWindow", Layout::Paletted, Layout::Window, 3, 4, kWhole},
                    DrawCase{"PastTheLeftAndTop", Layout::Game, Layout::Window, -9, -7, kWhole},
                    DrawCase{"PastTheRightAndBottom", Layout::Game, Layout::Window, 50, 40, kWhole},
                    DrawCase{"InsideAClip", Layout::Game, Layout::Window, 3, 4, kInner},
                    DrawCase{"OutsideAClip", Layout::Game, Layout::Window, 45, 30, kInner},
                    DrawCase{"WhollyOffTheTarget", Layout::Game, Layout::Window, 70, 3, kWhole}),
    [](const testing::TestParamInfo<DrawCase>& test) { return std::string(test.param.name); });
}  // namespace
