/*
 * Routes playback through a replaceable Audio and tracks the end of one closing sound. The mixer's
 * notice reaches the shared ClosingSound through a plain function, since the callback carries only
 * a channel number; the main thread then polls ended.
 */
#include "shell/audio.h"

namespace {
MixerAudio mixerAudio;
Audio* current = &mixerAudio;
constexpr int kNoTimeLimit = -1;
SoundEndWatch* endWatch = nullptr;
}  // namespace

int MixerAudio::play(int channel, Mix_Chunk* chunk, int loops) {
    // The same -1 as a failed start, which ClosingSound::play counts as finished.
    if (chunk == nullptr) return -1;
    return Mix_PlayChannelTimed(channel, chunk, loops, kNoTimeLimit);
}

void MixerAudio::halt(int channel) {
    Mix_HaltChannel(channel);
}

bool MixerAudio::isPlaying(int channel) {
    return Mix_Playing(channel) != 0;
}

void MixerAudio::setChannelFinished(void (*callback)(int channel)) {
    Mix_ChannelFinished(callback);
}

Audio& gameAudio() {
    return *current;
}

void useAudio(Audio* audio) {
    current = audio != nullptr ? audio : &mixerAudio;
}

void watchSoundEnds(SoundEndWatch* watch) {
    endWatch = watch;
}

void ClosingSound::reset() {
    // No finished channel is numbered -1, so notices are ignored until play stores a real one.
    channel.store(-1);
    finished.store(false);
    endSeen = false;
}

bool ClosingSound::ended() {
    return endWatch != nullptr ? endWatch->look(*this) : finished.load();
}

void ClosingSound::channelFinished(int finishedChannel) {
    if (finishedChannel == channel.load()) finished.store(true);
}

namespace {
// Only the screen on show listens, so one is enough.
ClosingSound listened;
}  // namespace

void closingSoundChannelFinished(int channel) {
    listened.channelFinished(channel);
}

ClosingSound& listenForClosingSound() {
    listened.reset();
    gameAudio().setChannelFinished(closingSoundChannelFinished);
    return listened;
}

void ClosingSound::play(int onChannel, Mix_Chunk* chunk) {
    Audio& audio = gameAudio();
    const int playing = audio.play(onChannel, chunk, 0);
    channel.store(playing);
    // If channel 1 ends while -1 is still stored, its notice is dropped; finding channel 1 silent
    // here makes up for it.
    if (playing < 0 || !audio.isPlaying(playing)) finished.store(true);
}
