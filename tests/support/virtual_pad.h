#pragma once

#include "SDL.h"

// A pad plugged in by the test, as SDL 1.2 sees a real one: one of SDL2's virtual
// joysticks, reached under sdl12-compat, which runs on SDL2 in the same process. The
// test holds SDL2's joystick subsystem up for as long as a pad lives, as the kernel
// keeps a real pad: the game's looks for a plugged pad start SDL 1.2's joystick
// subsystem anew, which would otherwise unplug every virtual pad.
class VirtualPad {
  public:
    // A pad with SDL's game-controller layout (SDL names its buttons A, B, X, Y, Back,
    // Guide, Start, the sticks' clicks and the shoulders, in that order, and its axes the
    // sticks' and then the triggers), or one SDL knows no layout for.
    enum class Kind { Controller, Unmapped };
    static constexpr int kButtons = 11;
    static constexpr int kAxes = 6;
    static constexpr int kLeftTriggerAxis = 4;
    static constexpr int kRightTriggerAxis = 5;

    // Empty when this SDL 1.2 is not sdl12-compat or its SDL2 has no virtual joysticks.
    static const char* unavailableBecause();

    explicit VirtualPad(Kind kind);  // plugged in
    ~VirtualPad();                   // pulled out
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void setButton(int button, bool down);
    void setAxis(int axis, Sint16 value);

  private:
    int deviceIndex = -1;
    void* joystick = nullptr;  // SDL2's, for setting its state
};
