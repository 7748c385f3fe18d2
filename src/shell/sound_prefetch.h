#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SDL_mixer.h"
#include "SDL_thread.h"

// While the screens load, a second thread decodes every Ogg file under
// "assets/sounds/" in name order, so the main thread's loadSound mostly finds its
// sound ready; one the decoder has not begun, the main thread decodes itself beside
// it instead of waiting. Only what decoded cleanly is handed over: a sound that
// failed is loaded again by the main thread after the decoder has stopped, so a
// broken file fails there with the same error text and log line, at the same point,
// as without this. Lives from the open mixer to the end of start-up; the sounds
// nobody took are freed when it ends.
class SoundPrefetch {
  public:
    SoundPrefetch();
    ~SoundPrefetch();
    SoundPrefetch(const SoundPrefetch&) = delete;
    SoundPrefetch& operator=(const SoundPrefetch&) = delete;

    // The decoded sound at `relativePath` (below "assets/"), now owned by the caller;
    // null when the caller must load it itself, which it then may at once.
    Mix_Chunk* take(const char* relativePath);

  private:
    struct Sound {
        std::string relativePath;
        Mix_Chunk* chunk = nullptr;
        bool started = false;
        bool decoded = false;  // tried, whether or not it worked
        bool taken = false;
    };
    static int decodeAll(void* prefetch);
    void decodeInOrder();
    Sound* nextToDecode();
    void waitUntilFinished(std::unique_lock<std::mutex>& hold);

    std::vector<Sound> sounds;
    std::mutex lock;
    std::condition_variable progress;
    Sound* wanted = nullptr;
    bool decodedAny = false;
    bool finished = false;
    // An SDL thread, so SDL frees what it keeps per thread (a failed load's error text).
    SDL_Thread* decoder = nullptr;
};

// The prefetch loadSound asks first, or null.
SoundPrefetch* activeSoundPrefetch();
