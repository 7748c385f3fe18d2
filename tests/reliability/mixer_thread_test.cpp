// The closing sounds of Born, Play and Pray end their screens through the
// mixer's channel-finished callback, which SDL_mixer calls on its own audio
// thread. Here the game runs with the real mixer (dummy driver) on the real
// clock, so that hand-over crosses threads as it does for a player; the
// sanitizer stage runs these under ThreadSanitizer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "shell/game.h"
#include "shell/surfaces.h"
#include "support/game_harness.h"
#include "support/input_events.h"

namespace {
namespace fs = std::filesystem;
using Wall = std::chrono::steady_clock;
// The mixer's thread plays in real time, so what it decides is waited for in it; only a
// screen that never lets go of its closing sound, or a frozen game or mixer, takes this
// long, whatever the machine's load.
constexpr int kFreezeGuardMs = 60000;
// An end may be noted a mixer chunk early.
constexpr double kMixerChunkMs = 50.0;

class RealMixer : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = makeGameDir({});
        previousDir = fs::current_path().string();
        fs::current_path(dir);
        ASSERT_EQ(startGame(1), 0);
        booted = true;
    }

    void TearDown() override {
        if (booted) {
            EXPECT_EQ(shutdownGame(), 0);
        }
        SDL_Quit();
        fs::current_path(previousDir);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Makes `screen` current in the tutorial, as the director would.
    void enterTutorial(Minigame* screen) {
        DungeonMaster& dm = *getDirector();
        dm.state = DungeonMaster::TUTORIAL;
        dm.switchTo(screen);
        dm.refreshHud();
        ASSERT_TRUE(runFrame());
    }

    void button(bool down) { pushKeyEvent(SDLK_x, down); }

    // Real frames (16 ms each) until `done`, for at most `limitMs` of real time.
    bool framesUntil(const std::function<bool()>& done, int limitMs) {
        const auto deadline = Wall::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (Wall::now() > deadline || !runFrame()) return done();
        }
        return true;
    }

    // Chunks are held in the format the game opens the mixer with: 44100 Hz, 16-bit stereo.
    static double lengthMs(const Mix_Chunk* chunk) {
        return 1000.0 * chunk->alen / (44100 * 2 * 2);
    }

    // The closing sound was playing when the screen reacted, the screen stayed
    // until it had finished, and then the director moved on to the static.
    void expectHandOverAfter(const Mix_Chunk* sound, Wall::time_point started) {
        ASSERT_TRUE(framesUntil([] { return getDirector()->current == getFuzz(); }, kFreezeGuardMs))
            << "the screen had not ended " << kFreezeGuardMs << " ms after its closing sound began";
        const double waited =
            std::chrono::duration<double, std::milli>(Wall::now() - started).count();
        std::printf("handed over %.0f ms after its closing sound of %.0f ms began\n", waited,
                    lengthMs(sound));
        EXPECT_GE(waited, lengthMs(sound) - kMixerChunkMs)
            << "ended before its closing sound finished";
    }

    std::string dir;
    std::string previousDir;
    bool booted = false;
};

TEST_F(RealMixer, BornEndsWhenTheBirthSoundFinishes) {
    Born* born = getBorn();
    enterTutorial(born);
    born->contractions = Born::kMaxContractions - 1;
    button(true);
    ASSERT_TRUE(runFrame());
    const auto started = Wall::now();
    ASSERT_TRUE(born->bornStarted);
    EXPECT_TRUE(Mix_Playing(kClosingSoundChannel)) << "the birth sound is not on channel 1";
    EXPECT_EQ(Mix_GetChunk(kClosingSoundChannel), born->bornSound);
    button(false);
    expectHandOverAfter(born->bornSound, started);
}

TEST_F(RealMixer, PlayEndsWhenTheCrashSoundFinishes) {
    Play* play = getPlay();
    enterTutorial(play);
    // Heading up, a wall 1 px above the player: the next step crashes.
    play->heading = Play::Up;
    play->oPickups.clear();
    play->xPickups.clear();
    SDL_Rect cell;
    cellRect(static_cast<unsigned>(play->cellX), static_cast<unsigned>(play->cellY), &cell);
    play->walls = {makeRect(cell.x, cell.y - 4, Play::kPlayerWidth, 3)};
    ASSERT_TRUE(framesUntil([play] { return play->crashed; }, kFreezeGuardMs)) << "no crash";
    const auto started = Wall::now();
    EXPECT_GE(Mix_Playing(-1), 1) << "the crash sound is not playing";
    expectHandOverAfter(play->crashSound, started);
}

TEST_F(RealMixer, PrayEndsWhenTheClosingSoundFinishes) {
    Pray* pray = getPray();
    enterTutorial(pray);
    button(true);
    ASSERT_TRUE(runFrame());
    button(false);
    ASSERT_TRUE(runFrame());
    const auto started = Wall::now();
    ASSERT_TRUE(pray->finished);
    EXPECT_TRUE(Mix_Playing(kClosingSoundChannel)) << "the closing sound is not on channel 1";
    EXPECT_EQ(Mix_GetChunk(kClosingSoundChannel), pray->prayCompleteSound);
    expectHandOverAfter(pray->prayCompleteSound, started);
}
}  // namespace
