#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_thread.h"

// While the screens load, a second thread decodes every image and sound of the asset
// manifest, in name order, so the main thread's loadImage and loadSound mostly find
// their file ready; one the decoder has not begun, the main thread decodes itself
// beside it instead of waiting. Only
// what decoded cleanly is handed over: a file that failed is loaded again by the main
// thread after the decoder has stopped, so a broken file fails there with the same
// error text and log line, at the same point, as without this. Lives from the open
// mixer to the end of start-up; whatever nobody took is freed when it ends.
class AssetPrefetch {
  public:
    AssetPrefetch();
    ~AssetPrefetch();
    AssetPrefetch(const AssetPrefetch&) = delete;
    AssetPrefetch& operator=(const AssetPrefetch&) = delete;

    // The decoded file at `relativePath` (below "assets/"), now owned by the caller;
    // null when the caller must load it itself, which it then may at once.
    Mix_Chunk* takeSound(const char* relativePath);
    SDL_Surface* takeImage(const char* relativePath);

  private:
    enum class Kind { Image, Sound };
    struct Asset {
        std::string relativePath;
        Kind kind;
        void* decoded = nullptr;  // an SDL_Surface or a Mix_Chunk
        bool started = false;
        bool done = false;  // tried, whether or not it worked
        bool taken = false;
    };
    static int decodeAll(void* prefetch);
    void decodeInOrder();
    Asset* nextToDecode();
    void* take(const char* relativePath, Kind kind);

    std::vector<Asset> assets;
    std::mutex lock;
    std::condition_variable progress;
    Asset* wanted = nullptr;
    // Once a file of a kind has decoded here, its library is set up and both threads
    // may decode that kind at once.
    bool decodedImage = false;
    bool decodedSound = false;
    bool finished = false;
    // An SDL thread, so SDL frees what it keeps per thread (a failed load's error text).
    SDL_Thread* decoder = nullptr;
};

// The prefetch that loadImage and loadSound ask first, or null.
AssetPrefetch* activeAssetPrefetch();
