#pragma once

#include <fstream>

// The game's plain-text log: one line per message, flushed at once so that a
// crash never loses the line that explains it.
class GameLog {
  public:
    static constexpr int kMessageSize = 256;

    bool open(const char* path);
    bool good() const { return stream.good(); }
    void write(const char* message);
    // printf-style; the message is cut to kMessageSize characters.
    void writef(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void close();

  private:
    std::ofstream stream;
};

GameLog& getGameLog();
