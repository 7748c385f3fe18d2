/*
 * Each wrapper here forwards to SDL's own function and keeps one process-wide set of live surface
 * pointers up to date. Creation wrappers pass their result through remember, and SDL_FreeSurface
 * removes a pointer when its last reference goes. The census queries read the same set under the
 * same mutex. That mutex is not recursive, so it is never held while SDL's own function runs,
 * which may itself enter another wrapper.
 */
#include "surface_census.h"

#include <dlfcn.h>

#include <mutex>
#include <unordered_set>

#include "SDL.h"

namespace {
struct Census {
    std::mutex lock;
    std::unordered_set<const SDL_Surface*> live;
    std::size_t made = 0;
    Census() { live.reserve(8192); }  // no rehash noise in heap samples
};

Census& state() {
    static Census* census = new Census;  // never destroyed: SDL may free surfaces at exit
    return *census;
}

// A failed creation is passed on uncounted. A pointer already in the set does not raise made, so a
// surface that goes through two nested wrappers counts once.
SDL_Surface* remember(SDL_Surface* surface) {
    if (surface == nullptr) return surface;
    Census& c = state();
    std::lock_guard<std::mutex> hold(c.lock);
    if (c.live.insert(surface).second) ++c.made;
    return surface;
}

// RTLD_NEXT searches after this object, so it skips the wrapper of the same name, which would
// otherwise call itself forever.
template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

namespace census {
std::size_t liveSurfaces() {
    Census& c = state();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.live.size();
}
// Only the address is compared, so a freed surface may be asked about.
bool isLive(const void* surface) {
    Census& c = state();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.live.count(static_cast<const SDL_Surface*>(surface)) != 0;
}
std::size_t surfacesMade() {
    Census& c = state();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.made;
}
}  // namespace census

extern "C" {
SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 r,
                                  Uint32 g, Uint32 b, Uint32 a) {
    using Fn = SDL_Surface* (*)(Uint32, int, int, int, Uint32, Uint32, Uint32, Uint32);
    static const Fn real = next<Fn>("SDL_CreateRGBSurface");
    return remember(real(flags, width, height, depth, r, g, b, a));
}

SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch,
                                      Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    using Fn = SDL_Surface* (*)(void*, int, int, int, int, Uint32, Uint32, Uint32, Uint32);
    static const Fn real = next<Fn>("SDL_CreateRGBSurfaceFrom");
    return remember(real(pixels, width, height, depth, pitch, r, g, b, a));
}

SDL_Surface* SDL_ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags) {
    using Fn = SDL_Surface* (*)(SDL_Surface*, SDL_PixelFormat*, Uint32);
    static const Fn real = next<Fn>("SDL_ConvertSurface");
    return remember(real(source, format, flags));
}

SDL_Surface* SDL_DisplayFormat(SDL_Surface* source) {
    using Fn = SDL_Surface* (*)(SDL_Surface*);
    static const Fn real = next<Fn>("SDL_DisplayFormat");
    return remember(real(source));
}

SDL_Surface* SDL_DisplayFormatAlpha(SDL_Surface* source) {
    using Fn = SDL_Surface* (*)(SDL_Surface*);
    static const Fn real = next<Fn>("SDL_DisplayFormatAlpha");
    return remember(real(source));
}

void SDL_FreeSurface(SDL_Surface* surface) {
    using Fn = void (*)(SDL_Surface*);
    static const Fn real = next<Fn>("SDL_FreeSurface");
    if (surface != nullptr && surface->refcount <= 1) {
        // Erased before the real free: afterwards another thread could be given the same address,
        // and a late erase would drop its new entry.
        Census& c = state();
        std::lock_guard<std::mutex> hold(c.lock);
        c.live.erase(surface);
    }
    real(surface);
}
}
