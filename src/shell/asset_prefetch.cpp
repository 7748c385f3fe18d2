/*
 * Decodes the manifest's images and sounds on a second thread while the main thread loads. The
 * constructor builds and sorts the list, then starts the thread, which claims one file at a time
 * under the lock and decodes it with the lock released. take, behind takeSound and takeImage,
 * hands over a finished file, leaves an unstarted one to its caller, or waits on progress. The
 * list keeps its size and order once the thread runs, so pointers into it stay valid across
 * unlocks.
 */
#include "shell/asset_prefetch.h"

#include <algorithm>

#include "SDL_image.h"
#include "screens/screen_registry.h"
#include "shell/assets.h"

namespace {
AssetPrefetch* active = nullptr;

Mix_Chunk* decodeSound(const std::string& relativePath) {
    const AssetPath path(relativePath.c_str());
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    return stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

SDL_Surface* decodeImage(const std::string& relativePath) {
    return IMG_Load(AssetPath(relativePath.c_str()).c_str());
}
}  // namespace

AssetPrefetch::AssetPrefetch() {
    for (const AssetFile* file : kAssetManifest) {
        if (file->kind == AssetKind::Image) assets.push_back({file->path, Kind::Image});
        if (file->kind == AssetKind::Sound) assets.push_back({file->path, Kind::Sound});
    }
    // Name order: the images, which the clock loads first, then the sounds.
    std::sort(assets.begin(), assets.end(),
              [](const Asset& a, const Asset& b) { return a.relativePath < b.relativePath; });
    decoder = SDL_CreateThread(&AssetPrefetch::decodeAll, this);
    // With no thread nobody would ever notify, so the flag lets both waits in take pass at once
    // and return null.
    if (decoder == nullptr) finished = true;  // then every file is loaded as before
    active = this;
}

AssetPrefetch::~AssetPrefetch() {
    active = nullptr;
    // The decoder goes through its whole list before it ends. Only after this join may the assets
    // be read and freed without the lock.
    if (decoder != nullptr) SDL_WaitThread(decoder, nullptr);
    for (Asset& asset : assets) {
        if (asset.taken || asset.decoded == nullptr) continue;
        if (asset.kind == Kind::Sound)
            Mix_FreeChunk(static_cast<Mix_Chunk*>(asset.decoded));
        else
            SDL_FreeSurface(static_cast<SDL_Surface*>(asset.decoded));
    }
}

AssetPrefetch::Asset* AssetPrefetch::nextToDecode() {
    // Call with the lock held. The file a caller waits for jumps the queue; once it is started,
    // name order resumes.
    if (wanted != nullptr && !wanted->started) return wanted;
    const auto next = std::find_if(assets.begin(), assets.end(),
                                   [](const Asset& asset) { return !asset.started; });
    return next != assets.end() ? &*next : nullptr;
}

int AssetPrefetch::decodeAll(void* prefetch) {
    static_cast<AssetPrefetch*>(prefetch)->decodeInOrder();
    return 0;
}

void AssetPrefetch::decodeInOrder() {
    std::unique_lock<std::mutex> hold(lock);
    while (Asset* asset = nextToDecode()) {
        // Claimed before the lock is released, so take cannot give the same file to its caller as
        // well.
        asset->started = true;
        const Kind kind = asset->kind;
        const std::string path = asset->relativePath;
        hold.unlock();
        void* decoded = kind == Kind::Sound ? static_cast<void*>(decodeSound(path))
                                            : static_cast<void*>(decodeImage(path));
        hold.lock();
        asset->decoded = decoded;
        asset->done = true;
        if (decoded != nullptr) (kind == Kind::Sound ? decodedSound : decodedImage) = true;
        progress.notify_all();
    }
    finished = true;
    progress.notify_all();
}

void* AssetPrefetch::take(const char* relativePath, Kind kind) {
    std::unique_lock<std::mutex> hold(lock);
    const auto asset = std::find_if(assets.begin(), assets.end(), [&](const Asset& a) {
        return a.kind == kind && a.relativePath == relativePath;
    });
    if (asset != assets.end() && !asset->taken) {
        // Until one file of this kind has decoded, the caller waits even for a file not begun. The
        // first image asked for may wait, while a later unstarted one returns null at once.
        const bool kindReady = kind == Kind::Sound ? decodedSound : decodedImage;
        if (!asset->started && kindReady) {
            // Not begun yet: the caller decodes it at once, beside the decoder.
            asset->started = true;
            asset->taken = true;
            return nullptr;
        }
        wanted = &*asset;
        progress.wait(hold, [&] { return asset->done || finished; });
        if (asset->decoded != nullptr) {
            asset->taken = true;
            return asset->decoded;
        }
    }
    // A failure is loaded again by the caller alone, once the decoder is done.
    progress.wait(hold, [this] { return finished; });
    return nullptr;
}

Mix_Chunk* AssetPrefetch::takeSound(const char* relativePath) {
    return static_cast<Mix_Chunk*>(take(relativePath, Kind::Sound));
}

SDL_Surface* AssetPrefetch::takeImage(const char* relativePath) {
    return static_cast<SDL_Surface*>(take(relativePath, Kind::Image));
}

AssetPrefetch* activeAssetPrefetch() {
    return active;
}
