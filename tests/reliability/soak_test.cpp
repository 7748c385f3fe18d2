#include <gtest/gtest.h>

#include <cstdlib>

#include "SDL_ttf.h"
#include "soak.h"
#include "support/game_harness.h"
#include "surface_census.h"

namespace {
unsigned envNumber(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0'
               ? static_cast<unsigned>(std::strtoul(value, nullptr, 10))
               : fallback;
}

// An hour of random play: many lives and tutorials, every invariant after every
// frame, and no growth of surfaces or heap from life to life. HOLLOW_SOAK_SEED
// and HOLLOW_SOAK_MINUTES rerun it with another seed or length.
TEST(Soak, AnHourOfRandomPlayKeepsEveryInvariant) {
    SoakConfig config;
    config.seed = envNumber("HOLLOW_SOAK_SEED", 20240611);
    config.virtualMs = envNumber("HOLLOW_SOAK_MINUTES", 60) * 60000u;
    GameHarness::Options options;
    options.seed = config.seed;
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0) << game.logText();

    const SoakReport report = runSoak(game, config);
    std::cout << report.summary(config);
    ASSERT_TRUE(report.ok) << report.failure << "\nreproduce: HOLLOW_SOAK_SEED=" << config.seed
                           << " soak_runner --minutes " << report.virtualMs / 60000 + 1;
    EXPECT_GE(report.lives, 4);
    EXPECT_GE(report.tutorials, 4);
    EXPECT_GE(report.samples.size(), static_cast<std::size_t>(report.lives) - 1);
}

// The census must see surfaces made inside SDL_ttf as well as the game's own,
// or the per-life surface check would count nothing.
TEST(SurfaceCensus, CountsSurfacesFromSdlAndSdlTtf) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font =
        TTF_OpenFont(HOLLOW_ASSETS_DIR "/fonts/Commodore 64/Commodore-64-v621c.TTF", 24);
    ASSERT_NE(font, nullptr);
    const std::size_t before = census::liveSurfaces();
    SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    SDL_Surface* text = TTF_RenderText_Shaded(font, "Score: 10", SDL_Color{255, 255, 255, 0},
                                              SDL_Color{0, 0, 0, 0});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(census::liveSurfaces(), before + 2);
    ++plain->refcount;  // a shared surface is only gone at its last free
    SDL_FreeSurface(plain);
    EXPECT_EQ(census::liveSurfaces(), before + 2);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(text);
    EXPECT_EQ(census::liveSurfaces(), before);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
}

// The memory criterion itself: flat lives pass; one surface more, or a steady
// climb of the heap, fails.
TEST(SoakMemoryCriterion, TellsFlatFromGrowing) {
    struct Case {
        const char* what;
        long long heapStep;    // added per life
        int extraSurfaceLife;  // this life has one surface more (0: none)
        bool flat;
    };
    const Case cases[] = {
        {"flat but for a wobble", 0, 0, true},
        {"a 4 KiB leak a life", 4096, 0, false},
        {"one surface left behind", 0, 7, false},
    };
    for (const Case& each : cases) {
        std::vector<LifeSample> samples;
        for (int life = 1; life <= 10; ++life) {
            LifeSample sample;
            sample.life = life;
            sample.heapBytes = 5000000 + each.heapStep * life + (life % 2) * 900;
            sample.liveSurfaces =
                40 + (each.extraSurfaceLife != 0 && life >= each.extraSurfaceLife);
            samples.push_back(sample);
        }
        std::string why;
        EXPECT_EQ(memoryIsFlat(samples, 2, &why, nullptr), each.flat) << each.what << ": " << why;
    }
}
}  // namespace
