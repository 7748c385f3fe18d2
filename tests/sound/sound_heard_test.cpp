// The game heard through SDL's disk audio driver: the mixer writes what it plays
// to a raw file in real time, so what reaches the speaker can be checked. Every
// check is in the file's own time: where a sound was asked for is the file's length
// at that call, so a busy machine that delays a frame or the mixer's thread moves
// nothing the checks compare.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "director/dungeon_master.h"
#include "minigames/born.h"
#include "minigames/work.h"
#include "screens/fuzz.h"
#include "screens/screens.h"
#include "screens/time.h"
#include "shell/audio.h"
#include "shell/game.h"
#include "shell/platform.h"
#include "shell/sound_controls.h"
#include "support/game_harness.h"

namespace {
namespace fs = std::filesystem;

constexpr int kBytesPerMs = 44100 * 4 / 1000;  // 16-bit stereo
constexpr int kWindowMs = 10;
constexpr double kAudibleRms = 300.0;
constexpr int kEarlyMs = 30;  // a sound may land one mixer chunk before it is noted

double heardMsOf(const std::string& file) {
    return static_cast<double>(fs::file_size(file)) / kBytesPerMs;
}

// SDL_mixer, noting how much had been heard when each sound was asked for.
class ListeningAudio : public MixerAudio {
  public:
    struct Started {
        const Mix_Chunk* chunk;
        double atMs;
    };
    int play(int channel, Mix_Chunk* chunk, int loops) override {
        started.push_back({chunk, heardMsOf(file)});
        return MixerAudio::play(channel, chunk, loops);
    }
    void halt(int channel) override {
        haltedAtMs.push_back(heardMsOf(file));
        MixerAudio::halt(channel);
    }
    // The game's callback, heard first here on the mixer's thread: where in the file
    // each channel's end was said.
    void setChannelFinished(void (*callback)(int channel)) override {
        gameFinished.store(callback);
        MixerAudio::setChannelFinished(callback != nullptr ? noteFinished : nullptr);
    }
    static void noteFinished(int channel) {
        if (channel == kClosingSoundChannel) closingEndHeardAtMs.store(heardMsOf(heard->file));
        if (auto* callback = gameFinished.load()) callback(channel);
    }
    std::vector<double> startsOf(const Mix_Chunk* chunk) const {
        std::vector<double> at;
        for (const Started& s : started)
            if (s.chunk == chunk) at.push_back(s.atMs);
        return at;
    }
    std::string file;
    std::vector<Started> started;
    std::vector<double> haltedAtMs;
    static inline ListeningAudio* heard = nullptr;
    static inline std::atomic<void (*)(int)> gameFinished{nullptr};
    static inline std::atomic<double> closingEndHeardAtMs{-1};
};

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
        audio.file = audioFile;
        ListeningAudio::heard = &audio;
        Platform heard = sdlPlatform();
        heard.audio = &audio;
        usePlatform(heard);
        ASSERT_EQ(startGame(1), 0);
    }
    void TearDown() override {
        shutdownGame();
        usePlatform(sdlPlatform());
    }

    // Milliseconds of audio the mixer has written so far.
    double heardMs() const { return heardMsOf(audioFile); }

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

    // Where a sound asked for at `atMs` of audio is first heard, if within `slackMs`
    // after it; -1 if not. The mixer's buffers decide how late within that it lands.
    static double heardStart(const std::vector<double>& rms, double atMs, int slackMs) {
        const int from = static_cast<int>(atMs - kEarlyMs) / kWindowMs;
        const int to = static_cast<int>(atMs + slackMs) / kWindowMs;
        for (int i = std::max(from, 1); i <= to && i < static_cast<int>(rms.size()); ++i)
            if (rms[i] > kAudibleRms) return i * kWindowMs;
        return -1;
    }

    static bool silentBetween(const std::vector<double>& rms, double fromMs, double toMs) {
        for (int i = static_cast<int>(fromMs) / kWindowMs;
             i < static_cast<int>(toMs) / kWindowMs && i < static_cast<int>(rms.size()); ++i)
            if (rms[i] > kAudibleRms) return false;
        return true;
    }

    // Until the next start, if it comes sooner: a starved mixer thread writes less than
    // real time, so the next sound may follow sooner in the file than on the clock.
    static double before(const std::vector<double>& starts, std::size_t i, double ms) {
        return i + 1 < starts.size() ? std::min(ms, starts[i + 1] - kEarlyMs) : ms;
    }

    std::string dir;
    std::string audioFile;
    ListeningAudio audio;
};

TEST_F(SoundHeard, TheClockTicksWhenItsHandSteps) {
    Time* clock = getTime();
    enter(clock, DungeonMaster::MENU);
    // Three steps, however late a busy machine runs the frames that take them.
    constexpr int kSteps = 3;
    constexpr Uint32 kPatienceMs = 10000;
    int steps = 0;
    Uint32 position = clock->handPosition;
    const Uint32 until = SDL_GetTicks() + kPatienceMs;
    while (steps < kSteps && SDL_GetTicks() < until) {
        runFrame();
        if (clock->handPosition != position) {
            position = clock->handPosition;
            ++steps;
        }
    }
    runFor(300);
    const std::vector<double> ticks = audio.startsOf(clock->tickSound);
    ASSERT_EQ(steps, kSteps);
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(steps)) << "one tick per step";
    const std::vector<double> rms = loudness();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double start = heardStart(rms, ticks[i], 150);
        EXPECT_GE(start, 0) << "tick " << i << " at " << ticks[i];
        EXPECT_TRUE(silentBetween(rms, start + 150, before(ticks, i, start + 550)))
            << "after tick " << i;
    }
}

TEST_F(SoundHeard, AWorkPressClicksAsItsPegGoes) {
    Work* work = getWork();
    enter(work, DungeonMaster::TUTORIAL);
    SDL_Event key{};
    key.key.keysym.sym = SDLK_x;
    int pegsTaken = 0;
    for (int i = 0; i < 4; ++i) {
        runFor(300);
        key.type = SDL_KEYDOWN;
        SDL_PushEvent(&key);
        const int pegsBefore = work->pegsLeft;
        runFrame();
        if (work->pegsLeft != pegsBefore) ++pegsTaken;
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
        runFrame();
    }
    runFor(300);
    ASSERT_EQ(pegsTaken, 4);
    const std::vector<double> presses = audio.startsOf(work->pegSound);
    ASSERT_EQ(presses.size(), 4u) << "one click per peg";
    const std::vector<double> rms = loudness();
    EXPECT_TRUE(silentBetween(rms, 50, presses[0] - 60)) << "nothing before the first press";
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const double start = heardStart(rms, presses[i], 150);
        EXPECT_GE(start, 0) << "press " << i;
        EXPECT_TRUE(silentBetween(rms, start + 120, before(presses, i, start + 220)))
            << "after press " << i;
    }
}

TEST_F(SoundHeard, TheStaticLoopsWhileShownAndStopsWithIt) {
    enter(getFuzz(), DungeonMaster::TUTORIAL);
    const std::vector<double> shown = audio.startsOf(getFuzz()->staticSound);
    ASSERT_EQ(shown.size(), 1u);
    const double shownAt = shown[0];
    SDL_Delay(2500);                        // longer than the hiss itself: only a loop fills it
    enter(getTime(), DungeonMaster::MENU);  // stops the static
    ASSERT_FALSE(audio.haltedAtMs.empty());
    const double leftAt = audio.haltedAtMs.back();
    SDL_Delay(400);
    const std::vector<double> rms = loudness();
    for (int i = static_cast<int>(shownAt + 80) / kWindowMs;
         i < static_cast<int>(leftAt - 40) / kWindowMs; ++i)
        ASSERT_GT(rms[i], kAudibleRms) << "a gap in the hiss at " << i * kWindowMs << " ms";
    EXPECT_TRUE(silentBetween(rms, leftAt + 100, leftAt + 350)) << "the hiss stopped";
}
}  // namespace

namespace {
// Muted, the birth's closing sound plays out in silence and the mixer says it ended at
// its own length, as it does heard: the screen moves on then, not at once (a mute that
// never played it) nor only on the grace (a mute that held the mixer still).
TEST_F(SoundHeard, AMutedClosingSoundPlaysOutInSilenceAndEndsOnTime) {
    SDL_Event key{};
    key.key.keysym.sym = SDLK_m;
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    runFrame();
    ASSERT_TRUE(soundSettings().muted);

    Born* born = getBorn();
    enter(born, DungeonMaster::TUTORIAL);
    born->contractions = Born::kMaxContractions;
    runFrame();  // the birth begins
    const std::vector<double> births = audio.startsOf(born->bornSound);
    ASSERT_EQ(births.size(), 1u);
    const double lengthMs = chunkLengthMs(born->bornSound);
    // In the file's own time; the wall clock only guards against a mixer that froze.
    constexpr double kPastItsEndMs = 3000;
    constexpr Uint32 kFrozenMs = 60000;
    const Uint32 frozenAt = SDL_GetTicks() + kFrozenMs;
    while (getDirector()->current == born && heardMs() < births[0] + lengthMs + kPastItsEndMs &&
           SDL_GetTicks() < frozenAt)
        runFrame();
    const double endAt = ListeningAudio::closingEndHeardAtMs.load();
    ASSERT_GE(endAt, 0) << "the mixer never said the muted birth ended";
    EXPECT_TRUE(born->birth->finished.load());
    EXPECT_NE(getDirector()->current, born) << "the screen still waits on its closing sound";
    // The sound starts with the next chunk the mixer makes, and its end is said as its
    // last chunk is mixed: each a chunk (23 ms) either side at most.
    constexpr double kChunksMs = 50;
    std::printf(
        "the muted birth's end said %.1f ms into the file after its start; its length %.1f ms\n",
        endAt - births[0], lengthMs);
    EXPECT_NEAR(endAt - births[0], lengthMs, kChunksMs) << "a " << lengthMs << " ms sound";
    EXPECT_TRUE(silentBetween(loudness(), births[0] - kEarlyMs, endAt + kChunksMs))
        << "heard while muted";
}
}  // namespace
