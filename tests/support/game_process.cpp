/*
 * Starts the game binary as a child process and collects how it ended. The constructor forks and
 * executes it with its output going to a file in the work directory; running() polls without
 * blocking, and wait() repeats that until the child ends or the limit passes, then reads the file.
 * They share the reaped flag: once a child is collected its pid may be given to another process,
 * so no signal is sent after that.
 */
#include "support/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
pid_t spawnGame(const std::string& workDir, const std::vector<std::string>& env,
                const std::vector<std::string>& args, const std::string& outputPath) {
    // execv takes writable pointers ending in a null; these point into args, which must stay
    // unchanged until the exec.
    std::vector<char*> argv{const_cast<char*>(HOLLOW_GAME_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // In its own process group the game does not receive signals meant for the tests' group,
        // such as Ctrl+C.
        setpgid(0, 0);
        if (chdir(workDir.c_str()) != 0) _exit(126);
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
        execv(HOLLOW_GAME_BINARY, argv.data());
        // Reached only if execv failed; _exit skips the exit handlers and unflushed buffers copied
        // from the parent.
        _exit(127);
    }
    return child;
}
}  // namespace

GameProcess::GameProcess(const std::string& workDir, const std::vector<std::string>& env,
                         const std::vector<std::string>& args)
    : outputPath(workDir + "/process-output.txt") {
    pid = spawnGame(workDir, env, args, outputPath);
}

void GameProcess::sendSignal(int signal) {
    if (!reaped && pid > 0) kill(pid, signal);
}

GameProcess::~GameProcess() {
    if (!reaped && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool GameProcess::running() {
    if (reaped) return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still running.
    if (waitpid(pid, &status, WNOHANG) == 0) return true;
    reaped = true;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return false;
}

ProcessResult GameProcess::wait(int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            reaped = true;
            result.timedOut = true;
            result.signal = SIGKILL;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.output = readFile(outputPath);
    return result;
}

ProcessResult runGameProcess(const std::string& workDir, const std::vector<std::string>& env,
                             int limitMs, const std::vector<std::string>& args) {
    GameProcess game(workDir, env, args);
    return game.wait(limitMs);
}
