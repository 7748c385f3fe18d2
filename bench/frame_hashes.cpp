// Proof that a change shows the same pictures and plays the same sounds: plays every
// tutorial and two lives on the virtual platform with a scripted player, and prints
// a hash of every frame's window pixels and of every sound played, by screen. Build
// it before and after a change and compare the outputs.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_game.h"
#include "director/dungeon_master.h"
#include "life_policy.h"
#include "screens/screen_registry.h"
#include "shell/display.h"
#include "shell/game.h"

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
}  // namespace

int main() {
    BenchGame game(7);
    if (!game.booted()) return 1;
    HashingDisplay display;
    useDisplay(&display);
    LifePolicy player(tutorialsThenLife());
    const Uint32 until = 15u * 60u * 1000u;
    while (game.now() < until) {
        player.beforeFrame();
        if (!runFrame()) break;
    }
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
    useDisplay(&game.platform().display);
    return 0;
}
