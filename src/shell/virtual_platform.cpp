/*
 * Plays mixer channels against a clock that moves only when something sleeps on it. Each delay
 * moves the time forward and then, through onAdvance, ends the sounds that have run out, so the
 * finished callback runs inside the sleeping call. The platform ties clock and audio together,
 * installs itself when built and hands back SDL's platform when destroyed.
 */
#include "shell/virtual_platform.h"

void VirtualClock::delay(Uint32 ms) {
    // Time moves before onAdvance runs, so a callback that reads ticks() sees the new time.
    now += ms;
    if (onAdvance) onAdvance(now);
}

int VirtualAudio::play(int channel, Mix_Chunk* chunk, int loops) {
    if (chunk == nullptr || refuseNextPlay) {
        // A null chunk also uses up a pending refusal; neither is added to the history.
        refuseNextPlay = false;
        return -1;
    }
    if (channel < 0) {
        channel = -1;
        for (int i = 0; i < kChannels; ++i) {
            if (channels[i].chunk == nullptr) {
                channel = i;
                break;
            }
        }
        if (channel < 0) return -1;
    } else if (channel >= kChannels) {
        return -1;
    } else if (channels[channel].chunk != nullptr) {
        finish(channel);  // the mixer cuts off what was playing there
    }
    const Uint32 now = clock.ticks();
    channels[channel] = Channel{chunk, loops != 0, now + lengthMs(chunk)};
    played.push_back(Played{now, channel, chunk, loops});
    return channel;
}

void VirtualAudio::halt(int channel) {
    if (channel < 0) {
        for (int i = 0; i < kChannels; ++i) halt(i);
        return;
    }
    if (channel < kChannels && channels[channel].chunk != nullptr) finish(channel);
}

bool VirtualAudio::isPlaying(int channel) {
    return channel >= 0 && channel < kChannels && channels[channel].chunk != nullptr;
}

Mix_Chunk* VirtualAudio::playingOn(int channel) const {
    if (channel < 0 || channel >= kChannels) return nullptr;
    return channels[channel].chunk;
}

void VirtualAudio::pauseAll() {
    if (held) return;
    held = true;
    heldFrom = clock.ticks();
}

void VirtualAudio::resumeAll() {
    if (!held) return;
    held = false;
    const Uint32 heldFor = clock.ticks() - heldFrom;
    for (Channel& c : channels)
        if (c.chunk != nullptr) c.endsAt += heldFor;
}

void VirtualAudio::advanceTo(Uint32 now) {
    if (held) return;
    for (int i = 0; i < kChannels; ++i) {
        const Channel& c = channels[i];
        // The signed difference holds across the 32-bit wrap: an end at 0xFFFFFFF0 seen at 0x10
        // gives 32, so the sound is over.
        if (c.chunk != nullptr && !c.looping && static_cast<Sint32>(now - c.endsAt) >= 0) finish(i);
    }
}

Uint32 VirtualAudio::lengthMs(const Mix_Chunk* chunk) {
    return chunkLengthMs(chunk);
}

void VirtualAudio::finish(int channel) {
    // Cleared before the callback, which then finds the channel free and may play on it.
    channels[channel] = Channel{};
    if (finishedCallback != nullptr) finishedCallback(channel);
}

VirtualPlatform::VirtualPlatform(Uint32 startTicks)
    : clock(startTicks), audio(clock), installed{&clock, &clock,   &events,
                                                 &audio, &display, nullptr} {
    clock.onAdvance = [this](Uint32 now) { audio.advanceTo(now); };
    usePlatform(installed);
}

VirtualPlatform::~VirtualPlatform() {
    usePlatform(sdlPlatform());
}
