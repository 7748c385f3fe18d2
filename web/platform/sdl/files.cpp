// SDL's streams in the browser: a file of the page's in-memory file system read through
// the C library, as SDL 1.2's SDL_RWFromFile reads one from a disk.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SDL_rwops.h"
#include "web_sdl.h"

namespace {
std::FILE* fileOf(SDL_RWops* stream) {
    return static_cast<std::FILE*>(stream->hidden.unknown.data1);
}

long seekFile(SDL_RWops* stream, long offset, int whence) {
    if (std::fseek(fileOf(stream), offset, whence) != 0) {
        web_sdl::setError("Error seeking in datastream");
        return -1;
    }
    return std::ftell(fileOf(stream));
}

size_t readFile(SDL_RWops* stream, void* into, size_t size, size_t count) {
    const size_t read = std::fread(into, size, count, fileOf(stream));
    if (read == 0 && std::ferror(fileOf(stream)) != 0)
        web_sdl::setError("Error reading from datastream");
    return read;
}

size_t writeFile(SDL_RWops* stream, const void* from, size_t size, size_t count) {
    const size_t written = std::fwrite(from, size, count, fileOf(stream));
    if (written == 0 && std::ferror(fileOf(stream)) != 0)
        web_sdl::setError("Error writing to datastream");
    return written;
}

int closeFile(SDL_RWops* stream) {
    const int closed = std::fclose(fileOf(stream));
    SDL_FreeRW(stream);
    return closed == 0 ? 0 : -1;
}
}  // namespace

extern "C" {

SDL_RWops* SDL_AllocRW(void) {
    auto* stream = static_cast<SDL_RWops*>(std::calloc(1, sizeof(SDL_RWops)));
    if (stream == nullptr) web_sdl::setError("Out of memory");
    return stream;
}

void SDL_FreeRW(SDL_RWops* stream) {
    std::free(stream);
}

// A file that cannot be opened gives NULL and SDL's own words for it.
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    if (file == nullptr || *file == '\0' || mode == nullptr || *mode == '\0') {
        web_sdl::setError("SDL_RWFromFile(): No file or no mode specified");
        return nullptr;
    }
    std::FILE* opened = std::fopen(file, mode);
    if (opened == nullptr) {
        web_sdl::setError("Couldn't open " + std::string(file));
        return nullptr;
    }
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        std::fclose(opened);
        return nullptr;
    }
    stream->seek = seekFile;
    stream->read = readFile;
    stream->write = writeFile;
    stream->close = closeFile;
    stream->hidden.unknown.data1 = opened;
    return stream;
}

}  // extern "C"
