/*
 * Turns the sound settings into the text kept between runs and back, and into a mixer volume.
 * parseSoundSettings tells each line by its opening word and gathers the values in a local copy,
 * which reaches the caller only when no line was refused. Writer and reader share the same words,
 * trailing space included, so a step in range reads back as it was written.
 */
#include "shell/sound_settings.h"

#include <cstddef>

namespace {
constexpr const char* kVolumeWord = "volume ";
constexpr const char* kMutedWord = "muted ";
constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";
constexpr char kComment = '#';
// Shown of a refused line, at most: a stranger's line may be anything.
constexpr std::size_t kShownLineBytes = 40;

bool startsWith(const std::string& line, const char* word) {
    // A line shorter than the word merely compares unequal, so rest() is called only on lines long
    // enough for it.
    return line.compare(0, std::char_traits<char>::length(word), word) == 0;
}

std::string rest(const std::string& line, const char* word) {
    return line.substr(std::char_traits<char>::length(word));
}

// Printable ASCII only, cut short: what a refusal may quote of a line.
std::string shown(const std::string& line) {
    std::string out;
    for (const char c : line.substr(0, kShownLineBytes)) out += c >= ' ' && c <= '~' ? c : '?';
    return line.size() > kShownLineBytes ? out + "..." : out;
}

// A step is one digit alone: no sign, no space, no leading zero.
static_assert(SoundSettings::kLoudestStep <= 9, "a step is read as one digit");

bool readStep(const std::string& digits, int* step) {
    // "3" gives 3; "03", "+3" and "3 " fail on their size, while "0" passes here and fails the
    // range check below.
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') return false;
    const int value = digits[0] - '0';
    if (value < SoundSettings::kQuietestStep || value > SoundSettings::kLoudestStep) return false;
    *step = value;
    return true;
}
}  // namespace

int mixerVolumeOf(const SoundSettings& settings) {
    if (settings.muted) return 0;
    // Step 1 reads entry 0, 128 / 16 = 8, and step 5 reads entry 4, the full 128; the step must
    // lie in that range.
    return kStepVolumes[settings.volumeStep - SoundSettings::kQuietestStep];
}

std::string formatSoundSettings(const SoundSettings& settings) {
    return std::string(kVolumeWord) + std::to_string(settings.volumeStep) + "\n" + kMutedWord +
           (settings.muted ? kYes : kNo) + "\n";
}

bool parseSoundSettings(const std::string& text, SoundSettings* settings, std::string* problem) {
    if (text.size() > kSoundSettingsTextBytes) {
        *problem = "is too long to be sound settings (over " +
                   std::to_string(kSoundSettingsTextBytes) + " bytes)";
        return false;
    }
    // Starts at the defaults, so a text that names only the mute leaves the volume at step 5.
    SoundSettings read;
    bool volumeSeen = false;
    bool mutedSeen = false;
    int lineNumber = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        // A last line without a newline still counts; `from` then lands one past the size and ends
        // the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        ++lineNumber;
        auto refuse = [&](const std::string& why) {
            *problem = "line " + std::to_string(lineNumber) + " (\"" + shown(line) + "\") " + why;
            return false;
        };
        // Skipped only after counting, so the number in a refusal matches the line's place in the
        // text, blanks and comments included.
        if (line.empty() || line[0] == kComment) continue;
        if (startsWith(line, kVolumeWord)) {
            if (volumeSeen) return refuse("says the volume again");
            if (!readStep(rest(line, kVolumeWord), &read.volumeStep))
                return refuse("is not a volume from " +
                              std::to_string(SoundSettings::kQuietestStep) + " to " +
                              std::to_string(SoundSettings::kLoudestStep));
            volumeSeen = true;
        } else if (startsWith(line, kMutedWord)) {
            if (mutedSeen) return refuse("says the mute again");
            const std::string answer = rest(line, kMutedWord);
            if (answer != kYes && answer != kNo)
                return refuse("is neither \"muted yes\" nor \"muted no\"");
            read.muted = answer == kYes;
            mutedSeen = true;
        } else {
            return refuse("is not a sound setting (volume or muted)");
        }
    }
    *settings = read;
    return true;
}
