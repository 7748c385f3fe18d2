/*
 * Works out from an asset's path and kind which log lines its failed load should leave, and checks
 * real log lines against them. The path's folder picks the opening words. Both line checks go
 * through one private matcher, which cuts out the text between those words and the closing mark;
 * the missing-file check then searches that text for the asset's path. A failed check carries a
 * message quoting the line or naming the asset.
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
    // rfind with position 0 is a prefix test. No folder here is a prefix of another, so the order
    // of the table does not matter.
    for (const auto& [folder, message] : byFolder)
        if (path.rfind(folder, 0) == 0) return message;
    // Empty marks a file in none of these folders; loaderReason turns it into a failure.
    return "";
}

namespace {
constexpr const char* kLoaderErrorEnd = ")!";

// SDL's reason in a loader's line, or why the line is not one.
testing::AssertionResult loaderReason(const std::string& line, const AssetFile& file,
                                      std::string& reason) {
    const std::string start = loaderError(file);
    const std::string end = kLoaderErrorEnd;
    if (start.empty()) return testing::AssertionFailure() << file.path << " has no loader line";
    // The size test comes first: it keeps line.size() - end.size() from wrapping round on a short
    // line.
    if (line.size() < start.size() + end.size() || line.compare(0, start.size(), start) != 0 ||
        line.compare(line.size() - end.size(), end.size(), end) != 0)
        return testing::AssertionFailure()
               << "\"" << line << "\" is not \"" << start << "<SDL's reason>" << end << "\"";
    // "ERROR: Could not load game fonts (no file)!" has 43 characters: less 34 for the start and 2
    // for the end, 7 remain, "no file".
    reason = line.substr(start.size(), line.size() - start.size() - end.size());
    if (reason.empty()) return testing::AssertionFailure() << "\"" << line << "\" gives no reason";
    return testing::AssertionSuccess();
}
}  // namespace

testing::AssertionResult isLoaderError(const std::string& line, const AssetFile& file) {
    std::string reason;
    return loaderReason(line, file, reason);
}

testing::AssertionResult isMissingFileError(const std::string& line, const AssetFile& file) {
    std::string reason;
    testing::AssertionResult holds = loaderReason(line, file, reason);
    if (!holds) return holds;
    const std::string path = std::string("assets/") + file.path;
    if (reason.find(path) == std::string::npos)
        return testing::AssertionFailure() << "\"" << line << "\": the reason does not name " << path;
    return testing::AssertionSuccess();
}

std::string startupStageError(const AssetFile& file) {
    return file.kind == AssetKind::Font ? "ERROR: Could not load system fonts!"
                                        : "ERROR: Could not initialise minigames!";
}

std::vector<std::string> linesStartingWith(const std::string& log, const char* prefix) {
    std::vector<std::string> lines;
    std::istringstream text(log);
    // getline drops the newline, and a last line without one still counts.
    for (std::string line; std::getline(text, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}
