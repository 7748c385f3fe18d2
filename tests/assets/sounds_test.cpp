// The game's sound effects load through SDL_mixer, are as long as their
// event allows, are audible and never clip.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "screens/screen_registry.h"

namespace {

const int kRate = 44100;
const int kBytesPerFrame = 4;  // stereo, 16 bit
const int kMaxPeak = 29205;    // -1 dBFS
const int kMinPeak = 3277;     // -20 dBFS: anything quieter is a mistake

struct Bounds {
    double min_s;
    double max_s;
};

// Frequent effects stay short so they never pile up; the closing sounds are
// long because the game waits for them.
Bounds boundsFor(SoundUse use) {
    switch (use) {
        case SoundUse::Blip:
            return {0.01, 0.4};
        case SoundUse::Cue:
            return {0.1, 0.6};
        case SoundUse::Flourish:
            return {0.6, 1.0};
        case SoundUse::Loop:
            return {0.5, 2.0};
        case SoundUse::Closing:
            return {1.0, 2.0};
        default:
            return {0.0, 0.0};
    }
}

struct SoundCase {
    std::string path;
    double min_s;
    double max_s;
};

// Every sound of the manifest, as the working directory (the repository) names it.
std::vector<SoundCase> manifestSounds() {
    std::vector<SoundCase> sounds;
    for (const AssetFile* file : kAssetManifest) {
        if (file->kind != AssetKind::Sound) continue;
        const Bounds bounds = boundsFor(file->use);
        sounds.push_back(
            {std::string(HOLLOW_ASSETS_DIR "/") + file->path, bounds.min_s, bounds.max_s});
    }
    return sounds;
}
const std::vector<SoundCase> kSounds = manifestSounds();

class Sounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
        if (Mix_OpenAudio(kRate, AUDIO_S16LSB, 2, 1024) != 0) return;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        opened_ = freq == kRate && format == AUDIO_S16LSB && channels == 2;
        for (const SoundCase& c : kSounds)
            chunks_[c.path] = Mix_LoadWAV_RW(SDL_RWFromFile(c.path.c_str(), "rb"), 1);
    }
    static void TearDownTestSuite() {
        for (auto& kv : chunks_)
            if (kv.second) Mix_FreeChunk(kv.second);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_TRUE(opened_) << "44.1 kHz S16 stereo audio did not open: " << Mix_GetError();
    }

    // Interleaved stereo samples of a loaded file, or empty if it failed.
    static std::vector<Sint16> Samples(const std::string& path) {
        Mix_Chunk* c = chunks_[path];
        if (!c) return {};
        std::vector<Sint16> s(c->alen / 2);
        std::memcpy(s.data(), c->abuf, s.size() * 2);
        return s;
    }

    static double Rms(const std::vector<Sint16>& s, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(to - from));
    }

    static bool opened_;
    static std::map<std::string, Mix_Chunk*> chunks_;
};

bool Sounds::opened_ = false;
std::map<std::string, Mix_Chunk*> Sounds::chunks_;

TEST_F(Sounds, LoadAudibleUnclippedAndRightLength) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.path);
        Mix_Chunk* chunk = chunks_[c.path];
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        double seconds = double(chunk->alen) / (kRate * kBytesPerFrame);
        EXPECT_GE(seconds, c.min_s) << "lasts " << seconds << " s";
        EXPECT_LE(seconds, c.max_s) << "lasts " << seconds << " s";

        int peak = 0;
        for (Sint16 v : Samples(c.path)) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, kMaxPeak) << "peak " << 20 * std::log10(peak / 32768.0) << " dBFS";
        EXPECT_GE(peak, kMinPeak) << "nearly silent, peak " << peak;
    }
}

// Each event must sound like itself: no file may be a copy of another.
TEST_F(Sounds, AllDiffer) {
    const size_t n = kSounds.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            Mix_Chunk* a = chunks_[kSounds[i].path];
            Mix_Chunk* b = chunks_[kSounds[j].path];
            if (!a || !b) continue;  // reported by the load test
            bool same = a->alen == b->alen && std::memcmp(a->abuf, b->abuf, a->alen) == 0;
            EXPECT_FALSE(same) << kSounds[i].path << " == " << kSounds[j].path;
        }
    }
}

// The static hiss loops forever: it must not fade at either end, and the
// jump from its last sample back to its first must be no bigger than the
// jumps inside it, or every loop would click.
TEST_F(Sounds, StaticLoopsWithoutClick) {
    std::vector<Sint16> s = Samples(std::string(HOLLOW_ASSETS_DIR "/") + asset::kStaticSound.path);
    ASSERT_GT(s.size(), size_t(kRate)) << "static missing or too short";
    const size_t edge = 2 * kRate / 20;  // 50 ms of stereo samples
    double whole = Rms(s, 0, s.size());
    double head = Rms(s, 0, edge);
    double tail = Rms(s, s.size() - edge, s.size());
    ASSERT_GT(whole, 0);
    EXPECT_NEAR(20 * std::log10(head / whole), 0, 3) << "start level differs";
    EXPECT_NEAR(20 * std::log10(tail / whole), 0, 3) << "end level differs";

    for (size_t ch = 0; ch < 2; ++ch) {
        int biggest = 0;
        for (size_t i = ch + 2; i < s.size(); i += 2)
            biggest = std::max(biggest, std::abs(s[i] - s[i - 2]));
        int seam = std::abs(s[ch] - s[s.size() - 2 + ch]);
        EXPECT_LE(seam, biggest) << "channel " << ch;
    }
}

// Contractions climb: each dilation sound is higher than the one before.
// Pitch is estimated from the rate of zero crossings.
TEST_F(Sounds, DilationsRiseInPitch) {
    double previous = 0;
    for (const AssetFile* file :
         {&asset::kDilation1Sound, &asset::kDilation2Sound, &asset::kDilation3Sound}) {
        const std::string path = std::string(HOLLOW_ASSETS_DIR "/") + file->path;
        std::vector<Sint16> s = Samples(path);
        ASSERT_FALSE(s.empty()) << path;
        int crossings = 0;
        for (size_t i = 2; i < s.size(); i += 2)
            if ((s[i] >= 0) != (s[i - 2] >= 0)) ++crossings;
        double per_second = crossings / (double(s.size() / 2) / kRate);
        EXPECT_GT(per_second, previous) << path << " is not higher";
        previous = per_second;
    }
}

}  // namespace
