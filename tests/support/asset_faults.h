#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_registry.h"

// What the log says, ERROR line by ERROR line, when one asset cannot be loaded:
// the loader's own line first, then the stage of start-up that gave up, then
// the director's last word. One table for the in-process and the real-process tests.
// Between the loader's words and its closing ")!" stands SDL's reason, whose words
// are SDL's own and change between its versions: only the game's part is held exactly.

// The start of the loader's line, up to SDL's reason.
std::string loaderError(const AssetFile& file);
// The loader's line: its own words exactly, then a reason, then ")!".
testing::AssertionResult isLoaderError(const std::string& line, const AssetFile& file);
// The loader's line when the file is not there at all: a reason that names the file.
testing::AssertionResult isMissingFileError(const std::string& line, const AssetFile& file);
// The line before the last: fonts fail on their own, every screen's file as a minigame's.
std::string startupStageError(const AssetFile& file);
constexpr const char* kDirectorFailedError = "ERROR: DungeonMaster failed to initialise properly!";

// Every line of a log that starts with `prefix`.
std::vector<std::string> linesStartingWith(const std::string& log, const char* prefix);
