// Proof that a change shows the same pictures and plays the same sounds: plays every
// tutorial and two lives on the virtual platform with a scripted player, and prints
// a hash of every frame's window pixels and of every sound played, by screen. Build
// it before and after a change and compare the outputs. Every sound of the asset
// manifest must be heard in the run: one that never is (loaded but not wired, or
// wired where no player goes) is named on standard error and fails the tool.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_game.h"
#include "director/dungeon_master.h"
#include "life_policy.h"
#include "screens/screen_registry.h"
#include "shell/assets.h"
#include "shell/display.h"
#include "shell/game.h"
#include "shell/platform.h"

namespace {
struct Fnv {
    Uint64 value = 1469598103934665603ull;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

// A minigame by its own name label, an interlude by its registry name.
const char* screenName(Minigame* screen) {
    if (screen->name != nullptr) return screen->name;
    const ScreenEntry* entry = screenEntry(screen);
    return entry != nullptr ? entry->name : "?";
}

// Every tutorial in the clock's order, then LIFE.
std::vector<int> tutorialsThenLife() {
    std::vector<int> plan;
    for (int position = 0; position < kClockPositions; ++position)
        if (screenAtClockPosition(position) != nullptr) plan.push_back(position);
    plan.push_back(kLifePosition);
    return plan;
}

// Hashes each presented frame's window pixels (the window's format is SDL's, not ours).
class HashingDisplay : public Display {
  public:
    void present(SDL_Surface* screen) override {
        Uint64& hash = byScreen[screenName(getDirector()->current)];
        SDL_LockSurface(screen);
        for (int y = 0; y < screen->h; ++y) {
            const Uint64* row = reinterpret_cast<const Uint64*>(
                static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < screen->w / 2; ++x)
                hash = (hash ^ row[x]) * 0x100000001b3ull + (hash >> 29);
        }
        SDL_UnlockSurface(screen);
        all = (all ^ hash) * 0x100000001b3ull;
        ++frames;
    }
    std::map<std::string, Uint64> byScreen;
    Uint64 all = 0;
    unsigned long frames = 0;
};

// Sounds this run cannot hear: Kids loads its missiles' sound and never plays it; both
// halves of Fuck ending together is too rare for the scripted player (fuck_test plays it).
constexpr const AssetFile* kNotInThisRun[] = {&asset::kMissileMoveSound,
                                              &asset::kDoubleOrgasmSound};

// The manifest's sounds none of `played` is, each decoded afresh and compared sample for
// sample (every sound of the game is different).
std::vector<const char*> soundsNeverPlayed(const std::vector<VirtualAudio::Played>& played) {
    std::set<const Mix_Chunk*> heard;
    for (const VirtualAudio::Played& each : played) heard.insert(each.chunk);
    std::vector<const char*> never;
    for (const AssetFile* file : kAssetManifest) {
        if (file->kind != AssetKind::Sound) continue;
        if (std::find(std::begin(kNotInThisRun), std::end(kNotInThisRun), file) !=
            std::end(kNotInThisRun))
            continue;
        Mix_Chunk* sound = loadSound(file->path);
        bool found = false;
        for (const Mix_Chunk* chunk : heard)
            found = found || (sound != nullptr && chunk->alen == sound->alen &&
                              std::memcmp(chunk->abuf, sound->abuf, sound->alen) == 0);
        if (!found) never.push_back(file->path);
        Mix_FreeChunk(sound);
    }
    return never;
}
// The scripted player's turns of the loop, for the run's length of virtual time.
class ScriptedRun : public LoopListener {
  public:
    ScriptedRun(BenchGame& booted, LifePolicy& scripted, Uint32 lengthMs)
        : game(booted), player(scripted), until(lengthMs) {}
    bool beforeFrame(std::uint32_t) override {
        if (game.now() >= until) return false;
        player.beforeFrame();
        return true;
    }

  private:
    BenchGame& game;
    LifePolicy& player;
    Uint32 until;
};
}  // namespace

int main() {
    BenchGame game(7);
    if (!game.booted()) return 1;
    HashingDisplay display;
    Platform hashed = game.platform().seams();
    hashed.display = &display;
    usePlatform(hashed);
    LifePolicy player(tutorialsThenLife());
    ScriptedRun run(game, player, 15u * 60u * 1000u);
    runLoop({&run});
    Fnv sounds;
    for (const VirtualAudio::Played& played : game.platform().audio.history()) {
        sounds.add(&played.at, sizeof played.at);
        sounds.add(&played.channel, sizeof played.channel);
        sounds.add(&played.chunk->alen, sizeof played.chunk->alen);
        sounds.add(&played.loops, sizeof played.loops);
    }
    for (const auto& [name, hash] : display.byScreen)
        std::printf("%-5s %016llx\n", name.c_str(), static_cast<unsigned long long>(hash));
    std::printf("frames %lu, lives %lu, sounds %zu, score %.2f, rand %d\n", display.frames,
                player.livesStarted(), game.platform().audio.history().size(),
                static_cast<double>(getDirector()->score), std::rand());
    std::printf("all    %016llx\nsounds %016llx\n", static_cast<unsigned long long>(display.all),
                static_cast<unsigned long long>(sounds.value));
    usePlatform(game.platform().seams());
    const std::vector<const char*> never = soundsNeverPlayed(game.platform().audio.history());
    for (const char* path : never) std::fprintf(stderr, "frame_hashes: %s is never played\n", path);
    return never.empty() ? 0 : 1;
}
