#pragma once

#include <cstdint>

#include "demo/demo.h"
#include "demo/demo_playback.h"
#include "shell/game.h"

// A demo's turns of the loop, as --check plays them, to where its readings run out; the
// checkpoints are the tools' own business.
class DemoFrames : public LoopListener {
  public:
    DemoFrames(const Demo& played, DemoPlayback& through) : demo(played), playback(through) {}
    bool beforeFrame(std::uint32_t frame) override {
        if (frame >= demo.frames) return false;
        playback.beginFrame(frame);
        return true;
    }
    bool frameRan(std::uint32_t, bool) override { return !playback.readingsRanOut(); }

  private:
    const Demo& demo;
    DemoPlayback& playback;
};
