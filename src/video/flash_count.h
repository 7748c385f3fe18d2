#pragma once

#include <cstdint>
#include <vector>

#include "SDL.h"
#include "demo/demo_capture.h"

// General flashes as the accessibility guidelines count them: a flash is a pair of
// opposing changes of relative luminance, each at least a tenth of the brightest, the
// darker state below 0.80; more than three in any one second is too many.
constexpr double kFlashLuminanceStep = 0.10;
constexpr double kFlashDarkerBelow = 0.80;
constexpr Uint32 kFlashPeriodMs = 1000;
constexpr int kTransitionsPerFlash = 2;
constexpr int kMostFlashesPerPeriod = 3;

// WCAG's relative luminance of an 8-bit sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(Uint8 red, Uint8 green, Uint8 blue);

// The worst second of one light's changes.
struct WorstPeriod {
    int transitions = 0;  // most transitions in any one second
    Uint32 fromMs = 0;    // where that second's first one falls

    double flashes() const { return static_cast<double>(transitions) / kTransitionsPerFlash; }
    bool tooMany() const { return transitions > kMostFlashesPerPeriod * kTransitionsPerFlash; }
};

// Transitions as they come, in time order, and the second that holds the most of them.
class TransitionCount {
  public:
    void add(Uint32 atMs);
    const WorstPeriod& worst() const { return most; }
    std::uint32_t total() const { return count; }

  private:
    static constexpr int kHeld = 64;  // more than a second of 16 ms frames can turn
    Uint32 recent[kHeld] = {};        // the transitions of the last second, oldest first
    int first = 0;
    int held = 0;
    std::uint32_t count = 0;
    WorstPeriod most;
};

// One light seen over time: each run of changes in one direction counts as a transition
// once, where it first spans the step with its darker end below the limit; a run that
// turns starts again from where it turned.
class LightTransitions : public TransitionCount {
  public:
    // True when this sight made a transition.
    bool see(float luminance, Uint32 atMs);

  private:
    float last = 0.0f;
    float runFrom = 0.0f;
    signed char direction = 0;
    bool seen = false;
    bool runCounted = false;
};

// The guidelines' least flashing area: a quarter of ten degrees of the eye's field,
// 341x256 px of a 1024x768 screen, here the game's picture shown a pixel to a pixel.
constexpr int kFlashAreaPixels = 341 * 256 / 4;

// A life's pictures as the eye meets them, each shown from its time to the next's: the
// picture's light as an analyser reads it (the average relative luminance of the whole
// picture); each cell of the static's grid on its own (a cell's average); and the cells
// together: a picture turns, cell by cell, where the cells that made a transition in it
// cover the least flashing area.
class FlashMeter : public PictureSink {
  public:
    static constexpr int kCellWidth = 4;
    static constexpr int kCellHeight = 3;

    bool picture(const SDL_Surface* screen, Uint32 atMs) override;

    const LightTransitions& areaAverage() const { return area; }
    const TransitionCount& cellByCell() const { return cellsTogether; }
    // The cell whose worst second is the worst of all, and where it is.
    const LightTransitions& worstCell(int* column, int* row) const;
    std::uint32_t pictures() const { return taken; }

  private:
    void measure(const SDL_Surface* screen);

    int columns = 0;
    LightTransitions area;
    TransitionCount cellsTogether;
    std::vector<LightTransitions> cells;
    std::vector<float> cellLight;
    float areaLight = 0.0f;
    std::vector<char> lastPixels;  // an unchanged picture's light is the last one's
    std::uint32_t taken = 0;
};
