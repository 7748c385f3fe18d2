#pragma once

#include <string>

#include "SDL.h"

// A private Xvfb server for tests of the real window, driven with xdotool and
// read back with screenshots.
class XDisplay {
  public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;
    explicit XDisplay(int screenWidth = kDefaultWidth, int screenHeight = kDefaultHeight);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ready() const { return number >= 0; }
    std::string name() const { return ":" + std::to_string(number); }
    std::string env() const { return "DISPLAY=" + name(); }

    // Runs a shell command with DISPLAY set; its standard output, trimmed.
    std::string run(const std::string& command) const;
    // The X id of the game's window, waiting up to `limitMs` for it to appear.
    // The first window whose whole title matches the regular expression `title`.
    std::string waitForWindow(const char* title, int limitMs) const;
    void keyDown(const std::string& window, const char* key) const;
    void keyUp(const std::string& window, const char* key) const;
    void tap(const std::string& window, const char* key) const;
    // A screenshot of the window, loaded as a surface (the caller frees it).
    SDL_Surface* screenshot(const std::string& window) const;
    // The whole screen, for a fullscreen window.
    SDL_Surface* screenshotOfScreen() const { return screenshot("root"); }
    // Where the window is on the screen.
    SDL_Rect geometry(const std::string& window) const;

    // Starts the tests' window manager (Xvfb has none); true once it runs.
    bool manageWindows(const char* windowManager);
    // A window manager's close request, as the title bar's close button sends.
    void requestClose(const char* windowManager, const std::string& window) const;

    int width() const { return screenWidth; }
    int height() const { return screenHeight; }

  private:
    bool startServer();
    bool answers() const;
    void stopServer();

    int screenWidth;
    int screenHeight;
    int number = -1;
    int pid = -1;
    int managerPid = -1;
    std::string shotPath;
};
