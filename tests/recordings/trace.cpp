#include <cstdio>
#include <sstream>

#include "recordings/replay.h"

// Reading traces: everything in a trace is checked before it is played, and held to
// limits, since a trace that is only half understood would play as a different run.
namespace {
// A trace is a short text: a whole life is some thousands of lines of a few words.
constexpr std::size_t kMaxTraceBytes = 1u << 20;
constexpr std::size_t kMaxLineBytes = 200;
// Two hours of virtual time: a longer trace would keep the tools busy for good.
constexpr Uint32 kMaxTraceMs = 2u * 60u * 60u * 1000u;
constexpr char kTab = '\t';
constexpr char kCarriageReturn = '\r';
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

bool isText(const std::string& line) {
    for (char c : line)
        if ((c < kFirstPrintable || c > kLastPrintable) && c != kTab && c != kCarriageReturn)
            return false;
    return true;
}

// An input word as the runner delivers it: "press", "release", "escape", "joy N down|up".
bool isKnownInput(const std::string& what) {
    if (what == "press" || what == "release" || what == "escape") return true;
    std::istringstream words(what);
    std::string joy, edge, extra;
    int button = -1;
    words >> joy >> button >> edge;
    return joy == "joy" && !words.fail() && button >= 0 && button <= 255 &&
           (edge == "down" || edge == "up") && !(words >> extra);
}

// Digits only, as the traces write their numbers.
bool parseNumber(const std::string& word, Uint32* value) {
    if (word.empty() || word.size() > 10 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long parsed = std::stoull(word);
    if (parsed > 0xFFFFFFFFull) return false;
    *value = static_cast<Uint32>(parsed);
    return true;
}
}  // namespace

Replay Replay::parse(const std::string& text, const std::string& source, std::string* error) {
    Replay replay;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::string problem;  // the first one only
    auto reject = [&](const std::string& what, const std::string& word) {
        if (problem.empty())
            problem = source + ":" + std::to_string(number) + ": " + what + " '" + word + "'";
    };
    bool ended = false;
    while (std::getline(lines, line) && problem.empty()) {
        ++number;
        if (line.size() > kMaxLineBytes || !isText(line)) {
            problem = source + ":" + std::to_string(number) +
                      (line.size() > kMaxLineBytes ? ": line too long" : ": not text");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword.empty()) continue;
        if (keyword == "seed" || keyword == "end") {
            std::string value, extra;
            words >> value;
            Uint32 parsed = 0;
            if (!parseNumber(value, &parsed)) {
                reject("not a number", value);
            } else if (words >> extra) {
                reject("unknown word", extra);
            } else if (keyword == "seed") {
                replay.seed = parsed;
            } else if (parsed == 0 || parsed > kMaxTraceMs) {
                reject("end out of range", value);
            } else {
                replay.end = parsed;
                ended = true;
            }
        } else if (keyword == "at") {
            Input input;
            std::string at;
            words >> at;
            std::getline(words >> std::ws, input.what);
            if (!parseNumber(at, &input.at)) {
                reject("not a number", at);
            } else if (input.at > kMaxTraceMs) {
                reject("time out of range", at);
            } else if (!isKnownInput(input.what)) {
                reject("unknown input", input.what);
            } else {
                replay.inputs.push_back(input);
            }
        } else {
            reject("unknown directive", keyword);
        }
    }
    // Without an end, a trace whose game never quits would play for ever.
    if (problem.empty() && !ended) problem = source + ": no 'end' line";
    if (error != nullptr) *error = problem;
    return replay;
}

Replay Replay::load(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (error != nullptr) *error = path + ": cannot be read";
        return Replay{};
    }
    std::string text(kMaxTraceBytes + 1, '\0');
    text.resize(std::fread(&text[0], 1, text.size(), file));
    std::fclose(file);
    if (text.size() > kMaxTraceBytes) {
        if (error != nullptr)
            *error = path + ": too large (a trace is at most " + std::to_string(kMaxTraceBytes) +
                     " bytes)";
        return Replay{};
    }
    return parse(text, path, error);
}

bool Replay::loadOrSay(const std::string& path, Replay* replay) {
    std::string error;
    *replay = load(path, &error);
    if (error.empty()) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

std::string Replay::format() const {
    std::ostringstream out;
    out << "seed " << seed << "\n";
    for (const Input& input : inputs) out << "at " << input.at << " " << input.what << "\n";
    out << "end " << end << "\n";
    return out.str();
}
