/*
 * Plays sounds through SDL_mixer and works out when a closing sound has ended. A screen calls
 * listenForClosingSound, which clears the one shared ClosingSound and registers the mixer's
 * callback, then plays its sound and polls ended. The callback sets an atomic flag from the
 * mixer's thread; the main thread reads it, and falls back on elapsed time when it stays unset.
 */
#include "shell/audio.h"

#include <cstdio>

#include "shell/launch_options.h"
#include "shell/platform.h"

namespace {
constexpr int kNoTimeLimit = -1;
constexpr int kEveryChannel = -1;
constexpr int kBitsPerByte = 8;
constexpr Uint16 kFormatBits = 0xFF;  // the low byte of an audio format: bits a sample
constexpr int kDefaultOutputChannels = 2;
constexpr Uint64 kMsPerSecond = 1000;

bool endsUnheardSaid = false;

void sayEndsUnheard() {
    if (endsUnheardSaid) return;
    endsUnheardSaid = true;
    std::fprintf(stderr,
                 "%s: the sound never said a closing sound had ended; each ends %u ms after its "
                 "own length\n",
                 kProgramName, static_cast<unsigned>(kClosingSoundGraceMs));
}
}  // namespace

Uint32 chunkLengthMs(const Mix_Chunk* chunk) {
    int frequency = MIX_DEFAULT_FREQUENCY;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int outputChannels = kDefaultOutputChannels;
    if (Mix_QuerySpec(&frequency, &format, &outputChannels) == 0) {
        frequency = MIX_DEFAULT_FREQUENCY;
        format = MIX_DEFAULT_FORMAT;
        outputChannels = kDefaultOutputChannels;
    }
    // A 16-bit format has 16 in its low byte, so 16 / 8 * 2 channels is 4 bytes a frame; at 44100
    // Hz that is 176400 bytes a second.
    const Uint32 bytesPerSecond =
        static_cast<Uint32>(frequency) *
        static_cast<Uint32>((format & kFormatBits) / kBitsPerByte * outputChannels);
    // Widened to 64 bits because alen * 1000 would overflow 32 bits past about 4.29 million bytes.
    // At 176400 bytes a second, 88200 bytes give 500 ms.
    return static_cast<Uint32>(static_cast<Uint64>(chunk->alen) * kMsPerSecond / bytesPerSecond);
}

int MixerAudio::play(int channel, Mix_Chunk* chunk, int loops) {
    if (chunk == nullptr) return -1;
    return Mix_PlayChannelTimed(channel, chunk, loops, kNoTimeLimit);
}

void MixerAudio::halt(int channel) {
    Mix_HaltChannel(channel);
}

void MixerAudio::pauseAll() {
    Mix_Pause(kEveryChannel);
}

void MixerAudio::resumeAll() {
    Mix_Resume(kEveryChannel);
}

bool MixerAudio::isPlaying(int channel) {
    return Mix_Playing(channel) != 0;
}

void MixerAudio::setChannelFinished(void (*callback)(int channel)) {
    Mix_ChannelFinished(callback);
}

void MixerAudio::setVolume(int volume) {
    Mix_Volume(kEveryChannel, volume);
}

void ClosingSound::reset() {
    channel.store(-1);
    finished.store(false);
    endSeen = false;
    playedChunk = nullptr;
}

bool ClosingSound::ended() {
    SoundEndWatch* watch = gamePlatform().soundEnds;
    return watch != nullptr ? watch->look(*this) : machineSaysEnded();
}

bool ClosingSound::machineSaysEnded() {
    if (finished.load()) return true;
    if (playedChunk == nullptr) return false;
    // Unsigned subtraction stays right when the tick count wraps. A 1200 ms chunk counts as ended
    // from 1700 ms after playedAt.
    if (pacingClock().ticks() - playedAt < chunkLengthMs(playedChunk) + kClosingSoundGraceMs)
        return false;
    sayEndsUnheard();
    return true;
}

void ClosingSound::channelFinished(int finishedChannel) {
    // After a reset the stored channel is -1, which matches no real channel, so notices are
    // ignored until play stores one.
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
    playedChunk = chunk;
    playedAt = pacingClock().ticks();
    const int playing = audio.play(onChannel, chunk, 0);
    channel.store(playing);
    // Asked only after the channel is stored: an end before the store is caught here, an end after
    // it by the callback. Asking first would leave a gap between the two.
    if (playing < 0 || !audio.isPlaying(playing)) finished.store(true);
}
