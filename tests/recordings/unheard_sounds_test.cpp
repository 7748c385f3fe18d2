#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "recordings/replay.h"
#include "recordings/scenarios.h"
#include "shell/audio.h"
#include "shell/launch_options.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kCheckLimitMs = 120000;
// On the virtual clock: twice a life, where one stalled on a sound is given up.
constexpr Uint32 kStalledLifeEndsMs = 2 * DungeonMaster::kLifeLengthMs;

// A mixer that plays every sound but never says one ended: a page whose audio never
// runs, a stuck sound card. What it played, and when, is the virtual mixer's history.
class DeafAudio : public Audio {
  public:
    explicit DeafAudio(Audio& heard) : mixer(heard) {}
    int play(int channel, Mix_Chunk* chunk, int loops) override {
        return mixer.play(channel, chunk, loops);
    }
    void halt(int channel) override { mixer.halt(channel); }
    bool isPlaying(int channel) override { return mixer.isPlaying(channel); }
    void setChannelFinished(void (*)(int channel)) override { mixer.setChannelFinished(nullptr); }
    void setVolume(int volume) override { mixer.setVolume(volume); }

  private:
    Audio& mixer;
};

// Each visit of a closing screen in a life, from the frame it left: that frame's start
// on the clock, and whether its closing sound was played, when, and how long it is.
class ClosingVisits : public LoopListener {
  public:
    struct Left {
        std::string screen;
        Uint32 frameAt;
        bool played;
        Uint32 due;  // the sound's start, its length and the grace
    };

    explicit ClosingVisits(GameHarness& harness) : game(harness) {}
    bool beforeFrame(std::uint32_t) override {
        visit = game.director().visits;
        on = game.director().current;
        leaving = {"", game.now(), false, 0};
        const struct {
            const Minigame* screen;
            const char* name;
            const ClosingSound* sound;
        } closing[] = {{getBorn(), "Born", getBorn()->birth},
                       {getPlay(), "Play", getPlay()->crash},
                       {getPray(), "Pray", getPray()->prayer}};
        for (const auto& each : closing) {
            if (each.screen != on) continue;
            leaving.screen = each.name;
            if (each.sound == nullptr || each.sound->playedChunk == nullptr) continue;
            leaving.played = true;
            leaving.due = each.sound->playedAt + chunkLengthMs(each.sound->playedChunk) +
                          kClosingSoundGraceMs;
        }
        return true;
    }
    bool frameRan(std::uint32_t, bool) override {
        if (game.director().visits != visit && !leaving.screen.empty() &&
            game.director().state == DungeonMaster::LIFE)
            left.push_back(leaving);
        return true;
    }

    std::vector<Left> left;

  private:
    GameHarness& game;
    unsigned long visit = 0;
    const Minigame* on = nullptr;
    Left leaving;
};

std::size_t countOf(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// A life played as the scenarios play one (crashing on Play), from the committed life's
// seed, on a mixer that never reports an end: Born, Play and Pray each
// move on in the frame their sound's length and the grace have passed, the console says
// so once, and the life kept plays back in the real binary's --check with every
// checkpoint held, the looks that saw those ends recorded like any other.
TEST(UnheardClosingSounds, EndAtTheirLengthAndTheGraceAndTheLifeKeptChecks) {
    std::string error;
    Replay replay = Replay::load(HOLLOW_REPLAYS_DIR "/life.replay", &error);
    ASSERT_EQ(error, "");
    std::unique_ptr<DeafAudio> deaf;
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    options.seed = replay.seed;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        deaf = std::make_unique<DeafAudio>(platform.audio);
        Platform unheard = platform.seams();
        unheard.audio = deaf.get();
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), unheard);
        recording->install();
    };
    testing::internal::CaptureStderr();
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);
    ClosingVisits visits(game);
    Replay trace;
    trace.seed = replay.seed;
    trace.end = kStalledLifeEndsMs;
    playLife(game, &trace, {recording.get(), &visits});
    recording->uninstall();
    keepRecordedRun(*recording, "");
    const std::string said = testing::internal::GetCapturedStderr();

    std::map<std::string, int> endedOnTheGrace;
    for (const ClosingVisits::Left& left : visits.left) {
        if (!left.played) continue;
        EXPECT_GE(left.frameAt, left.due)
            << left.screen << " left before its sound's length and the grace";
        EXPECT_LT(left.frameAt, left.due + kFrameMs)
            << left.screen << " waited past the frame that saw them go";
        ++endedOnTheGrace[left.screen];
    }
    EXPECT_EQ(endedOnTheGrace, (std::map<std::string, int>{{"Born", 1}, {"Play", 1}, {"Pray", 1}}))
        << "the trace no longer visits each closing screen once in its life";
    const std::string line = std::string(kProgramName) +
                             ": the sound never said a closing sound had ended; each ends " +
                             std::to_string(kClosingSoundGraceMs) + " ms after its own length\n";
    EXPECT_EQ(said, line) << "said once, whatever the count of sounds";

    Demo kept;
    std::string refused;
    ASSERT_TRUE(readDemoFile(game.workDir() + "/" + kLastLifeFileName, &kept, &refused)) << refused;
    EXPECT_GE(kept.soundEnds.size(), endedOnTheGrace.size());
    const ProcessResult check =
        runGameProcess(game.workDir(), kHeadless, kCheckLimitMs, {"--check", kLastLifeFileName});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(countOf(check.output,
                      "; all " + std::to_string(kept.checkpoints.size()) + " checkpoints held\n"),
              1u)
        << check.output;
}
}  // namespace
