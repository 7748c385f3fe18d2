#include "support/x_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "SDL_image.h"

namespace {
constexpr int kServerAttempts = 4;
constexpr int kAnswerTries = 60;  // 50 ms apart
// A server that lost its number to another's exits well within this of the answer.
constexpr int kStillRunningMs = 200;
constexpr int kFirstDisplay = 140;
constexpr int kDisplayRange = 700;

// A server left by an earlier run, or another's, holds a lock or a socket; its
// number would answer for a server of ours that never started.
bool displayTaken(int number) {
    const std::string n = std::to_string(number);
    return access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0 ||
           access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0;
}
}  // namespace

XDisplay::XDisplay(int screenWidth_, int screenHeight_)
    : screenWidth(screenWidth_), screenHeight(screenHeight_) {
    // The pid keeps test processes that run side by side from overwriting each other's picture.
    shotPath = "/tmp/hollow-orchard-shot-" + std::to_string(getpid()) + ".png";
    // A server that does not answer (its number taken, or it died) is replaced.
    for (int attempt = 0; attempt < kServerAttempts && number < 0; ++attempt) {
        if (startServer() && answers()) return;
        stopServer();
        number = -1;
    }
}

// A free display number of our own, away from the usual ones.
bool XDisplay::startServer() {
    // Static, so a retry or a second display in this process moves on to further numbers.
    static int attempt = 0;
    int candidate = -1;
    for (int tried = 0; tried < kDisplayRange && candidate < 0; ++tried) {
        // The pid spreads processes over the range 140 to 839. With pid 1000, 7000 % 700 is 0, so
        // the first candidate is 140 and the next 153. As 13 and 700 share no factor, 700 tries
        // visit each number once.
        const int next = kFirstDisplay + (getpid() * 7 + attempt++ * 13) % kDisplayRange;
        if (!displayTaken(next)) candidate = next;
    }
    if (candidate < 0) return false;
    pid = fork();
    if (pid == 0) {
        const std::string name = ":" + std::to_string(candidate);
        const std::string size =
            std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached when Xvfb cannot be run; answers() then notices that the child has ended.
        _exit(127);
    }
    if (pid < 0) return false;
    number = candidate;
    return true;
}

// Our server answers, not one that held the number first. Another root's server (a
// chroot beside this one) holds no lock or socket file here but shares the abstract
// socket, which clients try first: ours then fails to listen and exits, yet the number
// answers for a moment before it has. So the answer must be our screen's size, and ours
// must still run a while after it.
bool XDisplay::answers() const {
    const std::string ourScreen = std::to_string(screenWidth) + " " + std::to_string(screenHeight);
    for (int tries = 0; tries < kAnswerTries; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
        const std::string answer = run("xdotool getdisplaygeometry");
        if (!answer.empty()) {
            if (answer != ourScreen) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(kStillRunningMs));
            return waitpid(pid, nullptr, WNOHANG) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void XDisplay::stopServer() {
    // The manager is a client of the server, so it goes first. Waiting after each signal leaves no
    // zombie behind.
    if (managerPid > 0) {
        kill(managerPid, SIGTERM);
        waitpid(managerPid, nullptr, 0);
        managerPid = -1;
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

XDisplay::~XDisplay() {
    stopServer();
    std::remove(shotPath.c_str());
}
std::string XDisplay::run(const std::string& command) const {
    // The assignment holds for the first simple command only. Error output is dropped, so a failed
    // command usually shows as an empty result.
    const std::string line = "DISPLAY=" + name() + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string XDisplay::waitForWindow(const char* title, int limitMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string found = run(std::string("xdotool search --name '^(") + title + ")$'");
        if (!found.empty()) {
            const std::size_t newline = found.find('\n');
            if (newline != std::string::npos) found.resize(newline);
            run("xdotool windowfocus --sync " + found);
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

void XDisplay::keyDown(const std::string& window, const char* key) const {
    // Focus and key go in one xdotool call, in that order, since the key goes to whichever window
    // has the focus.
    run("xdotool windowfocus " + window + " keydown " + key);
}

void XDisplay::keyUp(const std::string& window, const char* key) const {
    run("xdotool windowfocus " + window + " keyup " + key);
}

void XDisplay::tap(const std::string& window, const char* key) const {
    keyDown(window, key);
    // Held for 60 ms and then rested for 60 ms, so repeated taps stay separate presses.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    keyUp(window, key);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

SDL_Surface* XDisplay::screenshot(const std::string& window) const {
    std::remove(shotPath.c_str());  // a shot that failed must not show an older one
    // import waits for good on a window that closes under it.
    run("timeout 10 import -window " + window + " png:" + shotPath);
    // Null when no picture was written.
    return IMG_Load(shotPath.c_str());
}

SDL_Rect XDisplay::geometry(const std::string& window) const {
    // "X=.. Y=.. WIDTH=.. HEIGHT=.." among xdotool's shell-style lines
    const std::string out = run("xdotool getwindowgeometry --shell " + window);
    auto value = [&](const char* key) {
        const std::size_t at = out.find(std::string(key) + "=");
        // For WIDTH the number starts 6 characters after the match, past the key and its equals
        // sign. A missing key gives 0, so a window that is gone yields an all-zero rectangle.
        return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + std::strlen(key) + 1);
    };
    SDL_Rect rect{};
    rect.x = static_cast<Sint16>(value("X"));
    rect.y = static_cast<Sint16>(value("Y"));
    rect.w = static_cast<Uint16>(value("WIDTH"));
    rect.h = static_cast<Uint16>(value("HEIGHT"));
    return rect;
}

bool XDisplay::manageWindows(const char* windowManager) {
    int readyPipe[2];
    if (!this->ready() || pipe(readyPipe) != 0) return false;
    managerPid = fork();
    if (managerPid == 0) {
        dup2(readyPipe[1], 1);
        close(readyPipe[0]);
        setenv("DISPLAY", name().c_str(), 1);
        execl(windowManager, windowManager, static_cast<char*>(nullptr));
        _exit(127);
    }
    // With our copy of the write end closed, the read below sees end of file if the manager dies
    // before it is ready, instead of blocking for good.
    close(readyPipe[1]);
    char said[16] = {};
    // One byte less than the zeroed buffer, so the text stays terminated.
    const ssize_t got = read(readyPipe[0], said, sizeof said - 1);  // "ready" once it manages
    close(readyPipe[0]);
    return managerPid > 0 && got > 0 && std::strncmp(said, "ready", 5) == 0;
}

void XDisplay::requestClose(const char* windowManager, const std::string& window) const {
    // The same program in its other mode: it connects as a client of its own, so this works
    // without a running manager.
    run(std::string(windowManager) + " close " + window);
}
