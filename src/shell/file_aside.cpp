/*
 * Writes the new bytes to a temporary neighbour and renames it over the target only when every
 * step before has succeeded. A failure removes the neighbour.
 */
#include "shell/file_aside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kAsideSuffix = ".part-XXXXXX";
// What the game keeps is the player's to share: readable by all, as the umask allows.
constexpr mode_t kKeptFileMode = 0666;

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that came before any byte was written is no failure; the same piece is tried
        // again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        // One call may take only a part: with 4 of 10 bytes written, the next starts at offset 4
        // with 6 left.
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

mode_t playersMask() {
    // The mask can only be read by setting it, so it is 0 for a moment and then put back.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}
}  // namespace

bool replaceFileWhole(const std::string& path, const std::string& bytes, AsideWrite how,
                      std::string* reason) {
    std::string aside = path + kAsideSuffix;
    const int fd = mkstemp(&aside[0]);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private to its owner; with a mask of 022 the mode becomes 0644.
    bool written = fchmod(fd, kKeptFileMode & ~playersMask()) == 0 && writeAll(fd, bytes);
    if (how == AsideWrite::Synced) written = fsync(fd) == 0 && written;
    // The call stands left of the && so that the descriptor is closed even after a failed write.
    written = close(fd) == 0 && written;
    if (written && std::rename(aside.c_str(), path.c_str()) == 0) return true;
    *reason = std::strerror(errno);
    unlink(aside.c_str());  // ours alone: mkstemp made it
    return false;
}
