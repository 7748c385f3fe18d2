#pragma once

#include <string>
#include <vector>

#include "demo/demo.h"
#include "shell/audio.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/events.h"
#include "shell/game.h"
#include "shell/platform.h"

// No wait of a shown playback lasts longer than this; a recorded wait beyond it (a
// laptop asleep mid-life, a stranger's file) is shown cut to it. The pictures stay exact.
constexpr Uint32 kLongestShownWaitMs = 3000;
// A wait for real time is slept in slices this long at most, the player answered
// between them: a stop is heard within two frames whatever the demo says.
constexpr Uint32 kWaitSliceMs = 2 * kFrameMs;
// While unseen, how often the player is answered and the host gets its turn: the
// page's tab then answers within a tenth of a second.
constexpr Uint32 kUnseenAnswerEveryMs = 50;

// Plays a demo back through the game's seams, wrapping the platform it runs on: the game
// clock gives the recorded readings, the events the recorded edges, the closing sounds
// end at the recorded looks. Unseen, it runs at full speed in silence; seen, at the pace
// the readings were taken (on the wrapped clock), with the wrapped sound and window.
class DemoPlayback : public Clock,
                     public Events,
                     public SoundEndWatch,
                     public Audio,
                     public Display {
  public:
    // `machine` gives real time, the window's events, sound and the window: SDL's, or
    // the fuzzer's virtual real time.
    explicit DemoPlayback(const Demo& demo, const Platform& machine = sdlPlatform());
    ~DemoPlayback() override;
    DemoPlayback(const DemoPlayback&) = delete;
    DemoPlayback& operator=(const DemoPlayback&) = delete;

    // The playing platform in place of the wrapped one, and back.
    void install();
    void uninstall();
    // From now on in real time, heard and shown.
    void show();
    // Until the frame it is shown from, a watched playback says how far it has come.
    void catchUpTo(std::uint32_t shownFrame);

    // Each main-loop turn. While unseen it also answers the player now and then: the
    // window's events are read and the host gets its turn (the page's tab answers).
    void beginFrame(std::uint32_t frame);
    // True once the game read the clock more often than the recording did: the
    // recorded run stopped there (a stop signal mid-frame), or the demo went out of step.
    bool readingsRanOut() const { return ranOut; }
    // The demo's game clock since its first reading.
    Uint32 elapsedMs() const { return predicted - firstReading; }
    // The demo's frames, and the one playing now.
    std::uint32_t frameCount() const { return demo.frames; }
    std::uint32_t framePlaying() const { return frame; }
    bool stopAsked() const { return stopRequested; }  // Escape or the window's close
    // The longest recorded wait cut short since the last call, in ms, or 0: a frame
    // held longer than any play needs (a laptop asleep mid-life, a stranger's file).
    Uint32 takeCutWait();
    bool allSoundEndsSeen() const { return nextEnd == demo.soundEnds.size(); }

    Uint32 ticks() override;
    void delay(Uint32 ms) override;
    int poll(SDL_Event* event) override;
    bool look(ClosingSound& sound) override;
    int play(int channel, Mix_Chunk* chunk, int loops) override;
    void halt(int channel) override;
    bool isPlaying(int channel) override;
    void setChannelFinished(void (*callback)(int channel)) override;
    void setVolume(int volume) override;
    void present(SDL_Surface* screen) override;

  private:
    // Reads the window's events: a stop is noted, what the game may still see (F11) is
    // kept for poll, the player's own button is dropped.
    void answerPlayer();
    // Sleeps until `due` ms of real time have passed since the playback was shown, in
    // slices between which the player is answered; `recordedStep` is what the reading
    // moved the clock by, said when the wait is cut.
    void waitForRealTime(Uint32 due, Uint32 recordedStep);
    bool stopping() const;

    // The loop's pacing: never waits, since the readings themselves set the pace.
    class Unpaced : public Clock {
      public:
        Uint32 ticks() override { return 0; }
        void delay(Uint32) override {}
    };

    const Demo& demo;
    Unpaced unpaced;
    bool firstInFrame = false;
    Platform machine;  // the wrapped platform
    Platform playing;
    Clock& realClock;
    Events& realEvents;
    Audio& mixer;
    Display& window;
    bool shown = false;
    bool installed = false;
    bool ranOut = false;
    bool stopRequested = false;
    bool realEventsDrained = false;
    // What the demo has left to give, read once in order.
    Demo::Slips::Cursor frameSlipsLeft;
    Demo::Slips::Cursor clockSlipsLeft;
    bool read = false;
    Demo::Inputs::Cursor inputsLeft;
    std::size_t nextEnd = 0;
    std::uint32_t looks = 0;
    std::uint32_t frame = 0;
    Uint32 predicted = 0;
    Uint32 firstReading = 0;
    Uint32 shownFromReading = 0;
    Uint32 shownFromRealTicks = 0;
    Uint32 lastAnswerTicks = 0;
    std::uint32_t catchUpTarget = 0;
    Uint32 firstFrameTicks = 0;
    bool catchUpSaid = false;
    Uint32 cutWaitMs = 0;
    std::vector<SDL_Event> passedOn;  // the window's events for the game, oldest first
};
