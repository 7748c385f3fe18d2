// How general flashes are counted: a light's transitions, the worst second of them, and
// the picture read both as its average light and cell by cell.
#include "video/flash_count.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/playfield.h"

namespace {
constexpr Uint32 kFrame = 16;
constexpr float kWhite = 1.0f, kBlack = 0.0f;

struct Seen {
    float luminance;
    Uint32 atMs;
};

// One light turned between two levels every `everyMs`, `turns` times, from 0 ms.
std::vector<Seen> alternating(float low, float high, Uint32 everyMs, int turns) {
    std::vector<Seen> seen;
    for (int i = 0; i <= turns; ++i)
        seen.push_back({i % 2 == 0 ? low : high, static_cast<Uint32>(i) * everyMs});
    return seen;
}

TEST(FlashCount, RelativeLuminanceIsTheGuidelinesOwn) {
    const struct {
        Uint8 r, g, b;
        double luminance;
    } cases[] = {
        {0, 0, 0, 0.0},      {255, 255, 255, 1.0}, {255, 0, 0, 0.2126},   {0, 255, 0, 0.7152},
        {0, 0, 255, 0.0722}, {80, 80, 80, 0.0802}, {10, 10, 10, 0.00304},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(relativeLuminance(c.r, c.g, c.b), c.luminance, 0.0001) << int(c.r);
}

TEST(FlashCount, TransitionsAreRunsThatSpanTheStepWithTheDarkerBelowTheLimit) {
    // A ramp up in small steps and back down: one run each way.
    std::vector<Seen> ramp;
    for (int i = 0; i <= 20; ++i)
        ramp.push_back({0.05f * static_cast<float>(i), static_cast<Uint32>(i) * kFrame});
    for (int i = 19; i >= 0; --i)
        ramp.push_back({0.05f * static_cast<float>(i), static_cast<Uint32>(40 - i) * kFrame});
    const struct {
        const char* what;
        std::vector<Seen> seen;
        int mostInASecond;
        std::uint32_t total;
    } cases[] = {
        {"the static's pace, black and white", alternating(kBlack, kWhite, 112, 9), 9, 9},
        {"a step just short of a tenth", alternating(kBlack, 0.09f, 112, 9), 0, 0},
        {"a tenth", alternating(kBlack, 0.10f, 112, 9), 9, 9},
        {"darker state at 0.80", alternating(0.80f, kWhite, 112, 9), 0, 0},
        {"darker state just below", alternating(0.79f, kWhite, 112, 9), 9, 9},
        {"once a second apart", alternating(kBlack, kWhite, 1000, 4), 1, 4},
        {"just inside one second", alternating(kBlack, kWhite, 999, 2), 2, 2},
        {"a slow ramp up and down", ramp, 2, 2},
        {"unchanged", alternating(0.5f, 0.5f, 112, 9), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LightTransitions light;
        for (const Seen& s : c.seen) light.see(s.luminance, s.atMs);
        EXPECT_EQ(light.worst().transitions, c.mostInASecond);
        EXPECT_EQ(light.total(), c.total);
    }
}

TEST(FlashCount, MoreThanThreeFlashesIsSevenTransitionsInOneSecond) {
    const struct {
        int turns;
        bool tooMany;
    } cases[] = {{6, false}, {7, true}};
    for (const auto& c : cases) {
        LightTransitions light;
        for (const Seen& s : alternating(kBlack, kWhite, 140, c.turns))
            light.see(s.luminance, s.atMs);
        EXPECT_EQ(light.worst().transitions, c.turns);
        EXPECT_EQ(light.worst().tooMany(), c.tooMany) << c.turns;
        EXPECT_DOUBLE_EQ(light.worst().flashes(), c.turns / 2.0);
    }
}

// The worst second is where it began, after quieter ones.
TEST(FlashCount, TheWorstSecondIsFoundWhereverItFalls) {
    LightTransitions light;
    const std::vector<Seen> quiet = alternating(kBlack, kWhite, 600, 4);
    for (const Seen& s : quiet) light.see(s.luminance, s.atMs);
    const Uint32 burst = 10000;
    for (int i = 1; i <= 8; ++i) light.see(i % 2 == 0 ? kBlack : kWhite, burst + i * 100);
    EXPECT_EQ(light.worst().transitions, 8);
    EXPECT_EQ(light.worst().fromMs, burst + 100);
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The window's size, each cell of the static's grid black or white by `white`.
Surface picture(bool (*white)(int column, int row)) {
    Surface s(SDL_CreateRGBSurface(0, kWindowWidth, kWindowHeight, 32, 0xFF0000, 0xFF00, 0xFF, 0),
              SDL_FreeSurface);
    for (int y = 0; y < kWindowHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kWindowWidth; ++x)
            row[x] = white(x / FlashMeter::kCellWidth, y / FlashMeter::kCellHeight) ? 0xFFFFFF : 0;
    }
    return s;
}

// A checkerboard and its inverse keep the average light and flash every cell; a whole
// picture turned flashes both ways of reading it.
TEST(FlashMeter, ReadsThePictureAsAWholeAndCellByCell) {
    const struct {
        const char* what;
        bool (*one)(int, int);
        bool (*other)(int, int);
        int areaMost;
        int together;  // cells turning at once over the least flashing area
        int cellMost;
    } cases[] = {
        {"checkerboard inverted", [](int c, int r) { return (c + r) % 2 == 0; },
         [](int c, int r) { return (c + r) % 2 == 1; }, 0, 9, 9},
        {"black and white", [](int, int) { return false; }, [](int, int) { return true; }, 9, 9, 9},
        {"one cell", [](int, int) { return false; }, [](int c, int r) { return c == 7 && r == 5; },
         0, 0, 9},
        // 1800 cells of 12 px, and 1840: either side of 341x256/4 px.
        {"a patch short of the least area", [](int, int) { return false; },
         [](int c, int r) { return c < 40 && r < 45; }, 0, 0, 9},
        {"a patch of the least area", [](int, int) { return false; },
         [](int c, int r) { return c < 40 && r < 46; }, 0, 9, 9},
        {"still", [](int, int) { return true; }, [](int, int) { return true; }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Surface one = picture(c.one), other = picture(c.other);
        FlashMeter meter;
        for (int i = 0; i <= 9; ++i) meter.picture((i % 2 == 0 ? one : other).get(), i * 112);
        EXPECT_EQ(meter.areaAverage().worst().transitions, c.areaMost);
        EXPECT_EQ(meter.cellByCell().worst().transitions, c.together);
        int column = -1, row = -1;
        EXPECT_EQ(meter.worstCell(&column, &row).worst().transitions, c.cellMost);
        if (std::string(c.what) == "one cell") {
            EXPECT_EQ(column, 7);
            EXPECT_EQ(row, 5);
        }
        EXPECT_EQ(meter.pictures(), 10u);
    }
}
}  // namespace
