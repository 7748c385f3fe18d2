#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The game's screens, director and button live once per process, so a test must
// have a process to itself. CTest starts one per test; run directly with more
// than one test selected, this main starts itself once per test in the same way
// and sums up, so a filter gives the same results either way.
namespace {
constexpr const char* kChildMark = "HOLLOW_TEST_CHILD";

// A filter that names one test exactly, as CTest's do, runs here and now.
bool namesOneTest(const std::string& filter) {
    return !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
}

bool runsHere() {
    return std::getenv(kChildMark) != nullptr || GTEST_FLAG_GET(list_tests) ||
           namesOneTest(GTEST_FLAG_GET(filter));
}

// Starts this program again with `flag`, marked as a child; its output goes to
// `outputFd`, or is left as ours when that is -1. Returns its pid.
pid_t startChild(const std::string& self, const std::string& flag, const std::string& filter,
                 int outputFd) {
    const pid_t child = fork();
    if (child == 0) {
        setenv(kChildMark, "1", 1);
        if (outputFd >= 0) dup2(outputFd, STDOUT_FILENO);
        const std::string filterFlag = "--gtest_filter=" + filter;
        execl(self.c_str(), self.c_str(), filterFlag.c_str(), flag.empty() ? nullptr : flag.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The selected tests' full names, as --gtest_list_tests prints them.
std::vector<std::string> selectedTests(const std::string& self) {
    std::vector<std::string> names;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return names;
    const pid_t child = startChild(self, "--gtest_list_tests", GTEST_FLAG_GET(filter), pipeEnds[1]);
    close(pipeEnds[1]);
    std::FILE* list = fdopen(pipeEnds[0], "r");
    std::string suite;
    char buffer[1024];
    while (list != nullptr && std::fgets(buffer, sizeof buffer, list) != nullptr) {
        std::string line = buffer;
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '\n') continue;
        const std::string word = line.substr(start, line.find_first_of(" \n", start) - start);
        if (start > 0)
            names.push_back(suite + word);
        else
            suite = word;
    }
    if (list != nullptr) std::fclose(list);
    waitpid(child, nullptr, 0);
    return names;
}

// True when the test passed in a process of its own.
bool passesAlone(const std::string& self, const std::string& test) {
    const pid_t child = startChild(self, "", test, -1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int runEachAlone(const std::string& self) {
    const std::vector<std::string> tests = selectedTests(self);
    std::vector<std::string> failed;
    for (const std::string& test : tests)
        if (!passesAlone(self, test)) failed.push_back(test);
    std::printf("\n[==========] %zu tests, each in a process of its own: %zu passed, %zu failed\n",
                tests.size(), tests.size() - failed.size(), failed.size());
    for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
    return failed.empty() ? 0 : 1;
}
}  // namespace

// Tests never open a real window or sound device unless a test says so.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    if (runsHere()) return RUN_ALL_TESTS();
    std::fflush(stdout);  // a child must not print our buffer again
    return runEachAlone("/proc/self/exe");
}
