// Files decoded on the second thread are the files the main thread would load, and a
// file that fails there fails on the main thread with the same error as ever.
#include "shell/asset_prefetch.h"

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

bool sameImage(SDL_Surface* a, SDL_Surface* b) {
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h ||
        a->format->BitsPerPixel != b->format->BitsPerPixel) {
        return false;
    }
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (surfacePixel(a, x, y) != surfacePixel(b, x, y)) return false;
    return true;
}

struct Broken {
    const char* path;  // below assets/
    const char* bytes;  // null: no such file
    bool image;
};

void* load(const Broken& file) {
    return file.image ? static_cast<void*>(loadImage(file.path))
                      : static_cast<void*>(loadSound(file.path));
}

TEST(AssetPrefetch, HandsOverTheSameFilesAndLeavesFailuresToTheMainThread) {
    GameHarness game;  // the mixer open, in a folder of the game's own assets
    ASSERT_EQ(game.bootResult(), 0);
    const Broken broken[] = {
        {"sounds/test/noise.ogg", "OggS but not really", false},
        {"sounds/test/empty.ogg", "", false},
        {"sounds/test/missing.ogg", nullptr, false},
        {"images/test/noise.png", "\x89PNG but not really", true},
        {"images/test/missing.png", nullptr, true},
    };
    std::vector<std::string> errors;
    for (const Broken& file : broken) {
        if (file.bytes != nullptr) {
            fs::create_directories(fs::path("assets") / fs::path(file.path).parent_path());
            std::ofstream(fs::path("assets") / file.path, std::ios::binary) << file.bytes;
        }
        SDL_ClearError();
        EXPECT_EQ(load(file), nullptr) << file.path;
        errors.push_back(SDL_GetError());
    }
    Mix_Chunk* peg = loadSound("sounds/work/peg.ogg");
    Mix_Chunk* tick = loadSound("sounds/time/tick.ogg");
    SDL_Surface* hand = loadImage("images/time/lifehand.png");

    {
        AssetPrefetch prefetch;
        SDL_Surface* prefetchedHand = loadImage("images/time/lifehand.png");
        EXPECT_TRUE(sameImage(prefetchedHand, hand));
        Mix_Chunk* prefetchedTick = loadSound("sounds/time/tick.ogg");
        EXPECT_TRUE(sameSound(prefetchedTick, tick));
        for (std::size_t i = 0; i < errors.size(); ++i) {
            SDL_ClearError();
            EXPECT_EQ(load(broken[i]), nullptr) << broken[i].path;
            EXPECT_EQ(SDL_GetError(), errors[i]) << broken[i].path;
        }
        Mix_Chunk* prefetchedPeg = loadSound("sounds/work/peg.ogg");
        EXPECT_TRUE(sameSound(prefetchedPeg, peg));
        // Taken once: a second load is the caller's own, and just as good.
        Mix_Chunk* again = loadSound("sounds/work/peg.ogg");
        EXPECT_NE(again, prefetchedPeg);
        EXPECT_TRUE(sameSound(again, peg));
        for (Mix_Chunk* chunk : {prefetchedTick, prefetchedPeg, again}) Mix_FreeChunk(chunk);
        SDL_FreeSurface(prefetchedHand);
    }
    EXPECT_EQ(activeAssetPrefetch(), nullptr);
    Mix_FreeChunk(peg);
    Mix_FreeChunk(tick);
    SDL_FreeSurface(hand);
}
}  // namespace
