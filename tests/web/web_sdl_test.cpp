// The browser's SDL_mixer channels and SDL event queue (web/platform/sdl/mixer.cpp, events.cpp),
// built here against the desktop's SDL headers with a page of the test's own in place of
// web/platform/sdl/sound.js and keys.js: the page only plays and reports, so what the game hears
// of a sound's end, and which keys it gets, is decided in those files.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "web_sdl.h"

namespace {
struct FakePage {
    std::deque<int> keys;  // DOM key codes, negative for a release
    std::deque<int> ends;  // channels whose sound the page says ended
    std::vector<int> stopped;
    std::vector<double> gains = std::vector<double>(MIX_CHANNELS, 1.0);
    std::vector<int> holds;  // what the mixer asked of the page's output: 1 held, 0 let go
    int sounds = 0;
};
FakePage page;
std::vector<int> finished;
void heardFinished(int channel) {
    finished.push_back(channel);
}
}  // namespace

namespace web_sdl {
void setError(const std::string&) {}
}  // namespace web_sdl

extern "C" {
int hollow_next_key() {
    if (page.keys.empty()) return 0;
    const int key = page.keys.front();
    page.keys.pop_front();
    return key;
}
void hollow_sound_open(int, int) {}
int hollow_sound_decode(const void*, int, Uint32*, int) {
    return ++page.sounds;
}
void hollow_sound_free(int) {}
void hollow_sound_play(int, int, int) {}
void hollow_sound_stop(int channel) {
    page.stopped.push_back(channel);
}
void hollow_sound_volume(int channel, double gain) {
    page.gains.at(static_cast<std::size_t>(channel)) = gain;
}
void hollow_sound_hold(int held) {
    page.holds.push_back(held);
}
int hollow_sound_next_end() {
    if (page.ends.empty()) return -1;
    const int channel = page.ends.front();
    page.ends.pop_front();
    return channel;
}
}

namespace {
// A stream of no bytes: the page decodes, so the chunk's bytes do not matter here.
int readNothing(SDL_RWops*, void*, int, int) {
    return 0;
}

class WebMixer : public ::testing::Test {
  protected:
    void SetUp() override {
        constexpr int kFrequency = 44100, kChannels = 2, kChunkSize = 1024;
        ASSERT_EQ(Mix_OpenAudio(kFrequency, AUDIO_S16LSB, kChannels, kChunkSize), 0);
        Mix_ChannelFinished(heardFinished);
        a = load();
        b = load();
    }
    static Mix_Chunk* load() {
        SDL_RWops stream{};
        stream.read = readNothing;
        return Mix_LoadWAV_RW(&stream, 0);
    }
    Mix_Chunk* a = nullptr;
    Mix_Chunk* b = nullptr;
};

// What the game hears, step by step, as SDL_mixer tells it.
struct Step {
    enum What { Play, Halt, PageEnds, Poll, Free } what;  // channel 1 plays b, the others a
    int channel;
    int returns;  // Play: the channel given
};
struct ChannelCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> finished;
    std::vector<int> playing;  // Mix_Playing of channels 0 to 3 at the end
};

TEST_F(WebMixer, TellsOfEveryEndOnceAsSdlMixerDoes) {
    const ChannelCase cases[] = {
        {"a sound that ends by itself is told at the next look, once",
         {{Step::Play, -1, 0}, {Step::PageEnds, 0, 0}, {Step::Poll, 0, 0}, {Step::Poll, 0, 0}},
         {0},
         {0, 0, 0, 0}},
        {"an end the page reports for a channel already quiet is not told",
         {{Step::Play, 1, 1}, {Step::Halt, 1, 0}, {Step::PageEnds, 1, 0}, {Step::Poll, 0, 0}},
         {1},
         {0, 0, 0, 0}},
        {"halting a quiet channel tells nothing",
         {{Step::Halt, 2, 0}, {Step::Halt, -1, 0}},
         {},
         {0, 0, 0, 0}},
        {"a sound cut off by the next on its channel is told",
         {{Step::Play, 3, 3}, {Step::Play, 3, 3}},
         {3},
         {0, 0, 0, 1}},
        {"an end reported before the next play on that channel is told before it, not as a cut",
         {{Step::Play, 3, 3}, {Step::PageEnds, 3, 0}, {Step::Play, 3, 3}},
         {3},
         {0, 0, 0, 1}},
        {"the first free channel is taken",
         {{Step::Play, -1, 0}, {Step::Play, -1, 1}, {Step::Halt, 0, 0}, {Step::Play, -1, 0}},
         {0},
         {1, 1, 0, 0}},
        {"halting every channel tells each that played",
         {{Step::Play, 0, 0}, {Step::Play, 2, 2}, {Step::Halt, -1, 0}},
         {0, 2},
         {0, 0, 0, 0}},
        {"a freed chunk's channel goes quiet untold; another chunk's plays on",
         {{Step::Play, 0, 0}, {Step::Play, 1, 1}, {Step::Free, 0, 0}},
         {},
         {0, 1, 0, 0}},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mix_HaltChannel(-1);
        finished.clear();
        for (const Step& step : c.steps) {
            switch (step.what) {
                case Step::Play: {
                    Mix_Chunk* chunk = step.channel == 1 ? b : a;  // Free frees a
                    EXPECT_EQ(Mix_PlayChannelTimed(step.channel, chunk, 0, -1), step.returns);
                    break;
                }
                case Step::Halt:
                    Mix_HaltChannel(step.channel);
                    break;
                case Step::PageEnds:
                    page.ends.push_back(step.channel);
                    break;
                case Step::Poll: {
                    SDL_Event event;
                    SDL_PollEvent(&event);
                    break;
                }
                case Step::Free:
                    Mix_FreeChunk(a);
                    a = load();
                    break;
            }
        }
        EXPECT_EQ(finished, c.finished);
        for (int channel = 0; channel < static_cast<int>(c.playing.size()); ++channel)
            EXPECT_EQ(Mix_Playing(channel), c.playing[channel]) << "channel " << channel;
    }
}

TEST_F(WebMixer, NoChannelLeftGivesMinusOne) {
    for (int channel = 0; channel < MIX_CHANNELS; ++channel)
        ASSERT_EQ(Mix_PlayChannelTimed(-1, a, 0, -1), channel);
    EXPECT_EQ(Mix_PlayChannelTimed(-1, a, 0, -1), -1);
    EXPECT_EQ(Mix_Playing(-1), MIX_CHANNELS);
}

// SDL_Quit silences every sound without a word; closing the mixer halts them, told.
TEST_F(WebMixer, QuitSilencesAndClosingHalts) {
    Mix_PlayChannelTimed(0, a, 0, -1);
    web_sdl::silenceSounds();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(finished.empty());
    Mix_PlayChannelTimed(1, a, 0, -1);
    Mix_CloseAudio();
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_EQ(page.stopped, (std::vector<int>{0, 1}));
}

SDLKey polledKey(int domCode, Uint8* type) {
    page.keys.push_back(domCode);
    SDL_Event event{};
    EXPECT_EQ(SDL_PollEvent(&event), 1);
    *type = event.type;
    return event.key.keysym.sym;
}

// The DOM's key codes as SDL names the keys; codes that are also an SDL letter's stay
// unknown, or F9 and F11 would press the button.
TEST(WebEvents, PageKeysAreSdlKeys) {
    // The DOM's codes of keys that are not letters or digits.
    constexpr int kDomEscape = 27, kDomEnter = 13, kDomSpace = 32, kDomLeft = 37;
    constexpr int kDomF1 = 112, kDomF9 = 120, kDomF11 = 122;
    constexpr int kDomMinus = 189, kDomEquals = 187, kDomPadMinus = 109, kDomPadPlus = 107;
    const struct {
        int domCode;
        SDLKey key;
    } cases[] = {
        {'X', SDLK_x},
        {'Z', SDLK_z},
        {'A', SDLK_a},
        {'0', SDLK_0},
        {kDomEscape, SDLK_ESCAPE},
        {kDomEnter, SDLK_RETURN},
        {kDomSpace, SDLK_SPACE},
        {kDomF9, SDLK_UNKNOWN},   // 'x'
        {kDomF11, SDLK_UNKNOWN},  // 'z'
        {kDomF1, SDLK_UNKNOWN},   // 'p'
        {kDomLeft, SDLK_UNKNOWN},
        {'M', SDLK_m},  // the sound keys
        {kDomMinus, SDLK_MINUS},
        {kDomEquals, SDLK_EQUALS},
        {kDomPadMinus, SDLK_KP_MINUS},  // 'm'
        {kDomPadPlus, SDLK_KP_PLUS},    // 'k'
    };
    for (const auto& c : cases) {
        Uint8 type = 0;
        EXPECT_EQ(polledKey(c.domCode, &type), c.key) << "DOM code " << c.domCode;
        EXPECT_EQ(type, SDL_KEYDOWN);
        EXPECT_EQ(polledKey(-c.domCode, &type), c.key) << "DOM code " << c.domCode << " let go";
        EXPECT_EQ(type, SDL_KEYUP);
    }
}

// The mixer's volume as SDL_mixer keeps it, a channel's gain on the page following it; a
// channel at 0 still plays, and its sound's end is told as any other's.
TEST_F(WebMixer, VolumeTurnsThePagesGainAndAQuietSoundStillEnds) {
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME) << "every channel opens whole";
    EXPECT_EQ(Mix_Volume(2, MIX_MAX_VOLUME / 4), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME / 4) << "below 0 only asks";
    EXPECT_DOUBLE_EQ(page.gains[2], 0.25);
    EXPECT_EQ(Mix_Volume(3, 4 * MIX_MAX_VOLUME), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(3, -1), MIX_MAX_VOLUME) << "held to the whole";
    EXPECT_EQ(Mix_Volume(MIX_CHANNELS, 0), 0) << "no such channel";
    Mix_Volume(-1, 0);
    for (int channel = 0; channel < MIX_CHANNELS; ++channel)
        EXPECT_EQ(page.gains[channel], 0.0) << "channel " << channel;
    finished.clear();
    ASSERT_EQ(Mix_PlayChannelTimed(1, a, 0, -1), 1);
    EXPECT_EQ(Mix_Playing(1), 1) << "a muted sound plays on";
    page.ends.push_back(1);
    EXPECT_EQ(Mix_Playing(1), 0);
    EXPECT_EQ(finished, std::vector<int>{1});
    Mix_Volume(-1, MIX_MAX_VOLUME);
}

// A key the page heard before an event is pushed comes before it; a full queue drops more.
TEST(WebEvents, KeysAndPushedEventsInOrderUpToTheQueuesSize) {
    constexpr int kSdlQueueSize = 128;
    page.keys.push_back('X');
    SDL_Event pushed{};
    pushed.type = SDL_QUIT;
    EXPECT_EQ(SDL_PushEvent(&pushed), 0);
    for (int i = 2; i < kSdlQueueSize; ++i) page.keys.push_back('Z');
    SDL_Event event{};
    ASSERT_EQ(SDL_PushEvent(&pushed), -1);  // the page's 126 Zs have filled the queue
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.key.keysym.sym, SDLK_x);
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_QUIT);
    int left = 0;
    while (SDL_PollEvent(&event) == 1) ++left;
    EXPECT_EQ(left, kSdlQueueSize - 2);
}
// The page left or hidden and back, as keys.js codes them among the keys: SDL 1.2's
// active events, in the order the page heard them.
TEST(WebEvents, ThePageLeftAndBackAreActiveEvents) {
    constexpr int kPresenceBase = 0x10000;  // keys.js's
    const struct {
        int code;
        Uint8 state, gain;
    } cases[] = {
        {-(kPresenceBase + SDL_APPINPUTFOCUS), SDL_APPINPUTFOCUS, 0},
        {kPresenceBase + SDL_APPINPUTFOCUS, SDL_APPINPUTFOCUS, 1},
        {-(kPresenceBase + SDL_APPACTIVE), SDL_APPACTIVE, 0},
        {kPresenceBase + SDL_APPACTIVE, SDL_APPACTIVE, 1},
    };
    for (const auto& c : cases) page.keys.push_back(c.code);
    page.keys.push_back('X');
    SDL_Event event{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(SDL_PollEvent(&event), 1);
        EXPECT_EQ(event.type, SDL_ACTIVEEVENT);
        EXPECT_EQ(event.active.state, c.state);
        EXPECT_EQ(event.active.gain, c.gain);
    }
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.key.keysym.sym, SDLK_x);
}

// Pausing every channel holds the page's whole output, resuming lets it go; one channel
// alone, which the game never asks, leaves it.
TEST_F(WebMixer, PausingEveryChannelHoldsThePagesOutput) {
    page.holds.clear();
    Mix_Pause(-1);
    Mix_Resume(-1);
    Mix_Pause(0);
    Mix_Resume(0);
    EXPECT_EQ(page.holds, (std::vector<int>{1, 0}));
}
}  // namespace
