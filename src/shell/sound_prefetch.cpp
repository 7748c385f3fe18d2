/*
 * Decodes the game's sounds on a second thread while the screens load, so that take can hand over
 * finished chunks. One mutex guards the state of the sounds, and the progress condition wakes
 * takers after each decode and at the end. Null from take tells the caller to load the file
 * itself.
 */
#include "shell/sound_prefetch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shell/assets.h"

namespace {
namespace fs = std::filesystem;
constexpr const char* kSoundFolder = "sounds";
constexpr const char* kSoundExtension = ".ogg";

SoundPrefetch* active = nullptr;

// Every Ogg file below assets/sounds/, relative to assets/, in name order.
std::vector<std::string> soundFiles() {
    std::vector<std::string> found;
    const fs::path root = AssetPath("").c_str();
    // With an error code a missing folder gives an empty list instead of an exception.
    std::error_code error;
    for (fs::recursive_directory_iterator it(root / kSoundFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == kSoundExtension && it->is_regular_file(error)) {
            // Forward slashes and the 'sounds/' prefix matter, since take compares these names
            // character by character.
            found.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

Mix_Chunk* decode(const std::string& relativePath) {
    const AssetPath path(relativePath.c_str());
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 makes SDL_mixer close the stream, whether or not the decoding succeeds.
    return stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}
}  // namespace

SoundPrefetch::SoundPrefetch() {
    // Filled before the thread starts and never resized after, because the decoder and wanted hold
    // pointers into it.
    for (std::string& file : soundFiles()) sounds.push_back(Sound{std::move(file)});
    decoder = SDL_CreateThread(&SoundPrefetch::decodeAll, this);
    // Setting finished also keeps take from waiting for a thread that does not exist.
    if (decoder == nullptr) finished = true;  // then every sound is loaded as before
    active = this;
}

SoundPrefetch::~SoundPrefetch() {
    active = nullptr;
    // The decoder uses this object's members, so it has to end first; it works through the sounds
    // still left before it does.
    if (decoder != nullptr) SDL_WaitThread(decoder, nullptr);
    for (Sound& sound : sounds) {
        // A taken chunk belongs to whoever took it.
        if (!sound.taken && sound.chunk != nullptr) Mix_FreeChunk(sound.chunk);
    }
}

// Call with the lock held. A sound someone is waiting for jumps the queue; otherwise the list
// order decides.
SoundPrefetch::Sound* SoundPrefetch::nextToDecode() {
    if (wanted != nullptr && !wanted->started) return wanted;
    const auto next = std::find_if(sounds.begin(), sounds.end(),
                                   [](const Sound& sound) { return !sound.started; });
    return next != sounds.end() ? &*next : nullptr;
}

int SoundPrefetch::decodeAll(void* prefetch) {
    static_cast<SoundPrefetch*>(prefetch)->decodeInOrder();
    return 0;
}

void SoundPrefetch::decodeInOrder() {
    std::unique_lock<std::mutex> hold(lock);
    while (Sound* sound = nextToDecode()) {
        // Marked under the lock so that take cannot claim the same sound, then unlocked so that
        // takers are not held up by a slow decode.
        sound->started = true;
        hold.unlock();
        Mix_Chunk* chunk = decode(sound->relativePath);
        hold.lock();
        sound->chunk = chunk;
        sound->decoded = true;
        decodedAny = decodedAny || chunk != nullptr;
        progress.notify_all();
    }
    finished = true;
    progress.notify_all();
}

void SoundPrefetch::waitUntilFinished(std::unique_lock<std::mutex>& hold) {
    progress.wait(hold, [this] { return finished; });
}

// Ends in one of three ways: a decoded chunk that the caller now owns, null at once for a sound
// the caller should decode alongside the thread, or null after the decoder has finished, for a
// sound that is unknown, already taken or failed to decode.
Mix_Chunk* SoundPrefetch::take(const char* relativePath) {
    std::unique_lock<std::mutex> hold(lock);
    const auto sound = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) {
        return s.relativePath == relativePath;
    });
    if (sound != sounds.end() && !sound->taken) {
        // Not begun yet: the caller decodes it at once, beside the decoder, rather than
        // wait for its turn; once one sound has decoded the mixer's Ogg support is up.
        if (!sound->started && decodedAny) {
            sound->started = true;
            sound->taken = true;
            return nullptr;
        }
        // The decoder looks at this when it picks its next sound, so the wait covers at most the
        // decode in progress and this one.
        wanted = &*sound;
        progress.wait(hold, [&] { return sound->decoded || finished; });
        if (sound->chunk != nullptr) {
            sound->taken = true;
            return sound->chunk;
        }
    }
    // A failure is loaded again by the caller alone, once the decoder is done.
    waitUntilFinished(hold);
    return nullptr;
}

SoundPrefetch* activeSoundPrefetch() {
    return active;
}
