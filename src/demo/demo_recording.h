#pragma once

#include <string>

#include "demo/demo.h"
#include "shell/audio.h"
#include "shell/clock.h"
#include "shell/events.h"
#include "shell/game.h"
#include "shell/platform.h"

class DungeonMaster;

// Records a run at the game's seams while it plays for real on the platform it wraps:
// every game clock reading (the loop's pacing reads the wrapped clock unrecorded),
// every input edge the game reads, the looks that first saw a closing sound end,
// and the window's checksum at each checkpoint. Sound and the window pass through.
class DemoRecording : public Clock, public Events, public SoundEndWatch, public LoopListener {
  public:
    // `machine` is what the readings and events come from: SDL's, a virtual one in tests.
    DemoRecording(unsigned seed, const std::string& gameVersion,
                  const Platform& machine = sdlPlatform());
    ~DemoRecording() override;
    DemoRecording(const DemoRecording&) = delete;
    DemoRecording& operator=(const DemoRecording&) = delete;

    // The recording platform in place of the wrapped one, and back.
    void install();
    void uninstall();

    Uint32 ticks() override;
    void delay(Uint32 ms) override;
    int poll(SDL_Event* event) override;
    bool look(ClosingSound& sound) override;

    // Each turn of the loop, from before the game starts.
    bool beforeFrame(std::uint32_t) override {
        firstInFrame = true;
        return true;
    }
    bool frameRan(std::uint32_t frame, bool ran) override;
    // A life is kept from its LIFE card to the frame its ending has gone.
    void lifeBegun(std::uint32_t frame) override;
    void lifeEnded(std::uint32_t frame) override;

    // The whole run, seen from its first LIFE card.
    Demo wholeRun() const;
    // The run up to the end of the last life that reached its ending, seen from that
    // life's LIFE card; false when no life has.
    bool lastFinishedLife(Demo* demo) const;

  private:
    // Where each part of the demo stood after a frame, to cut the demo there.
    struct Mark {
        std::uint32_t frames = 0;
        std::size_t frameSlips = 0, slips = 0, inputs = 0, soundEnds = 0, checkpoints = 0;
        std::uint32_t scoreBits = 0;
    };
    Mark markNow(const DungeonMaster& director) const;
    Demo cutAt(const Mark& mark, std::uint32_t shownFrom) const;

    Platform machine;  // the wrapped platform
    Platform recording;
    Clock& realClock;  // where the readings come from
    Events& realEvents;
    Demo demo;
    Uint32 predicted = 0;
    bool firstInFrame = false;
    std::uint32_t looks = 0;
    std::uint32_t inputsThisFrame = 0;
    bool full = false;  // a limit was reached: the demo ends at the last whole frame
    bool installed = false;
    std::uint32_t lastFrame = 0;  // the recording's count of the frame last run
    bool lifeStarted = false;
    std::uint32_t firstLifeFrame = 0;
    std::uint32_t lifeFrame = 0;
    bool lifeFinished = false;
    std::uint32_t finishedLifeFrame = 0;
    Mark finished;
    Mark whole;
};
