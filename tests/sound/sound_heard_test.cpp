// The game heard through SDL's disk audio driver: the mixer writes what it plays
// to a raw file in real time, so what reaches the speaker can be checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "director/dungeon_master.h"
#include "minigames/work.h"
#include "screens/fuzz.h"
#include "screens/screens.h"
#include "screens/time.h"
#include "shell/game.h"
#include "support/game_harness.h"

namespace {
namespace fs = std::filesystem;

constexpr int kBytesPerMs = 44100 * 4 / 1000;  // 16-bit stereo
constexpr int kWindowMs = 10;
constexpr double kAudibleRms = 300.0;

class SoundHeard : public testing::Test {
  protected:
    void SetUp() override {
        dir = makeGameDir({});
        audioFile = dir + "/audio.raw";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
        std::atexit(SDL_Quit);
        fs::current_path(dir);
        ASSERT_EQ(startGame(1), 0);
    }
    void TearDown() override { shutdownGame(); }

    // Milliseconds of audio the mixer has written so far.
    double heardMs() const { return static_cast<double>(fs::file_size(audioFile)) / kBytesPerMs; }

    void runFor(Uint32 ms) {
        const Uint32 until = SDL_GetTicks() + ms;
        while (SDL_GetTicks() < until) runFrame();
    }

    void enter(Minigame* screen, DungeonMaster::GameState state) {
        DungeonMaster* director = getDirector();
        director->state = state;
        director->switchTo(screen);
        director->refreshHud();
    }

    // Loudness of every 10 ms window of what was heard.
    std::vector<double> loudness() const {
        std::ifstream file(audioFile, std::ios::binary);
        std::vector<Sint16> samples;
        Sint16 sample = 0;
        while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
            samples.push_back(sample);
        const std::size_t window = kWindowMs * 44100 / 1000 * 2;
        std::vector<double> rms;
        for (std::size_t at = 0; at + window <= samples.size(); at += window) {
            double sum = 0;
            for (std::size_t i = at; i < at + window; ++i) sum += double(samples[i]) * samples[i];
            rms.push_back(std::sqrt(sum / static_cast<double>(window)));
        }
        return rms;
    }

    // Whether a sound starts within `slackMs` after `atMs` of audio.
    static bool soundStartsNear(const std::vector<double>& rms, double atMs, int slackMs) {
        const int from = static_cast<int>(atMs) / kWindowMs - 3;  // one mixer chunk early at most
        const int to = static_cast<int>(atMs + slackMs) / kWindowMs;
        for (int i = std::max(from, 1); i <= to && i < static_cast<int>(rms.size()); ++i)
            if (rms[i] > kAudibleRms) return true;
        return false;
    }

    static bool silentBetween(const std::vector<double>& rms, double fromMs, double toMs) {
        for (int i = static_cast<int>(fromMs) / kWindowMs;
             i < static_cast<int>(toMs) / kWindowMs && i < static_cast<int>(rms.size()); ++i)
            if (rms[i] > kAudibleRms) return false;
        return true;
    }

    std::string dir;
    std::string audioFile;
};

TEST_F(SoundHeard, TheClockTicksWhenItsHandSteps) {
    Time* clock = getTime();
    enter(clock, DungeonMaster::MENU);
    std::vector<double> steps;
    Uint32 position = clock->handPosition;
    const Uint32 until = SDL_GetTicks() + 2600;
    while (SDL_GetTicks() < until) {
        runFrame();
        if (clock->handPosition != position) {
            position = clock->handPosition;
            steps.push_back(heardMs());
        }
    }
    runFor(300);
    ASSERT_GE(steps.size(), 3u);
    const std::vector<double> rms = loudness();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(soundStartsNear(rms, steps[i], 150)) << "tick " << i << " at " << steps[i];
        EXPECT_TRUE(silentBetween(rms, steps[i] + 200, steps[i] + 600)) << "after tick " << i;
    }
}

TEST_F(SoundHeard, AWorkPressClicksAsItsPegGoes) {
    Work* work = getWork();
    enter(work, DungeonMaster::TUTORIAL);
    SDL_Event key{};
    key.key.keysym.sym = SDLK_x;
    std::vector<double> presses;
    for (int i = 0; i < 4; ++i) {
        runFor(300);
        key.type = SDL_KEYDOWN;
        SDL_PushEvent(&key);
        const int before = work->pegsLeft;
        runFrame();
        if (work->pegsLeft != before) presses.push_back(heardMs());
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
        runFrame();
    }
    runFor(300);
    ASSERT_EQ(presses.size(), 4u);
    const std::vector<double> rms = loudness();
    EXPECT_TRUE(silentBetween(rms, 50, presses[0] - 60)) << "nothing before the first press";
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_TRUE(soundStartsNear(rms, presses[i], 150)) << "press " << i;
        EXPECT_TRUE(silentBetween(rms, presses[i] + 150, presses[i] + 250)) << "after press " << i;
    }
}

TEST_F(SoundHeard, TheStaticLoopsWhileShownAndStopsWithIt) {
    enter(getFuzz(), DungeonMaster::TUTORIAL);
    const double shownAt = heardMs();
    SDL_Delay(2500);  // longer than the hiss itself: only a loop fills it
    const double leftAt = heardMs();
    enter(getTime(), DungeonMaster::MENU);  // stops the static
    SDL_Delay(400);
    const std::vector<double> rms = loudness();
    for (int i = static_cast<int>(shownAt + 80) / kWindowMs;
         i < static_cast<int>(leftAt - 40) / kWindowMs; ++i)
        ASSERT_GT(rms[i], kAudibleRms) << "a gap in the hiss at " << i * kWindowMs << " ms";
    EXPECT_TRUE(silentBetween(rms, leftAt + 100, leftAt + 350)) << "the hiss stopped";
}
}  // namespace
