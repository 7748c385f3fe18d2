/*
 * Carries demos between disk and memory and turns each failure into one line for the caller to
 * print. Reading is a single bounded fread followed by decodeDemo; writing encodes first and then
 * replaces the file through writeFileAside.
 */
#include "demo/demo_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/file_aside.h"
#include "shell/launch_options.h"

namespace {
std::string lineAbout(const std::string& path, const std::string& problem) {
    return std::string(kProgramName) + ": " + path + " " + problem;
}
}  // namespace

bool readDemoFile(const std::string& path, Demo* demo, std::string* line) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *line = lineAbout(path, std::string("cannot be read (") + std::strerror(errno) + ")");
        return false;
    }
    // One byte past the limit is enough to tell an oversized file.
    std::string bytes(demo_limits::kFileBytes + 1, '\0');
    const std::size_t read = std::fread(&bytes[0], 1, bytes.size(), file);
    // A short count from fread can mean the end of the file or an error, so ferror has to tell
    // them apart before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *line = lineAbout(path, "cannot be read (a read error)");
        return false;
    }
    bytes.resize(read);
    std::string problem;
    *demo = decodeDemo(bytes, gameVersion(), &problem);
    if (problem.empty()) return true;
    // The bytes were cut one past the limit, so what the decoder found wrong with them gives way
    // to the real cause, the size.
    if (read > demo_limits::kFileBytes)
        problem = "is too large (over " + std::to_string(demo_limits::kFileBytes) +
                  " bytes, a demo's limit)";
    *line = lineAbout(path, problem);
    return false;
}

bool writeDemoFile(const std::string& path, const Demo& demo, std::string* line) {
    const std::string bytes = encodeDemo(demo);
    // Empty bytes mean the encoding failed; returning here keeps an existing file from being
    // replaced by an empty one.
    if (bytes.empty()) {
        *line = std::string(kProgramName) + ": could not write " + path + " (out of memory)";
        return false;
    }
    return writeFileAside(path, bytes, line);
}

bool writeFileAside(const std::string& path, const std::string& bytes, std::string* line) {
    std::string reason;
    if (replaceFileWhole(path, bytes, AsideWrite::Synced, &reason)) return true;
    *line = std::string(kProgramName) + ": could not write " + path + " (" + reason + ")";
    return false;
}
