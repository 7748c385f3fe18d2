#pragma once

#include <atomic>

#include "SDL_mixer.h"

// Sound playback and the channel-finished notice go through here, so a test
// can hear sounds end in virtual time.
class Audio {
  public:
    virtual ~Audio() = default;
    // Plays once (loops 0) or for ever (loops -1); returns the channel or -1.
    virtual int play(int channel, Mix_Chunk* chunk, int loops) = 0;
    virtual void halt(int channel) = 0;
    virtual bool isPlaying(int channel) = 0;
    virtual void setChannelFinished(void (*callback)(int channel)) = 0;
    // Every channel's volume, 0 (silent) to MIX_MAX_VOLUME: the player's, never the
    // game's. A sound plays on at any volume and ends when it would.
    virtual void setVolume(int volume) = 0;
    // Every channel held where it is while the game stands still, and let go on.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

class MixerAudio : public Audio {
  public:
    int play(int channel, Mix_Chunk* chunk, int loops) override;
    void halt(int channel) override;
    bool isPlaying(int channel) override;
    void setChannelFinished(void (*callback)(int channel)) override;
    void setVolume(int volume) override;
    void pauseAll() override;
    void resumeAll() override;
};

Audio& gameAudio();  // the installed platform's (shell/platform.h)

constexpr int kFirstFreeChannel = -1;
constexpr int kClosingSoundChannel = 1;

// How long the chunk plays at the opened mixer's format (SDL_mixer's defaults when none
// is open): the virtual mixer ends its sounds there.
Uint32 chunkLengthMs(const Mix_Chunk* chunk);

// How long past its own length a closing sound is waited for when the mixer never says
// it ended (a page whose audio never runs, a stuck or missing sound card). Half a second
// is more than a working mixer is ever late with an end: the desktop's reports it as its
// last 23 ms chunk is mixed, before it is heard; a browser once the output has played it,
// a few hundred ms behind at worst (a wireless headset), and the page reads the end at its
// next frame. Yet a silent page holds each closing screen only that much longer.
constexpr Uint32 kClosingSoundGraceMs = 500;

// Once, on the first free channel.
inline int playSound(Mix_Chunk* chunk) {
    return gameAudio().play(kFirstFreeChannel, chunk, 0);
}

struct ClosingSound;

// Sees every look of the main thread at a closing sound's end. A demo records the
// look that first saw an end, and on playback makes that same look see it: on a real
// sound card the end arrives at a moment no clock predicts.
class SoundEndWatch {
  public:
    virtual ~SoundEndWatch() = default;
    // What the look sees; `sound.finished` is what the mixer has said.
    virtual bool look(ClosingSound& sound) = 0;
};

// A closing sound whose end moves a screen on. The mixer's thread reports the
// finished channel; the main thread polls `finished`. Both values are atomic. Should the
// report never come, the sound's own length and the grace on the pacing clock end it:
// a life never waits forever on a sound nobody hears.
struct ClosingSound {
    std::atomic<int> channel{-1};
    std::atomic<bool> finished{false};
    bool endSeen = false;  // main thread only: the watch's note that this visit's end was seen
    // Main thread only: what `play` started and when, on the pacing clock (real time,
    // never recorded, so a demo's readings stay the game's own). The length is read at
    // each look: the page writes a chunk's once it has decoded it.
    const Mix_Chunk* playedChunk = nullptr;
    Uint32 playedAt = 0;

    // The main thread's look: has the sound ended?
    bool ended();
    // What the machine says: the mixer's notice, or the length and grace gone by without
    // one (said once a run on standard error, the page's console). What a demo records
    // and a look without a watch sees; a playback sees its recorded looks instead.
    bool machineSaysEnded();

    // Channel first, then the flag, so a late notice from an earlier visit cannot count.
    void reset();
    // Called on the mixer's thread.
    void channelFinished(int finishedChannel);
    // Plays the sound and remembers its channel. A sound that could not start,
    // or that ended before its channel was stored, counts as finished at once:
    // otherwise the screen would wait for a notice that never comes.
    void play(int onChannel, Mix_Chunk* chunk);
};

// The closing sound of the screen on show, reset, with the mixer reporting finished
// channels to it until the director changes screens. Reset before the notices are
// turned on, so a late notice from an earlier visit cannot end this one.
ClosingSound& listenForClosingSound();
// What the mixer's thread calls with each finished channel while a screen listens.
void closingSoundChannelFinished(int channel);
