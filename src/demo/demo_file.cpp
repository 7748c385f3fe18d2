#include "demo/demo_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/launch_options.h"

namespace {
std::string lineAbout(const std::string& path, const std::string& problem) {
    return std::string(kProgramName) + ": " + path + " " + problem;
}

// The file written aside: a new one of our own beside the demo, so it is on the same
// file system for the rename and nothing already there (a link, another run's) is used.
constexpr const char* kAsideSuffix = ".part-XXXXXX";
// A demo (or a video) is for sharing: readable by all, as the folder's umask allows.
constexpr mode_t kDemoMode = 0666;

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

mode_t playersMask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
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
    if (read > demo_limits::kFileBytes)
        problem = "is too large (over " + std::to_string(demo_limits::kFileBytes) +
                  " bytes, a demo's limit)";
    *line = lineAbout(path, problem);
    return false;
}

bool writeDemoFile(const std::string& path, const Demo& demo, std::string* line) {
    const std::string bytes = encodeDemo(demo);
    if (bytes.empty()) {
        *line = std::string(kProgramName) + ": could not write " + path + " (out of memory)";
        return false;
    }
    return writeFileAside(path, bytes, line);
}

bool writeFileAside(const std::string& path, const std::string& bytes, std::string* line) {
    auto couldNotWrite = [&](const char* reason) {
        *line = std::string(kProgramName) + ": could not write " + path + " (" + reason + ")";
        return false;
    };
    std::string aside = path + kAsideSuffix;
    const int fd = mkstemp(&aside[0]);
    if (fd < 0) return couldNotWrite(std::strerror(errno));
    bool written = fchmod(fd, kDemoMode & ~playersMask()) == 0 && writeAll(fd, bytes);
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (written && std::rename(aside.c_str(), path.c_str()) == 0) return true;
    couldNotWrite(std::strerror(errno));
    unlink(aside.c_str());  // ours alone: mkstemp made it
    return false;
}
