#include "support/x_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "SDL_image.h"

XDisplay::XDisplay() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[16] = {};
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    if (got > 0) number = std::atoi(buffer);
    shotPath = "/tmp/hollow-orchard-shot-" + std::to_string(getpid()) + ".png";
}

XDisplay::~XDisplay() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::remove(shotPath.c_str());
}

std::string XDisplay::run(const std::string& command) const {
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
        std::string found = run(std::string("xdotool search --name '^") + title + "$'");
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
    run("xdotool windowfocus " + window + " keydown " + key);
}

void XDisplay::keyUp(const std::string& window, const char* key) const {
    run("xdotool windowfocus " + window + " keyup " + key);
}

void XDisplay::tap(const std::string& window, const char* key) const {
    keyDown(window, key);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    keyUp(window, key);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

SDL_Surface* XDisplay::screenshot(const std::string& window) const {
    run("import -window " + window + " png:" + shotPath);
    return IMG_Load(shotPath.c_str());
}
