#pragma once

#include <array>
#include <functional>
#include <vector>

#include "shell/audio.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/platform.h"

// A clock that only moves when the game sleeps: every frame then lasts exactly
// its budget, and a whole life replays the same way every run.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(Uint32 start = 0) : now(start) {}
    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override;
    void advance(Uint32 ms) { delay(ms); }
    std::function<void(Uint32 now)> onAdvance;

  private:
    Uint32 now;
};

// The mixer's channels played in virtual time: a sound "finishes" after its real
// length, and the channel-finished callback runs on the main thread.
class VirtualAudio : public Audio {
  public:
    static constexpr int kChannels = MIX_CHANNELS;

    struct Played {
        Uint32 at;
        int channel;
        Mix_Chunk* chunk;
        int loops;
    };

    explicit VirtualAudio(Clock& timeSource) : clock(timeSource) {}

    int play(int channel, Mix_Chunk* chunk, int loops) override;
    void halt(int channel) override;
    bool isPlaying(int channel) override;
    void setChannelFinished(void (*callback)(int channel)) override { finishedCallback = callback; }
    // Kept, heard by no one: the virtual mixer ends a sound at its length at any volume.
    void setVolume(int level) override { volume = level; }
    // Held, no sound ends; let go, each ends as much later as it was held.
    void pauseAll() override;
    void resumeAll() override;

    // Ends every sound whose length has run out by `now`.
    void advanceTo(Uint32 now);
    static Uint32 lengthMs(const Mix_Chunk* chunk);

    const std::vector<Played>& history() const { return played; }
    int volume = MIX_MAX_VOLUME;
    Mix_Chunk* playingOn(int channel) const;
    // Tests may make the next play fail, as a mixer with no free channel would.
    bool refuseNextPlay = false;

  private:
    struct Channel {
        Mix_Chunk* chunk = nullptr;
        bool looping = false;
        Uint32 endsAt = 0;
    };
    void finish(int channel);

    Clock& clock;
    std::array<Channel, kChannels> channels{};
    std::vector<Played> played;
    void (*finishedCallback)(int channel) = nullptr;
    bool held = false;
    Uint32 heldFrom = 0;
};

// Frames are drawn into the window surface but never copied to a real window.
class VirtualDisplay : public Display {
  public:
    void present(SDL_Surface*) override { ++frames; }
    unsigned long frames = 0;
};

// The virtual clock, mixer and display, with SDL's event queue (tests push real
// events), installed for as long as this lives; SDL's platform comes back after.
class VirtualPlatform {
  public:
    explicit VirtualPlatform(Uint32 startTicks = 0);
    ~VirtualPlatform();
    VirtualPlatform(const VirtualPlatform&) = delete;
    VirtualPlatform& operator=(const VirtualPlatform&) = delete;

    // As installed: what a demo's recording wraps, or a tool replaces a seam of.
    const Platform& seams() const { return installed; }

    VirtualClock clock;
    VirtualAudio audio;
    VirtualDisplay display;

  private:
    QueuedEvents events;
    Platform installed;
};
