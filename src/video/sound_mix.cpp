/*
 * Sums the noted sounds into a 32-bit buffer at the mixer's own rate and channel count, then
 * resamples that buffer to 48 kHz stereo. Both passes take their lengths from the same
 * milliseconds through frameAt, so they cover the same time. Clamping to 16 bits waits for the
 * second pass, so loud sounds that overlap do not wrap while they are added.
 */
#include "video/sound_mix.h"

#include <algorithm>

#include "SDL_mixer.h"

namespace {
constexpr std::int64_t kMsPerSecond = 1000;
constexpr int kLoudest = INT16_MAX;
constexpr int kQuietest = INT16_MIN;
constexpr std::uint16_t kSampleBits = 16;
constexpr unsigned kBitsPerByte = 8;

struct MixerFormat {
    int rate = MIX_DEFAULT_FREQUENCY;
    int channels = kMixChannels;
};

MixerFormat openedMixer() {
    MixerFormat opened;
    Uint16 format = MIX_DEFAULT_FORMAT;
    // Mix_QuerySpec gives 0 when the mixer is not open; the defaults still leave a rate and a
    // channel count to mix at.
    if (Mix_QuerySpec(&opened.rate, &format, &opened.channels) == 0) return MixerFormat{};
    return opened;
}

std::size_t frameAt(std::uint32_t ms, int rate) {
    // Multiplied in 64 bits: 100000 ms at 44100 Hz is 4410000000, past 32 bits, before the
    // division makes it 4410000 frames.
    return static_cast<std::size_t>(static_cast<std::int64_t>(ms) * rate / kMsPerSecond);
}
}  // namespace

std::vector<std::int16_t> mixSounds(const std::vector<SoundNote>& sounds, std::uint32_t lengthMs) {
    const MixerFormat mixer = openedMixer();
    const std::size_t frames = frameAt(lengthMs, mixer.rate);
    const auto channels = static_cast<std::size_t>(mixer.channels);
    std::vector<std::int32_t> sum(frames * channels, 0);
    const std::size_t bytesPerFrame = kSampleBits / kBitsPerByte * channels;
    for (const SoundNote& note : sounds) {
        // A chunk shorter than one frame would make `length` 0, and the remainder below would
        // divide by it.
        if (note.chunk == nullptr || note.chunk->alen < bytesPerFrame) continue;
        const auto* samples = reinterpret_cast<const std::int16_t*>(note.chunk->abuf);
        const std::size_t length = note.chunk->alen / bytesPerFrame;
        const std::size_t from = frameAt(note.startMs, mixer.rate);
        std::size_t to =
            note.stopMs == SoundNote::kPlaysOn ? frames : frameAt(note.stopMs, mixer.rate);
        if (!note.looping) to = std::min(to, from + length);
        // Keeps every write inside `sum`; a note starting at or past the end adds nothing.
        to = std::min(to, frames);
        const int volume = note.chunk->volume;
        for (std::size_t at = from; at < to; ++at) {
            const std::size_t in = (at - from) % length * channels;
            for (std::size_t c = 0; c < channels; ++c)
                sum[at * channels + c] += samples[in + c] * volume / MIX_MAX_VOLUME;
        }
    }
    // To 48 kHz stereo, each output sample between the two mixer samples around it.
    const std::size_t outFrames = frameAt(lengthMs, kMixRate);
    std::vector<std::int16_t> out(outFrames * kMixChannels, 0);
    // With no frames, `frames - 1` below would wrap round.
    if (frames == 0) return out;
    for (std::size_t at = 0; at < outFrames; ++at) {
        // At 44100 Hz, output sample 2 has place 88200: mixer frame 1, and 40200/48000 of the way
        // to frame 2.
        const std::int64_t place = static_cast<std::int64_t>(at) * mixer.rate;
        const std::size_t before = static_cast<std::size_t>(place / kMixRate);
        const std::size_t after = std::min(before + 1, frames - 1);
        const std::int64_t towards = place % kMixRate;
        for (int c = 0; c < kMixChannels; ++c) {
            // A mono mixer's one channel feeds both sides.
            const std::size_t from =
                std::min<std::size_t>(static_cast<std::size_t>(c), channels - 1);
            const std::int64_t a = sum[std::min(before, frames - 1) * channels + from];
            const std::int64_t b = sum[after * channels + from];
            const std::int64_t value = a + (b - a) * towards / kMixRate;
            out[at * kMixChannels + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::clamp<std::int64_t>(value, kQuietest, kLoudest));
        }
    }
    return out;
}
