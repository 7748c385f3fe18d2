// The unseen catch-up before a watched demo's LIFE card never sleeps, so it must hand the
// host its turns itself: played here through the playback's seams on virtual real time,
// with a stand-in for the game's window (shell/game_window.h) that notes each turn, the
// catch-up's progress and its end. The committed demo with hours of title before its
// LIFE card gives the host a turn every 50 ms of real time from its first frame to its
// last, says how far it has come all the way to the card, and hears an Escape as soon.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "demo/demo.h"
#include "demo/demo_playback.h"
#include "shell/button_state.h"
#include "shell/game_window.h"

namespace {
constexpr Uint32 kNever = UINT32_MAX;
// What docs/DEMO.md promises the player and the page's tab: unseen, the host gets its turn
// and the window is read every 50 ms.
constexpr Uint32 kHostTurnPromisedMs = 50;
// What one unseen frame costs in real time: the catch-up runs at full speed.
constexpr Uint32 kUnseenFrameMs = 1;
// A frame of the title reads the clock about this often.
constexpr int kReadingsPerFrame = 3;
// The catch-up is said from this far in, and is near done by the card.
constexpr int kLeastLastPercent = 99;

// Real time that passes only as the frames are charged to it.
class VirtualRealTime : public Clock {
  public:
    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override { now += ms; }
    Uint32 now = 0;
};

// The window: an Escape once real time has reached `at`.
class EscapeLater : public Events {
  public:
    EscapeLater(const VirtualRealTime& clock, Uint32 when) : realTime(clock), at(when) {}
    int poll(SDL_Event* out) override {
        if (sent || realTime.now < at) return 0;
        sent = true;
        *out = SDL_Event{};
        out->type = SDL_KEYDOWN;
        out->key.keysym.sym = kQuitKey;
        return 1;
    }
    const VirtualRealTime& realTime;
    Uint32 at;
    bool sent = false;
};

// What the host saw of the catch-up.
struct HostSeen {
    const VirtualRealTime* realTime = nullptr;
    Uint32 lastTurn = 0;
    Uint32 longestWithoutTurn = 0;
    int turns = 0;
    int lastPercent = -1;
    bool percentFell = false;
    bool ended = false;
};
HostSeen host;

Demo committedDemo(const char* name) {
    std::ifstream file(std::string(HOLLOW_DEMOS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string problem;
    Demo demo = decodeDemo(bytes.str(), HOLLOW_EXPECTED_VERSION, &problem);
    EXPECT_EQ(problem, "") << name;
    return demo;
}
}  // namespace

// The stand-in for the game's window, as the playback calls it.
void showCatchUp(int percent) {
    host.percentFell = host.percentFell || percent < host.lastPercent;
    host.lastPercent = percent;
}
void endCatchUp() {
    host.ended = true;
}
void letHostRun() {
    host.longestWithoutTurn = std::max(host.longestWithoutTurn, host.realTime->now - host.lastTurn);
    host.lastTurn = host.realTime->now;
    ++host.turns;
}

namespace {
TEST(UnseenCatchUp, GivesTheHostItsTurnEveryFiftyMsAndHearsAStopAsSoon) {
    const Demo demo = committedDemo("hostile/far-life-card.demo");
    ASSERT_GT(demo.shownFrom, 0u);
    const struct {
        const char* what;
        Uint32 escapeAt;  // real time of an Escape in the window
    } cases[] = {
        {"nothing asked: to the LIFE card", kNever},
        {"Escape ten seconds in", 10000},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        VirtualRealTime realTime;
        EscapeLater window(realTime, each.escapeAt);
        host = HostSeen{};
        host.realTime = &realTime;
        Platform machine = sdlPlatform();
        machine.clock = machine.pacing = &realTime;
        machine.events = &window;
        DemoPlayback playback(demo, machine);
        playback.catchUpTo(demo.shownFrom);
        ClosingSound sound;
        std::uint32_t frame = 0;
        for (; frame < demo.shownFrom && !playback.stopAsked(); ++frame) {
            playback.beginFrame(frame);
            for (int reading = 0; reading < kReadingsPerFrame; ++reading) playback.ticks();
            SDL_Event event;
            while (playback.poll(&event) != 0) {
            }
            playback.look(sound);
            realTime.now += kUnseenFrameMs;
        }
        ASSERT_FALSE(playback.readingsRanOut());
        // The turn is taken as the first frame past the interval begins.
        EXPECT_LE(host.longestWithoutTurn, kHostTurnPromisedMs + kUnseenFrameMs)
            << host.turns << " turns in " << realTime.now << " ms of real time";
        EXPECT_LE(realTime.now - host.lastTurn, kHostTurnPromisedMs + kUnseenFrameMs)
            << "the last stretch went without a turn";
        EXPECT_FALSE(host.percentFell);
        if (each.escapeAt == kNever) {
            EXPECT_EQ(frame, demo.shownFrom);
            EXPECT_GE(host.lastPercent, kLeastLastPercent);
            playback.show();
            EXPECT_TRUE(host.ended) << "the catch-up was still said once the card was shown";
        } else {
            EXPECT_TRUE(playback.stopAsked());
            EXPECT_LE(realTime.now, each.escapeAt + kHostTurnPromisedMs + kUnseenFrameMs)
                << "the Escape was heard " << realTime.now - each.escapeAt << " ms after it";
        }
    }
}
}  // namespace
