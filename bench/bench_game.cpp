/*
 * Boots the game for the bench programs. The constructor must go in order: SDL's dummy drivers,
 * the scratch directory as working directory, the virtual platform, then the game. The destructor
 * shuts the game down while its platform still exists.
 */
#include "bench_game.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "shell/game.h"
#include "support/input_events.h"

namespace fs = std::filesystem;

std::string makeScratchGameDir() {
    // A writable array, because mkdtemp puts the chosen name over the X's in place.
    char pattern[] = "/tmp/hollow-orchard-bench-XXXXXX";
    const std::string made = mkdtemp(pattern);
    fs::create_directory_symlink(HOLLOW_ASSETS_DIR, fs::path(made) / "assets");
    return made;
}

BenchGame::BenchGame(unsigned seed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = makeScratchGameDir();
    fs::current_path(dir);
    virtualPlatform = std::make_unique<VirtualPlatform>();
    bootResult = startGame(seed);
}

BenchGame::~BenchGame() {
    if (bootResult == 0) shutdownGame();
    virtualPlatform.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

void BenchGame::pushKey(SDLKey key, bool down) {
    pushKeyEvent(key, down);
}
