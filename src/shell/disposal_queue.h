#pragma once

#include <vector>

#include "SDL.h"

// Surfaces replaced during play are freed later, one per frame with time to spare.
// A surface pushed here belongs to the queue; the destructor never frees surfaces
// because SDL may already be gone at process exit.
class SurfaceDisposalQueue {
  public:
    void push(SDL_Surface* surface);
    void freeOne();  // newest first; nothing when empty
    void freeAll();
    std::size_t size() const { return surfaces.size(); }

  private:
    std::vector<SDL_Surface*> surfaces;
};

SurfaceDisposalQueue& getDisposalQueue();
