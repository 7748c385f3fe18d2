/*
 * Boots the game in a temporary directory under SDL's dummy drivers and a virtual platform, then
 * drives it one frame or one loop at a time. The constructor builds the directory, moves the
 * process into it and starts the game; the destructor shuts the game down, moves back and deletes
 * it. The boot result and the `ended` flag are shared by the calls that run frames: after a failed
 * boot, or once a frame has reported the end, they run nothing more.
 */
#include "support/game_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/game.h"
#include "support/input_events.h"

namespace fs = std::filesystem;

namespace {
void mirrorAssets(const fs::path& target, const GameHarness::Options& options) {
    const fs::path source = HOLLOW_ASSETS_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), source);
        bool hidden = false;
        for (const std::string& missing : options.missingAssets)
            if (relative == fs::path(missing)) hidden = true;
        // Replaced files must not be linked: writing the new bytes through a link would overwrite
        // the shipped asset itself.
        if (hidden || options.replacedAssets.count(relative.string()) != 0) continue;
        fs::create_directories((target / relative).parent_path());
        // The link stores this path as it stands, so HOLLOW_ASSETS_DIR has to be absolute to
        // resolve from the new directory.
        fs::create_symlink(entry.path(), target / relative);
    }
    // A replacement need not match a shipped file; a new path simply adds one.
    for (const auto& [relative, bytes] : options.replacedAssets) {
        fs::create_directories((target / relative).parent_path());
        std::ofstream(target / relative, std::ios::binary) << bytes;
    }
}

bool sdlQuitRegistered = false;
}  // namespace

std::string makeGameDir(const GameHarness::Options& options) {
    char pattern[] = "/tmp/hollow-orchard-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    const std::string dir = mkdtemp(pattern);
    mirrorAssets(fs::path(dir) / "assets", options);
    return dir;
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!sdlQuitRegistered) {
        std::atexit(SDL_Quit);
        sdlQuitRegistered = true;
    }
    dir = makeGameDir(options);
    // Read before the move, so that the destructor can return there.
    previousDir = fs::current_path().string();
    fs::current_path(dir);
    platform = std::make_unique<VirtualPlatform>();
    if (options.beforeBoot) options.beforeBoot(*platform);
    booted = startGame(options.seed);
}

GameHarness::~GameHarness() {
    // The game shuts down while its platform still exists. When the test has already called
    // quit(), this one is skipped inside by `shutDown`.
    if (booted == 0) quit();
    platform.reset();
    fs::current_path(previousDir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

void GameHarness::pushKey(SDLKey key, bool down) {
    pushKeyEvent(key, down);
}

void GameHarness::pushJoystickButton(Uint8 button, bool down) {
    pushJoystickButtonEvent(button, down);
}

namespace {
// Hears the frame that ended the game, as frame() does.
class GameEnd : public LoopListener {
  public:
    explicit GameEnd(bool& ended) : gameEnded(ended) {}
    bool frameRan(std::uint32_t, bool ran) override {
        if (!ran) gameEnded = true;
        // Only records the end; it never asks the loop to stop.
        return true;
    }

  private:
    bool& gameEnded;
};
}  // namespace

void GameHarness::runLoop(std::vector<LoopListener*> listeners) {
    if (booted != 0 || ended) return;
    GameEnd end(ended);
    // The list is a copy, so the caller's stays as it was. `end` lives on this stack frame, which
    // outlasts the loop.
    listeners.push_back(&end);
    ::runLoop(listeners);
}

bool GameHarness::frame() {
    if (booted != 0 || ended) return false;
    if (!runFrame()) ended = true;
    return !ended;
}

int GameHarness::frames(int count) {
    // The frame that ends the game is not counted, since frame() returns false for it.
    int run = 0;
    while (run < count && frame()) ++run;
    return run;
}

void GameHarness::runFor(Uint32 ms) {
    const Uint32 until = now() + ms;
    // The signed difference survives the clock wrapping. From 0xFFFFFFF0 with 0x20 ms to run,
    // `until` is 0x10 and the difference is -32, so frames go on. It holds for spans below 2^31
    // ms.
    while (static_cast<Sint32>(now() - until) < 0 && frame()) {
    }
}

bool GameHarness::runUntil(const std::function<bool()>& done, Uint32 limitMs) {
    const Uint32 until = now() + limitMs;
    while (!done()) {
        // Asked once more, because the frame that ended the game may also have met the condition.
        if (static_cast<Sint32>(now() - until) >= 0 || !frame()) return done();
    }
    return true;
}

void GameHarness::tap() {
    press();
    frame();
    release();
    frame();
}

void GameHarness::enter(Minigame* screen, DungeonMaster::GameState state) {
    DungeonMaster& dm = director();
    dm.state = state;
    dm.switchTo(screen);
    dm.refreshHud();
}

int GameHarness::quit() {
    if (booted != 0 || shutDown) return -1;
    shutDown = true;
    ended = true;
    return shutdownGame();
}

int GameHarness::timesPlayed(const Mix_Chunk* chunk) const {
    int count = 0;
    for (const VirtualAudio::Played& each : platform->audio.history())
        if (each.chunk == chunk) ++count;
    return count;
}

std::string GameHarness::logText() const {
    std::ifstream file(fs::path(dir) / kLogFileName);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Uint32 GameHarness::pixel(int x, int y) const {
    return surfacePixel(getDirector()->screen, x, y);
}

Uint32 surfacePixel(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // The pitch is in bytes and may include padding, so the row is found on a byte pointer before
    // the cast to the pixel's size.
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
        case 4:
            value = reinterpret_cast<const Uint32*>(row)[x];
            break;
        case 2:
            value = reinterpret_cast<const Uint16*>(row)[x];
            break;
        default:
            value = row[x * surface->format->BytesPerPixel];
            break;
    }
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456, whatever the surface's own channel order.
    return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
}
