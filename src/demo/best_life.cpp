#include "demo/best_life.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "director/life_high_score.h"
#include "shell/launch_options.h"

namespace {
// The score file's one line: the highest score, exact (nine digits give a float back
// bit for bit), and the checksum that closes the best-life.demo it was written with.
constexpr const char* kScoreFormat = "highest %.9g crc32 %08" PRIx32 "\n";
// A score file's line is far shorter; a longer file is not one.
constexpr std::size_t kScoreFileBytes = 64;
constexpr const char* kTakesItsPlace = "; this run's best life takes its place";

// A demo file closes with the CRC-32 of all before it (so the CRC-32 of a whole demo file
// is the same for every one): that checksum names the file.
constexpr std::size_t kChecksumBytes = 4;
std::uint32_t closingChecksum(const std::string& demoBytes) {
    return crc32Of(demoBytes, demoBytes.size() - kChecksumBytes);
}

std::string scoreLine(float highest, std::uint32_t crc) {
    char text[kScoreFileBytes];
    std::snprintf(text, sizeof text, kScoreFormat, static_cast<double>(highest), crc);
    return text;
}

// The whole file, at most `limit` bytes and one more; false with the reason.
bool readBytes(const char* path, std::size_t limit, std::string* bytes, std::string* reason) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        *reason = std::strerror(errno);
        return false;
    }
    bytes->assign(limit + 1, '\0');
    const std::size_t read = std::fread(&(*bytes)[0], 1, bytes->size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    bytes->resize(read);
    if (failed) *reason = "a read error";
    return !failed;
}

std::string refusedLine(const std::string& what) {
    return std::string(kProgramName) + ": " + kBestLifeScoreFileName + " " + what + kTakesItsPlace;
}
}  // namespace

void BestLifeOfRun::lifeEnded(std::uint32_t) {
    const float highest = highScore.lastLife();
    if (found && highest <= bestHighest) return;
    Demo life;
    if (!recording.lastFinishedLife(&life)) return;
    bestLife = std::move(life);
    bestHighest = highest;
    found = true;
}

bool BestLifeOfRun::best(Demo* life, float* highest) const {
    if (!found) return false;
    *life = bestLife;
    *highest = bestHighest;
    return true;
}

KeptBest keptBestLife(float* highest, std::string* line) {
    struct stat status;
    if (stat(kBestLifeFileName, &status) != 0 && errno == ENOENT) return KeptBest::None;
    Demo demo;
    if (!readDemoFile(kBestLifeFileName, &demo, line)) {
        *line += kTakesItsPlace;
        return KeptBest::Refused;
    }
    std::string bytes, reason;
    if (!readBytes(kBestLifeFileName, demo_limits::kFileBytes, &bytes, &reason)) {
        *line = std::string(kProgramName) + ": " + kBestLifeFileName + " cannot be read (" +
                reason + ")" + kTakesItsPlace;
        return KeptBest::Refused;
    }
    std::string score;
    if (!readBytes(kBestLifeScoreFileName, kScoreFileBytes, &score, &reason)) {
        *line = refusedLine("cannot be read (" + reason + ")");
        return KeptBest::Refused;
    }
    float said = 0.0f;
    std::uint32_t crc = 0;
    // Only the line as this game writes it, to the byte.
    if (std::sscanf(score.c_str(), "highest %f crc32 %8" SCNx32, &said, &crc) != 2 ||
        !std::isfinite(said) || scoreLine(said, crc) != score) {
        *line = refusedLine("is not the score of a best life");
        return KeptBest::Refused;
    }
    if (bytes.size() < kChecksumBytes || crc != closingChecksum(bytes)) {
        *line = refusedLine(std::string("is the score of another ") + kBestLifeFileName);
        return KeptBest::Refused;
    }
    *highest = said;
    return KeptBest::Known;
}

bool writeBestLife(const Demo& life, float highest, std::string* line) {
    const std::string bytes = encodeDemo(life);
    if (bytes.empty()) {
        *line = std::string(kProgramName) + ": could not write " + kBestLifeFileName +
                " (out of memory)";
        return false;
    }
    // The demo first: a score left from the best before names another file's checksum,
    // so a run stopped between the two leaves a best that is refused, never a wrong score.
    return writeFileAside(kBestLifeFileName, bytes, line) &&
           writeFileAside(kBestLifeScoreFileName, scoreLine(highest, closingChecksum(bytes)), line);
}

void keepBestLife(const Demo& life, float highest) {
    float kept = 0.0f;
    std::string line;
    switch (keptBestLife(&kept, &line)) {
        case KeptBest::Known:
            if (highest <= kept) return;
            break;
        case KeptBest::Refused:
            std::fprintf(stderr, "%s\n", line.c_str());
            break;
        case KeptBest::None:
            break;
    }
    if (!writeBestLife(life, highest, &line)) std::fprintf(stderr, "%s\n", line.c_str());
}
