#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/audio.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/platform.h"
#include "shell/virtual_platform.h"

// A sound the game asked for, on the demo's clock: from its start until its stop (a
// halt, or another sound cut it off on its channel), or to its end when nothing stopped it.
struct SoundNote {
    static constexpr Uint32 kPlaysOn = UINT32_MAX;  // not stopped before its own end
    Uint32 startMs = 0;
    Uint32 stopMs = kPlaysOn;
    const Mix_Chunk* chunk = nullptr;
    bool looping = false;
};

// Where the pictures go, one per frame shown, with the demo's clock at its showing.
class PictureSink {
  public:
    virtual ~PictureSink() = default;
    // False stops the capture: the picture could not be taken.
    virtual bool picture(const SDL_Surface* screen, Uint32 atMs) = 0;
};

// A playback's pictures and sounds taken as the game makes them, wrapping the platform
// it plays on: each frame shown goes to the sink; each sound asked for is noted with
// its times, answered by a mixer of its own in the demo's time, so the game hears its
// channels as a sound card would give them and halts what it started.
class DemoCapture : public Audio, public Display {
  public:
    // `demoClock` reads the demo's clock without taking a reading of it.
    DemoCapture(const Platform& wrapped, std::function<Uint32()> demoClock, PictureSink& sink);
    ~DemoCapture() override;
    DemoCapture(const DemoCapture&) = delete;
    DemoCapture& operator=(const DemoCapture&) = delete;

    void install();
    void uninstall();

    const std::vector<SoundNote>& sounds() const { return notes; }
    std::uint32_t picturesTaken() const { return taken; }
    bool failed() const { return sinkFailed; }

    int play(int channel, Mix_Chunk* chunk, int loops) override;
    void halt(int channel) override;
    bool isPlaying(int channel) override;
    void setChannelFinished(void (*callback)(int channel)) override;
    // A video keeps every sound at the game's own level, whatever the player hears.
    void setVolume(int) override {}
    void present(SDL_Surface* screen) override;

  private:
    // The mixer's clock: the demo's, read without a reading.
    class DemoTime : public Clock {
      public:
        explicit DemoTime(std::function<Uint32()> read) : now(std::move(read)) {}
        Uint32 ticks() override { return now(); }
        void delay(Uint32) override {}
        std::function<Uint32()> now;
    };
    static constexpr int kNoNote = -1;
    // Ends what has run out by now, then notes `channel`'s sound stopped if it still plays.
    void stopNoted(int channel);

    Platform machine;
    Platform capturing;
    DemoTime time;
    VirtualAudio channels;
    PictureSink& pictures;
    std::vector<SoundNote> notes;
    int noteOn[VirtualAudio::kChannels];
    std::uint32_t taken = 0;
    bool sinkFailed = false;
    bool installed = false;
};
