#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/file_aside.h"
#include "shell/settings_store.h"
#include "shell/sound_settings.h"

// The desktop keeps its settings in one small file, as the XDG base directories say:
// $XDG_CONFIG_HOME/hollow-orchard/settings, or ~/.config/hollow-orchard/settings when that
// is unset or not an absolute path.
namespace {
constexpr const char* kConfigHomeVariable = "XDG_CONFIG_HOME";
constexpr const char* kHomeVariable = "HOME";
constexpr const char* kDefaultConfigHome = "/.config";
constexpr const char* kSettingsFolder = "/hollow-orchard";
constexpr const char* kSettingsFile = "/settings";
// The XDG base directories are the player's own.
constexpr mode_t kFolderMode = 0700;

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The config home, or "" when neither variable gives one.
std::string configHome() {
    const char* xdg = std::getenv(kConfigHomeVariable);
    if (isAbsolute(xdg)) return xdg;
    const char* home = std::getenv(kHomeVariable);
    if (isAbsolute(home)) return std::string(home) + kDefaultConfigHome;
    return "";
}

std::string settingsFolder() {
    const std::string home = configHome();
    return home.empty() ? "" : home + kSettingsFolder;
}

std::string reason() {
    return std::strerror(errno);
}

// Every folder of `path` made that is missing, the player's alone.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::string keptSettingsPlace() {
    const std::string folder = settingsFolder();
    return folder.empty() ? "the settings file (neither XDG_CONFIG_HOME nor HOME is set)"
                          : folder + kSettingsFile;
}

bool readKeptSettings(std::string* text, std::string* problem) {
    text->clear();
    const std::string folder = settingsFolder();
    if (folder.empty()) return true;  // nowhere to keep them: the defaults, said when kept
    const std::string path = folder + kSettingsFile;
    // Not blocking: a FIFO or a device put in its place is refused, never waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;  // nothing kept yet
        *problem = "cannot be read (" + reason() + ")";
        return false;
    }
    struct stat about {};
    bool read = false;
    if (fstat(fd, &about) != 0) {
        *problem = "cannot be read (" + reason() + ")";
    } else if (!S_ISREG(about.st_mode)) {
        *problem = "is not a file";
    } else {
        // One byte past the limit is enough to tell a file that is not ours.
        std::string bytes(kSoundSettingsTextBytes + 1, '\0');
        std::size_t got = 0;
        ssize_t now = 0;
        while (got < bytes.size() && ((now = ::read(fd, &bytes[got], bytes.size() - got)) > 0 ||
                                      (now < 0 && errno == EINTR)))
            if (now > 0) got += static_cast<std::size_t>(now);
        if (now < 0) {
            *problem = "cannot be read (" + reason() + ")";
        } else {
            bytes.resize(got);
            *text = bytes;
            read = true;
        }
    }
    close(fd);
    return read;
}

bool keepSettings(const std::string& text, std::string* problem) {
    const std::string folder = settingsFolder();
    if (folder.empty()) {
        *problem = "cannot be kept: neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    if (!makeFolders(folder)) {
        *problem = "cannot be kept: " + folder + " cannot be made (" + reason() + ")";
        return false;
    }
    const std::string path = folder + kSettingsFile;
    std::string reason;
    if (replaceFileWhole(path, text, AsideWrite::Cached, &reason)) return true;
    *problem = "cannot be kept in " + path + " (" + reason + ")";
    return false;
}

void showSoundSettings(int, bool) {}
