/*
 * Plays the game on virtual time with seeded random button input and checks after each frame that
 * its state is still sane. runSoak owns the loop: a recorded opening or RandomPlayer supplies
 * input, one frame runs, the invariants are tested, then state changes are turned into counts of
 * lives and tutorials. When an ending gives way to the title card, a memory sample is wanted, and
 * the player is hushed until the disposal queue is empty and the sample is taken. After the loop
 * the log is searched for errors and memoryIsFlat judges the samples; the first failure found ends
 * the run and fills the report.
 */
#include "soak.h"

#include <malloc.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "director/dungeon_master.h"
#include "recordings/replay.h"
#include "screens/screen_registry.h"
#include "shell/disposal_queue.h"
#include "support/game_harness.h"
#include "surface_census.h"

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
// Says just that the header was there at build time; heapInUse still asks at run time whether
// Valgrind is running the program.
#define HOLLOW_VALGRIND_HEAP 1
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// A sanitizer brings its own allocator, so glibc's mallinfo2 would not see the game's blocks and
// the runtime has to be asked instead.
#define HOLLOW_SANITIZER_HEAP 1
#endif

namespace {
constexpr Uint32 kMinute = 60000;
// A clock pick, a tutorial and a whole life all end well within these.
constexpr Uint32 kLongestVisitMs = 10 * kMinute;
constexpr Uint32 kLongestLifeMs = 8 * kMinute;
// Reaching this size already fails the run: 999 queued surfaces pass, 1000 do not.
constexpr std::size_t kQueueBound = 1000;

// Streaming a null char pointer is undefined, and a state without a name is just what a failure
// message may have to print.
const char* stateName(DungeonMaster::GameState state) {
    const char* name = DungeonMaster::stateName(state);
    return name != nullptr ? name : "(no state)";
}

// runSoak compares these pointers with the director's current screen by address.
std::vector<Minigame*> allScreens() {
    std::vector<Minigame*> screens;
    for (const ScreenEntry& entry : kScreens) screens.push_back(entry.screen());
    return screens;
}

// The clock positions that start a tutorial, in the clock's order.
std::vector<int> tutorialPositions() {
    std::vector<int> positions;
    for (int position = 0; position < kClockPositions; ++position)
        if (screenAtClockPosition(position) != nullptr) positions.push_back(position);
    return positions;
}

// Presses, holds and releases of random lengths; on the clock it waits for the
// hand to reach its pick and never presses on QUIT. Escape is never sent.
class RandomPlayer {
  public:
    // The same seed repeats the same draws with the same standard library; the distributions'
    // algorithms are left to the library, so another one may play differently.
    RandomPlayer(GameHarness& harness, unsigned seed, double share, std::FILE* traceFile)
        : game(harness), rng(seed), lifeShare(share), trace(traceFile) {}

    // Called once before a frame. The clock comes first, ahead of both `hush` and `nextAt`,
    // because there the hand's position decides when to press. Elsewhere at most one action is
    // started, and `nextAt` holds the next one back.
    void step(bool hush) {
        const Uint32 now = game.now();
        DungeonMaster& dm = game.director();
        if (dm.current == getTime()) {
            onClock(dm, now);
            return;
        }
        // Lets go of a held button once and then stays silent, so that no input from here moves
        // the game off the title card while a memory sample is pending.
        if (hush) {
            if (held) release(now);
            return;
        }
        if (now < nextAt) return;
        // A burst alternates press and release, and the count drops on the release. With burstLeft
        // at 10 the press that opened the burst is the first of 10; the tenth release brings the
        // count to 0 and ends it.
        if (burstLeft > 0) {
            if (held) {
                release(now);
                --burstLeft;
                nextAt = now + uniform(16, 120);
            } else {
                press(now);
                nextAt = now + 16;
            }
            return;
        }
        // Ends a single press or hold, or one carried over from the clock, and then pauses for up
        // to 4 s.
        if (held) {
            release(now);
            nextAt = now + logUniform(16, 4000);
            return;
        }
        // One draw picks the next action: 8% a tap, 37% a short press, 30% a hold of up to 6 s and
        // 25% a burst.
        const double roll = chance();
        if (roll < 0.08) {  // press and release within one frame
            press(now);
            release(now);
            nextAt = now + logUniform(16, 2000);
        } else if (roll < 0.45) {
            press(now);
            nextAt = now + uniform(16, 120);
        } else if (roll < 0.75) {
            press(now);
            nextAt = now + logUniform(120, 6000);
        } else {
            burstLeft = static_cast<int>(uniform(10, 60));
            press(now);
            nextAt = now + 16;
        }
    }

    // The opening's inputs go through here as well, so `held` and the trace stay right when random
    // play takes over.
    void press(Uint32 now) {
        game.press();
        held = true;
        if (trace != nullptr) std::fprintf(trace, "at %u press\n", now);
    }
    void release(Uint32 now) {
        game.release();
        held = false;
        if (trace != nullptr) std::fprintf(trace, "at %u release\n", now);
    }
    bool held = false;

  private:
    // Any burst is dropped on arrival, and a button still down is released first, since a pick
    // needs a fresh press.
    void onClock(DungeonMaster& dm, Uint32 now) {
        burstLeft = 0;
        if (held) {
            release(now);  // a release never picks
            return;
        }
        // One target is drawn per visit. Drawing again each frame would let the target change
        // while the hand is on its way. The start value ~0 makes the first visit count as new.
        if (pickedOnVisit != dm.visits) {
            pickedOnVisit = dm.visits;
            // With a share of 0.25, about one visit in four picks a life and the rest a tutorial.
            if (chance() < lifeShare) {
                target = kLifePosition;
            } else {
                static const std::vector<int> tutorials = tutorialPositions();
                // The upper bound is inclusive, hence size() - 1. The list must hold at least one
                // position, or that subtraction would wrap.
                target = tutorials[uniform(0, static_cast<Uint32>(tutorials.size() - 1))];
            }
        }
        const Uint32 hand = getTime()->handPosition;
        if (hand == static_cast<Uint32>(target) && hand != static_cast<Uint32>(kQuitPosition)) {
            press(now);
            nextAt = now + uniform(16, 200);
        }
    }

    // Both ends can be drawn; `low` must not exceed `high`.
    Uint32 uniform(Uint32 low, Uint32 high) {
        return std::uniform_int_distribution<Uint32>(low, high)(rng);
    }
    // Draws evenly on a logarithmic scale, so short times are as well covered as long ones: for
    // 120 to 6000 half the results lie below about 849, the square root of 120 * 6000, where an
    // even draw would have its middle at 3060. Both bounds must be above 0.
    Uint32 logUniform(double low, double high) {
        const double exponent =
            std::uniform_real_distribution<double>(std::log(low), std::log(high))(rng);
        return static_cast<Uint32>(std::exp(exponent));
    }
    double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

    GameHarness& game;
    std::mt19937 rng;
    double lifeShare;
    std::FILE* trace;
    // Virtual time before which step() starts nothing off the clock.
    Uint32 nextAt = 0;
    int burstLeft = 0;
    int target = kLifePosition;
    unsigned long pickedOnVisit = ~0ul;
};

// Steps back over count + 1 newlines, because the log's last line normally ends in one. For
// "a\nb\nc\n" and a count of 1 it finds the final newline, then the one after b, and returns
// "c\n". With fewer lines than asked for, the whole log comes back.
std::string lastLogLines(const std::string& log, int count) {
    std::size_t at = log.size();
    for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i)
        at = log.rfind('\n', at - 1);
    return at == std::string::npos ? log : log.substr(at + 1);
}
}  // namespace

long long heapInUse() {
#ifdef HOLLOW_VALGRIND_HEAP
    // Memcheck replaces malloc and keeps no mallinfo: its leak check counts every block.
    if (RUNNING_ON_VALGRIND) {
        // These must start at 0: the count macro adds to its arguments.
        unsigned long leaked = 0, dubious = 0, reachable = 0, suppressed = 0;
        VALGRIND_DO_QUICK_LEAK_CHECK;
        VALGRIND_COUNT_LEAKS(leaked, dubious, reachable, suppressed);
        return static_cast<long long>(leaked + dubious + reachable + suppressed);
    }
#endif
#ifdef HOLLOW_SANITIZER_HEAP
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped outside the arena and counted in hblkhd alone, so both figures are
    // needed.
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// Takes a field name without its colon, such as "VmRSS". atol skips the blanks after the colon and
// stops at the unit. A missing field or unreadable file gives 0.
long rssKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// 3723004 ms becomes 01:02:03.004. Hours are not wrapped at 24.
std::string virtualTime(Uint32 ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

// The same surfaces must be alive on every title card after the warm-up: a leaked
// surface of any size shows as one more. The heap may not trend upwards: the
// least-squares slope over the lives after the warm-up stays under 2 KiB a life
// (smaller than the smallest text surface the game renders, about 3 KiB), and
// no sample may exceed the first by more than 256 KiB.
bool memoryIsFlat(const std::vector<LifeSample>& samples, int warmupLives, std::string* why,
                  long long* slopeBytes) {
    constexpr long long kSlopeLimit = 2048;
    constexpr long long kSpreadLimit = 256 * 1024;
    // Pointers into `samples`, which must stay unchanged while they are in use.
    std::vector<const LifeSample*> settled;
    for (const LifeSample& sample : samples)
        if (sample.life > warmupLives) settled.push_back(&sample);
    if (slopeBytes != nullptr) *slopeBytes = 0;
    // Passes with a slope of 0 and leaves `why` untouched.
    if (settled.size() < 3) return true;  // too few lives to judge a trend
    std::ostringstream out;
    for (const LifeSample* sample : settled) {
        // Fewer surfaces than on the first settled card fail just as more do.
        if (sample->liveSurfaces != settled.front()->liveSurfaces) {
            out << "live SDL surfaces after life " << settled.front()->life << ": "
                << settled.front()->liveSurfaces << ", after life " << sample->life << ": "
                << sample->liveSurfaces;
            *why = out.str();
            return false;
        }
        // The difference is signed, so a heap that shrinks passes.
        if (sample->heapBytes - settled.front()->heapBytes > kSpreadLimit) {
            out << "heap in use grew by " << sample->heapBytes - settled.front()->heapBytes
                << " bytes from life " << settled.front()->life << " to life " << sample->life;
            *why = out.str();
            return false;
        }
    }
    // Least squares: the slope is the covariance of life and heap over the variance of life. Lives
    // 3, 4 and 5 with 1000, 3000 and 5000 bytes have means 4 and 3000, so 4000 / 2 gives 2000
    // bytes a life, just under the limit.
    double meanX = 0, meanY = 0;
    for (const LifeSample* sample : settled) {
        meanX += sample->life;
        meanY += static_cast<double>(sample->heapBytes);
    }
    meanX /= static_cast<double>(settled.size());
    meanY /= static_cast<double>(settled.size());
    double covariance = 0, variance = 0;
    for (const LifeSample* sample : settled) {
        covariance += (sample->life - meanX) * (static_cast<double>(sample->heapBytes) - meanY);
        variance += (sample->life - meanX) * (sample->life - meanX);
    }
    // The variance is not 0, because runSoak takes at most one sample per life and at least three
    // are left here.
    const long long slope = static_cast<long long>(covariance / variance);
    if (slopeBytes != nullptr) *slopeBytes = slope;
    if (slope > kSlopeLimit) {
        out << "heap in use grows by " << slope << " bytes a life over lives "
            << settled.front()->life << ".." << settled.back()->life;
        *why = out.str();
        return false;
    }
    return true;
}

SoakReport runSoak(GameHarness& game, const SoakConfig& config) {
    const auto wallStart = std::chrono::steady_clock::now();
    SoakReport report;
    // Reserved up front so that the report's own growth does not show up in the heap it measures.
    report.samples.reserve(4096);
    DungeonMaster& dm = game.director();
    SurfaceDisposalQueue& queue = getDisposalQueue();
    const std::vector<Minigame*> screens = allScreens();

    std::FILE* trace = nullptr;
    if (!config.tracePath.empty()) {
        // If the file can't be opened, `trace` stays null and the soak runs without one.
        trace = std::fopen(config.tracePath.c_str(), "w");
        if (trace != nullptr)
            std::fprintf(trace, "# soak trace, seed %u\nseed %u\n", config.seed, config.seed);
    }
    RandomPlayer player(game, config.seed, config.lifeShare, trace);

    DungeonMaster::GameState previousState = dm.state;
    unsigned long visit = dm.visits;
    Uint32 visitStart = game.now();
    Uint32 lifeStart = 0;
    bool samplePending = false;
    std::size_t nextOpening = 0;

    // Only records the failure; the loop has to break after it. A second call would overwrite the
    // first message, which is why the checks after the loop first test report.ok.
    auto fail = [&](const std::string& what) {
        const Uint32 now = game.now();
        std::ostringstream out;
        out << "seed " << config.seed << " failed at virtual " << virtualTime(now) << " (" << now
            << " ms), frame " << report.frames << ", screen " << screenName(dm.current)
            << " in state " << stateName(dm.state) << ": " << what;
        report.ok = false;
        report.failure = out.str();
    };

    for (;;) {
        const Uint32 now = game.now();
        // A life limit of 0 means none. The last life's sample is waited for, but the time limit
        // below ends the run regardless.
        if (config.lives > 0 && report.lives >= config.lives && !samplePending) break;
        if (now >= config.virtualMs) break;

        if (config.opening != nullptr && now <= config.opening->end) {
            // Sends each input due by now before the frame runs, several in one frame if need be.
            // The inputs have to be in time order, as one that is not yet due holds back those
            // behind it.
            while (nextOpening < config.opening->inputs.size() &&
                   config.opening->inputs[nextOpening].at <= now) {
                const std::string& what = config.opening->inputs[nextOpening++].what;
                if (what == "press")
                    player.press(now);
                else if (what == "release")
                    player.release(now);
                // anything else (Escape, joystick) is not for a soak
            }
        } else {
            player.step(samplePending);
        }

        if (!game.frame()) {
            fail("the main loop ended; the log ends:\n" + lastLogLines(game.logText(), 4));
            break;
        }
        ++report.frames;
        const Uint32 after = game.now();

        // Invariants.
        bool known = false;
        for (Minigame* screen : screens) known = known || dm.current == screen;
        if (!known) {
            fail("the current screen is not one of the eleven");
            break;
        }
        // isfinite is needed as well, since NaN compares false with 0 and would slip through.
        if (!std::isfinite(dm.score) || dm.score < 0.0f) {
            fail("score " + std::to_string(dm.score));
            break;
        }
        if (dm.state < DungeonMaster::TITLE || dm.state > DungeonMaster::ENDING) {
            fail("game state " + std::to_string(dm.state));
            break;
        }
        if (dm.lifeBarWidth() < 0 || dm.lifeBarWidth() > 768) {
            fail("life bar " + std::to_string(dm.lifeBarWidth()) + " px wide");
            break;
        }
        const SDL_Rect timer = dm.timerBarRect();
        // The bar may change in height but must stay between y 33 and 447: from the top, a height
        // of 414 just fits.
        if (timer.x != 664 || timer.w != 16 || timer.y < 33 || timer.y + timer.h > 447) {
            fail("timer bar at x " + std::to_string(timer.x) + " y " + std::to_string(timer.y) +
                 " w " + std::to_string(timer.w) + " h " + std::to_string(timer.h));
            break;
        }
        // Noted before the bound is tested, so a failing run reports the size that broke it.
        report.queueMax = std::max(report.queueMax, queue.size());
        if (queue.size() >= kQueueBound) {
            fail("disposal queue holds " + std::to_string(queue.size()) + " surfaces");
            break;
        }
        report.scoreMax = std::max(report.scoreMax, dm.score);
        // The visit counter, not the screen pointer, restarts the timer, so coming back to the
        // same screen counts as a new visit.
        if (dm.visits != visit) {
            visit = dm.visits;
            visitStart = after;
        } else if (after - visitStart > kLongestVisitMs) {
            fail("the same screen has been current for " + virtualTime(after - visitStart));
            break;
        }

        // Lives, tutorials and the memory samples.
        if (dm.state == DungeonMaster::LIFE && previousState != DungeonMaster::LIFE)
            lifeStart = after;
        if (dm.state == DungeonMaster::LIFE && after - lifeStart > kLongestLifeMs) {
            fail("a life has lasted " + virtualTime(after - lifeStart));
            break;
        }
        if (dm.state == DungeonMaster::TUTORIAL && previousState == DungeonMaster::MENU)
            ++report.tutorials;
        // A life counts once its ending has given way to the title card; a title reached from
        // another state adds nothing.
        if (dm.state == DungeonMaster::TITLE && previousState == DungeonMaster::ENDING) {
            ++report.lives;
            samplePending = true;
        }
        if (samplePending && dm.state != DungeonMaster::TITLE) samplePending = false;  // missed
        // Surfaces still waiting for disposal would count as alive, so the sample waits for an
        // empty queue.
        if (samplePending && queue.size() == 0) {
            samplePending = false;
            LifeSample sample;
            sample.life = report.lives;
            sample.at = after;
            // The harness keeps every played sound; that record is not the game's.
            const std::size_t history =
                game.audio().history().capacity() * sizeof(VirtualAudio::Played);
            // The history is subtracted by capacity, not size, because the vector's spare room is
            // in the heap too.
            sample.heapBytes = heapInUse() - static_cast<long long>(history);
            sample.liveSurfaces = census::liveSurfaces();
            sample.rssKb = rssKb("VmRSS");
            report.samples.push_back(sample);
            if (config.progress) {
                std::fprintf(stderr, "life %d at %s: heap %lld B, %zu surfaces, RSS %ld kB\n",
                             sample.life, virtualTime(after).c_str(), sample.heapBytes,
                             sample.liveSurfaces, sample.rssKb);
            }
        }
        // Set last, so that the tests above see each state change in exactly one frame.
        previousState = dm.state;
    }

    report.virtualMs = game.now();
    if (report.ok) {
        const std::string log = game.logText();
        const std::size_t error = log.find("ERROR");
        // When the error line has no newline after it, the count is still large enough for substr
        // to take the rest of the log.
        if (error != std::string::npos)
            fail("the log has an error: " + log.substr(error, log.find('\n', error) - error));
    }
    if (report.ok) {
        std::string why;
        if (!memoryIsFlat(report.samples, config.warmupLives, &why, &report.heapGrowthPerLife))
            fail(why);
    }
    if (trace != nullptr) {
        std::fprintf(trace, "end %u\n", game.now());
        std::fclose(trace);
    }
    // The peak is the whole process's since it started, so anything that ran before this soak is
    // in it.
    report.peakRssKb = rssKb("VmHWM");
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

// Gives a line of totals, one line per memory sample, and the verdict with the failure message if
// there is one.
std::string SoakReport::summary(const SoakConfig& config) const {
    std::ostringstream out;
    out << "soak seed " << config.seed << ": " << virtualTime(virtualMs) << " virtual in "
        << wallSeconds << " s wall, " << frames << " frames, " << lives << " lives, " << tutorials
        << " tutorials, queue max " << queueMax << ", top score " << scoreMax << ", peak RSS "
        << peakRssKb << " kB, heap slope " << heapGrowthPerLife << " B/life\n";
    for (const LifeSample& sample : samples)
        out << "  life " << sample.life << " at " << virtualTime(sample.at) << ": heap "
            << sample.heapBytes << " B, surfaces " << sample.liveSurfaces << ", RSS "
            << sample.rssKb << " kB\n";
    out << (ok ? "OK" : "FAILED: " + failure) << "\n";
    return out.str();
}
