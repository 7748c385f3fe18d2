/*
 * Keeps replaced surfaces until paceFrame frees one in a frame's spare time or shutdownGame frees
 * the rest, which must happen before SDL closes.
 */
#include "shell/disposal_queue.h"

void SurfaceDisposalQueue::push(SDL_Surface* surface) {
    if (surface != nullptr) surfaces.push_back(surface);
}

void SurfaceDisposalQueue::freeOne() {
    if (surfaces.empty()) return;
    SDL_Surface* newest = surfaces.back();
    surfaces.pop_back();
    SDL_FreeSurface(newest);
}

void SurfaceDisposalQueue::freeAll() {
    while (!surfaces.empty()) freeOne();
}

SurfaceDisposalQueue& getDisposalQueue() {
    static SurfaceDisposalQueue queue;
    return queue;
}
