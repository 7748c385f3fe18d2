#pragma once

#include <string>

// Where the player's settings are kept between runs: the desktop's small file under
// $XDG_CONFIG_HOME (shell/settings_file.cpp), the page's storage
// (web/platform/game/page_settings.cpp). What is kept is outside input: its reader
// refuses what it does not understand.

// The kept text: true with it (empty when nothing is kept yet), false with `problem` one
// line's worth saying why it could not be read, naming where it was looked for.
bool readKeptSettings(std::string* text, std::string* problem);
// Keeps `text` in place of what was kept; false with `problem` when it could not.
bool keepSettings(const std::string& text, std::string* problem);
// Where the settings are kept, for the lines that name it.
std::string keptSettingsPlace();

// The sound settings now in force, shown where the player looks for them: the page's
// control beside the picture; the desktop has none (its keys are said in --help).
void showSoundSettings(int volumeStep, bool muted);
