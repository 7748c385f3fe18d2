#pragma once

#include <string>

#include "SDL.h"

// A private Xvfb server for tests of the real window, driven with xdotool and
// read back with screenshots.
class XDisplay {
  public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ready() const { return number >= 0; }
    std::string name() const { return ":" + std::to_string(number); }
    std::string env() const { return "DISPLAY=" + name(); }

    // Runs a shell command with DISPLAY set; its standard output, trimmed.
    std::string run(const std::string& command) const;
    // The X id of the game's window, waiting up to `limitMs` for it to appear.
    std::string waitForWindow(const char* title, int limitMs) const;
    void keyDown(const std::string& window, const char* key) const;
    void keyUp(const std::string& window, const char* key) const;
    void tap(const std::string& window, const char* key) const;
    // A screenshot of the window, loaded as a surface (the caller frees it).
    SDL_Surface* screenshot(const std::string& window) const;

  private:
    bool startServer();
    bool answers() const;
    void stopServer();

    int number = -1;
    int pid = -1;
    std::string shotPath;
};
