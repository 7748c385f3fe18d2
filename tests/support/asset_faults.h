#pragma once

#include <string>
#include <vector>

#include "screens/screen_registry.h"

// What the log says, ERROR line by ERROR line, when one asset cannot be loaded:
// the loader's own line first, then the stage of start-up that gave up, then
// the director's last word. One table for the in-process and the real-process tests.

// The start of the loader's line, up to SDL's reason.
std::string loaderError(const AssetFile& file);
// The loader's whole line when the file is not there at all.
std::string missingFileError(const AssetFile& file);
// The line before the last: fonts fail on their own, every screen's file as a minigame's.
std::string startupStageError(const AssetFile& file);
constexpr const char* kDirectorFailedError = "ERROR: DungeonMaster failed to initialise properly!";

// Every line of a log that starts with `prefix`.
std::vector<std::string> linesStartingWith(const std::string& log, const char* prefix);
