// Sounds decoded on the second thread are the sounds the main thread would load, and a
// sound that fails there fails on the main thread with the same error as ever.
#include "shell/sound_prefetch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "shell/assets.h"
#include "support/game_harness.h"

namespace {
namespace fs = std::filesystem;

bool sameSound(const Mix_Chunk* a, const Mix_Chunk* b) {
    return a != nullptr && b != nullptr && a->alen == b->alen &&
           std::memcmp(a->abuf, b->abuf, a->alen) == 0;
}

// The main thread's own load and its error text, with no prefetch running.
std::string directError(const char* path) {
    SDL_ClearError();
    Mix_Chunk* chunk = loadSound(path);
    EXPECT_EQ(chunk, nullptr) << path;
    return SDL_GetError();
}

TEST(SoundPrefetch, HandsOverTheSameSoundsAndLeavesFailuresToTheMainThread) {
    GameHarness game;  // the mixer open, in a folder of the game's own assets
    ASSERT_EQ(game.bootResult(), 0);
    const fs::path broken = fs::path("assets/sounds/test");
    fs::create_directories(broken);
    std::ofstream(broken / "noise.ogg", std::ios::binary) << "OggS but not really";
    std::ofstream(broken / "empty.ogg", std::ios::binary) << "";
    const char* failing[] = {"sounds/test/noise.ogg", "sounds/test/empty.ogg",
                             "sounds/test/missing.ogg"};
    std::vector<std::string> errors;
    for (const char* path : failing) errors.push_back(directError(path));
    Mix_Chunk* peg = loadSound("sounds/work/peg.ogg");
    Mix_Chunk* tick = loadSound("sounds/time/tick.ogg");

    {
        SoundPrefetch prefetch;
        Mix_Chunk* prefetchedTick = loadSound("sounds/time/tick.ogg");
        EXPECT_TRUE(sameSound(prefetchedTick, tick));
        for (std::size_t i = 0; i < errors.size(); ++i) {
            SDL_ClearError();
            EXPECT_EQ(loadSound(failing[i]), nullptr) << failing[i];
            EXPECT_EQ(SDL_GetError(), errors[i]) << failing[i];
        }
        Mix_Chunk* prefetchedPeg = loadSound("sounds/work/peg.ogg");
        EXPECT_TRUE(sameSound(prefetchedPeg, peg));
        // Taken once: a second load is the caller's own, and just as good.
        Mix_Chunk* again = loadSound("sounds/work/peg.ogg");
        EXPECT_NE(again, prefetchedPeg);
        EXPECT_TRUE(sameSound(again, peg));
        for (Mix_Chunk* chunk : {prefetchedTick, prefetchedPeg, again}) Mix_FreeChunk(chunk);
    }
    EXPECT_EQ(activeSoundPrefetch(), nullptr);
    Mix_FreeChunk(peg);
    Mix_FreeChunk(tick);
}
}  // namespace
