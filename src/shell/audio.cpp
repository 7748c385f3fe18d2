#include "shell/audio.h"

#include "shell/platform.h"

namespace {
constexpr int kNoTimeLimit = -1;
}  // namespace

int MixerAudio::play(int channel, Mix_Chunk* chunk, int loops) {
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

void ClosingSound::reset() {
    channel.store(-1);
    finished.store(false);
    endSeen = false;
}

bool ClosingSound::ended() {
    SoundEndWatch* watch = gamePlatform().soundEnds;
    return watch != nullptr ? watch->look(*this) : finished.load();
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
    if (playing < 0 || !audio.isPlaying(playing)) finished.store(true);
}
