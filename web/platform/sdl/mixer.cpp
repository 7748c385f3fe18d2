// SDL_mixer in the browser. The page decodes and plays the sounds (web/platform/sdl/sound.js,
// Web Audio); the channels, what plays on each and the finished callback are kept here
// as SDL_mixer keeps them, so the game hears of a sound's end as it does on the desktop:
// once, on the channel it played on, when it ended or was halted or cut off.
#include <array>
#include <cstdlib>
#include <vector>

#include "SDL_mixer.h"
#include "web_sdl.h"

extern "C" {
// web/platform/sdl/sound.js.
void hollow_sound_open(int frequency, int channels);
// Decoded in the background; `alen` is written once the length is known.
int hollow_sound_decode(const void* bytes, int length, Uint32* alen, int bytesPerFrame);
void hollow_sound_free(int sound);
void hollow_sound_play(int channel, int sound, int loop);
void hollow_sound_stop(int channel);
// What plays on the channel, now and from now on, at GAIN (0 silent to 1 whole).
void hollow_sound_volume(int channel, double gain);
// The page's whole output held where it is (1) or let go on (0).
void hollow_sound_hold(int held);
// The next channel whose sound ended by itself, or -1.
int hollow_sound_next_end();
}

namespace {
constexpr int kAnyChannel = -1;
constexpr int kBitsPerByte = 8;
constexpr Uint16 kFormatBits = 0xFF;  // the low byte of an audio format: bits a sample
constexpr std::size_t kReadSlice = 64 * 1024;

// A chunk and the page's number for its sound.
struct PageChunk {
    Mix_Chunk chunk;
    int sound;
};

// What Mix_OpenAudio was asked for, as Mix_QuerySpec reports it.
struct OpenedMixer {
    bool open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};
OpenedMixer opened;

std::array<PageChunk*, MIX_CHANNELS> playing{};
// Each channel's volume, as SDL_mixer opens them: whole.
std::array<int, MIX_CHANNELS> volumes = [] {
    std::array<int, MIX_CHANNELS> whole{};
    whole.fill(MIX_MAX_VOLUME);
    return whole;
}();
void (*channelFinished)(int channel) = nullptr;

bool isChannel(int channel) {
    return channel >= 0 && channel < MIX_CHANNELS;
}

PageChunk* pageChunkOf(Mix_Chunk* chunk) {
    return reinterpret_cast<PageChunk*>(chunk);
}

// As SDL_mixer ends a channel's sound: the channel free, then the callback told.
void finish(int channel) {
    playing[channel] = nullptr;
    if (channelFinished != nullptr) channelFinished(channel);
}

void halt(int channel) {
    if (playing[channel] == nullptr) return;
    hollow_sound_stop(channel);
    finish(channel);
}

std::vector<Uint8> readAll(SDL_RWops* stream) {
    std::vector<Uint8> bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kReadSlice);
        // A count of int in SDL 1.2's streams (-1 for an error), of size_t in Emscripten's.
        const auto read = SDL_RWread(stream, bytes.data() + had, 1, static_cast<int>(kReadSlice));
        if (read <= 0) {
            bytes.resize(had);
            return bytes;
        }
        bytes.resize(had + static_cast<std::size_t>(read));
    }
}
}  // namespace

namespace web_sdl {

void deliverSoundEnds() {
    for (int channel = hollow_sound_next_end(); channel >= 0; channel = hollow_sound_next_end())
        if (isChannel(channel) && playing[channel] != nullptr) finish(channel);
}

int pageSoundOf(const Mix_Chunk* chunk) {
    return chunk != nullptr ? reinterpret_cast<const PageChunk*>(chunk)->sound : 0;
}

void silenceSounds() {
    for (int channel = 0; channel < MIX_CHANNELS; ++channel) {
        if (playing[channel] == nullptr) continue;
        hollow_sound_stop(channel);
        playing[channel] = nullptr;
    }
}

}  // namespace web_sdl

extern "C" {

// MIX_CHANNELS channels, as SDL_mixer opens; the page's sounds are decoded at the
// mixer's rate, so their lengths are the desktop's.
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    static_cast<void>(chunkSize);
    opened = OpenedMixer{true, frequency, format, channels};
    hollow_sound_open(frequency, channels);
    return 0;
}

void Mix_CloseAudio(void) {
    for (int channel = 0; channel < MIX_CHANNELS; ++channel) halt(channel);
    opened.open = false;
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    if (!opened.open) {
        web_sdl::setError("Audio device hasn't been opened");
        return 0;
    }
    if (frequency != nullptr) *frequency = opened.frequency;
    if (format != nullptr) *format = opened.format;
    if (channels != nullptr) *channels = opened.channels;
    return 1;
}

// The chunk comes back at once; its length (`alen`, at the mixer's format) is filled in
// when the page has decoded it, and it plays from then on.
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* source, int freeSource) {
    if (source == nullptr) {
        web_sdl::setError("Mix_LoadWAV_RW with NULL source");
        return nullptr;
    }
    if (!opened.open) {
        web_sdl::setError("Audio device hasn't been opened");
        if (freeSource != 0) SDL_RWclose(source);
        return nullptr;
    }
    const std::vector<Uint8> bytes = readAll(source);
    if (freeSource != 0) SDL_RWclose(source);
    auto* made = static_cast<PageChunk*>(std::calloc(1, sizeof(PageChunk)));
    if (made == nullptr) {
        web_sdl::setError("Out of memory");
        return nullptr;
    }
    made->chunk.volume = MIX_MAX_VOLUME;
    const int bytesPerFrame = (opened.format & kFormatBits) / kBitsPerByte * opened.channels;
    made->sound = hollow_sound_decode(bytes.data(), static_cast<int>(bytes.size()),
                                      &made->chunk.alen, bytesPerFrame);
    return &made->chunk;
}

// As SDL_mixer: a channel still playing the chunk goes quiet, without its callback.
void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (chunk == nullptr) return;
    PageChunk* freed = pageChunkOf(chunk);
    for (int channel = 0; channel < MIX_CHANNELS; ++channel) {
        if (playing[channel] != freed) continue;
        hollow_sound_stop(channel);
        playing[channel] = nullptr;
    }
    hollow_sound_free(freed->sound);
    std::free(freed);
}

// Looped for ever whatever number of loops is asked; no time limit.
int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    static_cast<void>(ticks);
    web_sdl::deliverSoundEnds();
    if (chunk == nullptr) {
        web_sdl::setError("Tried to play a NULL chunk");
        return -1;
    }
    if (channel == kAnyChannel) {
        for (int free = 0; free < MIX_CHANNELS && channel == kAnyChannel; ++free)
            if (playing[free] == nullptr) channel = free;
        if (channel == kAnyChannel) {
            web_sdl::setError("No free channels available");
            return -1;
        }
    } else if (!isChannel(channel)) {
        web_sdl::setError("Invalid channel");
        return -1;
    } else if (playing[channel] != nullptr) {
        finish(channel);  // what played there is cut off, and says so
    }
    playing[channel] = pageChunkOf(chunk);
    hollow_sound_play(channel, pageChunkOf(chunk)->sound, loops != 0 ? 1 : 0);
    return channel;
}

int Mix_HaltChannel(int channel) {
    web_sdl::deliverSoundEnds();
    if (channel == kAnyChannel) {
        for (int each = 0; each < MIX_CHANNELS; ++each) halt(each);
    } else if (isChannel(channel)) {
        halt(channel);
    }
    return 0;
}

int Mix_Playing(int channel) {
    web_sdl::deliverSoundEnds();
    if (channel != kAnyChannel) return isChannel(channel) && playing[channel] != nullptr ? 1 : 0;
    int count = 0;
    for (const PageChunk* chunk : playing) count += chunk != nullptr ? 1 : 0;
    return count;
}

// As SDL_mixer: a channel's volume, clamped to the whole, and what it was; -1 sets every
// channel and gives their average; a volume below 0 only asks. A quiet channel plays on
// and ends when it would: the page only turns its gain down.
int Mix_Volume(int channel, int volume) {
    if (channel == kAnyChannel) {
        int sum = 0;
        for (int each = 0; each < MIX_CHANNELS; ++each) sum += Mix_Volume(each, volume);
        return sum / MIX_CHANNELS;
    }
    if (!isChannel(channel)) return 0;
    const int was = volumes[channel];
    if (volume >= 0) {
        volumes[channel] = volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume;
        hollow_sound_volume(channel, static_cast<double>(volumes[channel]) / MIX_MAX_VOLUME);
    }
    return was;
}

void Mix_ChannelFinished(void (*callback)(int channel)) {
    channelFinished = callback;
}

// The game pauses every channel at once (-1), while it stands still: the page holds its
// whole output, which keeps every sound where it was and ends none meanwhile.
void Mix_Pause(int channel) {
    if (channel == kAnyChannel) hollow_sound_hold(1);
}

void Mix_Resume(int channel) {
    if (channel == kAnyChannel) hollow_sound_hold(0);
}

}  // extern "C"
