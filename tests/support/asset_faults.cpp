/*
 * Builds the error lines a test expects in the log for a given asset, and picks the matching lines
 * out of a real log. The loader's line is chosen by the asset's folder, the start-up line by its
 * kind.
 */
#include "support/asset_faults.h"

#include <sstream>
#include <utility>

std::string loaderError(const AssetFile& file) {
    // Log texts are the game's own, spacing and all.
    const std::pair<const char*, const char*> byFolder[] = {
        {"fonts/", "ERROR: Could not load game fonts ("},
        {"images/time/", "ERROR: Could not load TIME image ("},
        {"sounds/time/", "ERROR: Could not load TIME sound effect ("},
        {"sounds/born/", "ERROR: Could not load BORN sound effects ("},
        {"sounds/fuck/", "ERROR: Could not load FUCK sound effects ("},
        {"sounds/fuzz/", "ERROR: Could not load FUZZ sound effect ("},
        {"sounds/kids/", "ERROR: Could not load KIDS sound effects ("},
        {"sounds/play/", "ERROR: Could not load PLAY sound effects ("},
        {"sounds/pray/", "ERROR: Could not load PRAY sound effects("},
        {"sounds/shop/", "ERROR: Could not load SHOP sound effects ("},
        {"sounds/work/", "ERROR: Could not load WORK sounds ("},
    };
    const std::string path = file.path;
    // A search from position 0 matches only at the start of the path, so a folder name further
    // along does not count.
    for (const auto& [folder, message] : byFolder)
        if (path.rfind(folder, 0) == 0) return message;
    // An asset in no listed folder gets an empty start, and missingFileError then begins at SDL's
    // reason.
    return "";
}

std::string missingFileError(const AssetFile& file) {
    // For sounds/work/a.wav this gives "ERROR: Could not load WORK sounds (Couldn't open
    // assets/sounds/work/a.wav)!".
    return loaderError(file) + "Couldn't open assets/" + file.path + ")!";
}

std::string startupStageError(const AssetFile& file) {
    return file.kind == AssetKind::Font ? "ERROR: Could not load system fonts!"
                                        : "ERROR: Could not initialise minigames!";
}

std::vector<std::string> linesStartingWith(const std::string& log, const char* prefix) {
    std::vector<std::string> lines;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}
