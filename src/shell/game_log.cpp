/*
 * Writes the shared log file, with writef formatting into a fixed buffer and passing the result to
 * write.
 */
#include "shell/game_log.h"

#include <cstdarg>
#include <cstdio>

bool GameLog::open(const char* path) {
    stream.open(path, std::ios::out | std::ios::trunc);
    return stream.good();
}

void GameLog::write(const char* message) {
    // Messages before open or after close are dropped silently, the console copy included.
    if (!stream.is_open()) return;
#ifdef __EMSCRIPTEN__
    std::fputs(message, stdout);  // the page has no terminal: its lines go to the console too
#endif
    stream << message;
    stream.flush();
}

void GameLog::writef(const char* format, ...) {
    char message[kMessageSize];
    va_list args;
    va_start(args, format);
    // At most 255 characters fit, since vsnprintf keeps the last byte for the terminator.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    write(message);
}

void GameLog::close() {
    if (stream.is_open()) stream.close();
}

GameLog& getGameLog() {
    static GameLog log;
    return log;
}
