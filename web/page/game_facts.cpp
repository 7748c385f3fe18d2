// Writes what the page's scripts and the web tests know of the game, from the game's own
// definitions, so that no number of the game's is typed again in JavaScript:
//
//   game_facts SITE_FILE TEST_FILE
//
// SITE_FILE is game_facts.js, a script of the site (hollowFacts: the program's name, the
// window's size, the keys, a demo file's limit, a video's scale by default, the pack's
// first line); TEST_FILE is the web tests' JSON (the same, and what only tests pin: the
// clock's marker corners).
// Built with the web build's compiler and run by its node at build time (web_targets.cmake).
#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "dom_keys.h"
#include "screens/screen_registry.h"
#include "shell/button_state.h"
#include "shell/launch_options.h"
#include "shell/playfield.h"
#include "support/clock_markers.h"
#include "video/life_video.h"

namespace {
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

std::string list(const std::vector<long long>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    return out + "]";
}

// The page's codes of the keys that mean `meaning`, the table's first first.
std::vector<long long> keysMeaning(InputMeaning meaning) {
    std::vector<long long> codes;
    for (const KeyMeaning& each : kKeyMeanings)
        if (each.meaning == meaning && dom_keys::codeOf(each.key) != 0)
            codes.push_back(dom_keys::codeOf(each.key));
    return codes;
}

std::vector<long long> padButtonsMeaning(PadLayout layout, InputMeaning meaning) {
    std::vector<long long> buttons;
    for (const PadMeaning& each : kPadMeanings)
        if (each.layout == layout && each.meaning == meaning) buttons.push_back(each.button);
    return buttons;
}

// The page's facts, as the members of one JSON object.
std::string pageFacts() {
    const std::vector<long long> buttonKeys = keysMeaning(InputMeaning::Button);
    const std::vector<long long> quitKeys = keysMeaning(InputMeaning::Quit);
    if (buttonKeys.empty() || quitKeys.empty()) return "";
    return "  \"programName\": " + quoted(kProgramName) + ",\n" +
           "  \"windowWidth\": " + std::to_string(kWindowWidth) + ",\n" +
           "  \"windowHeight\": " + std::to_string(kWindowHeight) + ",\n" +
           "  \"buttonKeys\": " + list(buttonKeys) + ",\n" + "  \"quitKeys\": " + list(quitKeys) +
           ",\n" +
           "  \"padButtons\": " + list(padButtonsMeaning(PadLayout::Raw, InputMeaning::Button)) +
           ",\n" +
           "  \"padQuitButtons\": " + list(padButtonsMeaning(PadLayout::Raw, InputMeaning::Quit)) +
           ",\n" + "  \"standardPadButtons\": " +
           list(padButtonsMeaning(PadLayout::Standard, InputMeaning::Button)) + ",\n" +
           "  \"standardPadQuitButtons\": " +
           list(padButtonsMeaning(PadLayout::Standard, InputMeaning::Quit)) + ",\n" +
           "  \"demoFileBytes\": " + std::to_string(demo_limits::kFileBytes) + ",\n" +
           "  \"videoScale\": " + std::to_string(kDefaultVideoScale) + ",\n" +
           "  \"packFirstLine\": " + quoted(HOLLOW_PACK_FIRST_LINE);
}

std::string testFacts() {
    std::vector<std::string> corners;
    std::string out = "  \"demoPayloadBytes\": " + std::to_string(demo_limits::kPayloadBytes) +
                      ",\n  \"markerSize\": " + std::to_string(Time::kMarkerSize) +
                      ",\n  \"lifePosition\": " + std::to_string(kLifePosition) +
                      ",\n  \"quitPosition\": " + std::to_string(kQuitPosition) +
                      ",\n  \"markerCorners\": [";
    for (int i = 0; i < kPinnedMarkerPositions; ++i)
        out += std::string(i == 0 ? "" : ", ") + "[" + std::to_string(kPinnedMarkerCorners[i].x) +
               ", " + std::to_string(kPinnedMarkerCorners[i].y) + "]";
    return out + "]";
}

bool write(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: game_facts SITE_FILE TEST_FILE\n");
        return 2;
    }
    const std::string page = pageFacts();
    if (page.empty()) {
        std::fprintf(stderr,
                     "game_facts: the key table has no key the page can send for the "
                     "button or for quitting\n");
        return 1;
    }
    const std::string script =
        "// The game's facts for the page, written by the build from the game's C++\n"
        "// (web/page/game_facts.cpp): edit those, not this.\n"
        "var hollowFacts = {\n" +
        page +
        "\n};\n"
        "if (typeof module === 'object' && module.exports) module.exports = hollowFacts;\n";
    const std::string json = "{\n" + page + ",\n" + testFacts() + "\n}\n";
    if (!write(argv[1], script) || !write(argv[2], json)) {
        std::perror("game_facts");
        return 1;
    }
    return 0;
}
