/*
 * Measures how often pictures flash. Each picture is reduced to a mean light per cell and one for
 * the whole, measured again only when its bytes change, and each light feeds its own
 * LightTransitions, which picks transitions out of the rises and falls. TransitionCount keeps a
 * sliding window of their times and remembers it at its fullest. Cells that turn in the same
 * picture count together as one transition when they cover enough area. Times must not go
 * backwards, because ages are unsigned differences.
 */
#include "video/flash_count.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "demo/frame_checksum.h"

namespace {
// sRGB's curve back to linear light, and each channel's share of luminance.
constexpr double kLinearBelow = 0.03928;
constexpr double kLinearSlope = 12.92;
constexpr double kCurveOffset = 0.055;
constexpr double kCurveScale = 1.055;
constexpr double kCurvePower = 2.4;
constexpr double kRedShare = 0.2126, kGreenShare = 0.7152, kBlueShare = 0.0722;
constexpr double kLevels = 255.0;
constexpr int kRedShift = 16, kGreenShift = 8;
constexpr Uint32 kByte = 0xFF;

double linear(Uint8 level) {
    const double c = level / kLevels;
    return c <= kLinearBelow ? c / kLinearSlope
                             : std::pow((c + kCurveOffset) / kCurveScale, kCurvePower);
}

// Each channel's level to its share of a pixel's luminance.
struct LuminanceTables {
    // Filled once, so a pixel costs three lookups and two additions instead of three calls to pow.
    std::array<float, 256> red, green, blue;
    LuminanceTables() {
        for (int level = 0; level < 256; ++level) {
            const double l = linear(static_cast<Uint8>(level));
            red[level] = static_cast<float>(kRedShare * l);
            green[level] = static_cast<float>(kGreenShare * l);
            blue[level] = static_cast<float>(kBlueShare * l);
        }
    }
};

const LuminanceTables& tables() {
    static const LuminanceTables made;
    return made;
}
}  // namespace

double relativeLuminance(Uint8 red, Uint8 green, Uint8 blue) {
    return kRedShare * linear(red) + kGreenShare * linear(green) + kBlueShare * linear(blue);
}

// Lights of 0.2, 0.25, 0.35, 0.5 and 0.3 make two transitions: the rise from 0.2 first spans a
// tenth at 0.35, 0.5 only extends that run, and the fall is measured from 0.5 and counts at 0.3.
bool LightTransitions::see(float luminance, Uint32 atMs) {
    if (!seen) {
        seen = true;
        last = runFrom = luminance;
        return false;
    }
    // An equal light leaves direction and run alone, so a ramp that pauses is still one run.
    if (luminance == last) return false;
    const signed char now = luminance > last ? 1 : -1;
    if (direction != 0 && now != direction) {
        runFrom = last;
        runCounted = false;
    }
    direction = now;
    last = luminance;
    // In the lights' own precision, so a step of a tenth is a tenth.
    constexpr float kStep = static_cast<float>(kFlashLuminanceStep);
    constexpr float kDarker = static_cast<float>(kFlashDarkerBelow);
    const float darker = std::min(luminance, runFrom);
    if (!runCounted && std::fabs(luminance - runFrom) >= kStep && darker < kDarker) {
        runCounted = true;
        add(atMs);
        return true;
    }
    return false;
}

void TransitionCount::add(Uint32 atMs) {
    ++count;
    // A transition exactly one period old leaves the window: with times 0, 400 and 1000, the last
    // sees two held, not three.
    while (held > 0 && atMs - recent[first] >= kFlashPeriodMs) {
        first = (first + 1) % kHeld;
        --held;
    }
    if (held == kHeld) {  // never at a frame's pace; the oldest goes
        first = (first + 1) % kHeld;
        --held;
    }
    recent[(first + held) % kHeld] = atMs;
    ++held;
    // Strictly greater, so of equally full seconds the earliest is kept.
    if (held > most.transitions) {
        most.transitions = held;
        most.fromMs = recent[first];
    }
}

bool FlashMeter::picture(const SDL_Surface* screen, Uint32 atMs) {
    const auto* pixels = static_cast<const char*>(screen->pixels);
    const std::size_t bytes = static_cast<std::size_t>(screen->pitch) * screen->h;
    // The sizes are compared first, so memcmp never reads past lastPixels, which is empty before
    // the first picture.
    if (lastPixels.size() != bytes || std::memcmp(lastPixels.data(), pixels, bytes) != 0) {
        lastPixels.assign(pixels, pixels + bytes);
        measure(screen);
    }
    area.see(areaLight, atMs);
    int turned = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].see(cellLight[i], atMs)) ++turned;
    // With 12 pixels to a cell, 1819 cells (21828 pixels) reach the limit of 21824 and 1818 do
    // not.
    if (turned * kCellWidth * kCellHeight >= kFlashAreaPixels) cellsTogether.add(atMs);
    ++taken;
    return true;
}

void FlashMeter::measure(const SDL_Surface* screen) {
    // Pixels beyond the last whole cell, at the right and bottom, count in neither the cells nor
    // the average.
    columns = screen->w / kCellWidth;
    const int rows = screen->h / kCellHeight;
    const std::size_t cellCount = static_cast<std::size_t>(columns) * rows;
    // The cells' histories start over only when their number changes; cellLight is cleared each
    // time because the loop below adds to it.
    if (cells.size() != cellCount) cells.assign(cellCount, LightTransitions());
    cellLight.assign(cellCount, 0.0f);
    const PixelRgb rgb(screen->format);
    const LuminanceTables& t = tables();
    double total = 0.0;
    for (int y = 0; y < rows * kCellHeight; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        float* cellRow = cellLight.data() + static_cast<std::size_t>(y / kCellHeight) * columns;
        for (int x = 0; x < columns * kCellWidth; ++x) {
            const Uint32 p = rgb(row[x]);
            cellRow[x / kCellWidth] += t.red[(p >> kRedShift) & kByte] +
                                       t.green[(p >> kGreenShift) & kByte] + t.blue[p & kByte];
        }
    }
    constexpr float kPixelsPerCell = kCellWidth * kCellHeight;
    for (float& light : cellLight) {
        // Added before the division, so total is a sum over pixels, as the average below expects.
        total += light;
        light /= kPixelsPerCell;
    }
    areaLight = static_cast<float>(total / (static_cast<double>(cellCount) * kPixelsPerCell));
}

// Ties go to the first cell in row order. Index 10 in a grid 8 columns wide is column 2, row 1.
const LightTransitions& FlashMeter::worstCell(int* column, int* row) const {
    static const LightTransitions none;
    if (cells.empty()) {
        *column = *row = 0;
        return none;
    }
    std::size_t worst = 0;
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (cells[i].worst().transitions > cells[worst].worst().transitions) worst = i;
    *column = static_cast<int>(worst) % columns;
    *row = static_cast<int>(worst) / columns;
    return cells[worst];
}
