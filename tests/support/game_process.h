#pragma once

#include <string>
#include <vector>

#include "support/text_file.h"  // the tests read what the game wrote

// The real game binary run as a child process, as a player would start it.
struct ProcessResult {
    bool exited = false;  // false: killed by a signal or by the time limit
    int exitCode = -1;    // 0..255
    int signal = 0;
    bool timedOut = false;
    std::string output;  // standard output and error
};

// Runs the game in `workDir` with extra "NAME=value" environment entries and the
// given command-line arguments, killing it after `limitMs`.
ProcessResult runGameProcess(const std::string& workDir, const std::vector<std::string>& env,
                             int limitMs, const std::vector<std::string>& args = {});

// A game started in the background, for tests that talk to its window.
class GameProcess {
  public:
    GameProcess(const std::string& workDir, const std::vector<std::string>& env,
                const std::vector<std::string>& args = {});
    ~GameProcess();  // kills it if still running
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool running();
    ProcessResult wait(int limitMs);
    void sendSignal(int signal);

  private:
    int pid = -1;
    std::string outputPath;
    bool reaped = false;
    ProcessResult result;
};
