/*
 * Converts a 32-bit picture into the luma and two chroma planes of a video frame, enlarged by
 * repeating pixels. Colours are converted once at the picture's own size; luma is then spread over
 * square blocks, and chroma is sampled at half the enlarged width and height. The constructor
 * sizes every buffer and take only overwrites them, so a surface must be at least as large as the
 * size given there.
 */
#include "video/picture_planes.h"

#include <cstring>

#include "demo/frame_checksum.h"

namespace {
// BT.601 in studio range, in fixed point (1 << kShift).
constexpr int kShift = 16;
// Half of one in fixed point, added before the shift so that it rounds to the nearest level.
constexpr int kHalf = 1 << (kShift - 1);
constexpr int kLumaFloor = 16;
constexpr int kChromaMid = 128;
// White sums to 56284 * 255, which rounds to 219 and becomes 235 with the floor added; black stays
// at 16.
constexpr int kYr = 16829, kYg = 33039, kYb = 6416;
// Each chroma row sums to zero, so any grey lands exactly on 128. A change to one weight must be
// balanced in the others.
constexpr int kUr = -9714, kUg = -19070, kUb = 28784;
constexpr int kVr = 28784, kVg = -24103, kVb = -4681;
constexpr unsigned kByte = 0xFF;
constexpr int kRedShift = 16, kGreenShift = 8;
// The scale every video has unless asked: its loops written out.
constexpr int kDefaultScale = 2;

// Chroma sums may be negative, and the shift rounds them down: full yellow's U of -7339920 becomes
// -112, then 16 with the offset. The weights keep results between 16 and 240, so the cast loses
// nothing.
std::uint8_t level(int fixed, int offset) {
    return static_cast<std::uint8_t>(((fixed + kHalf) >> kShift) + offset);
}
}  // namespace

PicturePlanes::PicturePlanes(int pictureWidth, int pictureHeight, int scale)
    : sourceWidth(pictureWidth),
      sourceHeight(pictureHeight),
      by(scale),
      w(pictureWidth * scale),
      h(pictureHeight * scale) {
    const std::size_t picture = static_cast<std::size_t>(pictureWidth) * pictureHeight;
    pictureY.resize(picture);
    pictureU.resize(picture);
    pictureV.resize(picture);
    luma.resize(static_cast<std::size_t>(w) * h);
    // Chroma has one sample for each 2x2 block of the enlarged picture; an odd last row or column
    // gets none of its own.
    blue.resize(static_cast<std::size_t>(w / 2) * (h / 2));
    red.resize(blue.size());
    chromaColumn.resize(static_cast<std::size_t>(w / 2));
}

void PicturePlanes::take(const SDL_Surface* screen) {
    const PixelRgb rgb(screen->format);
    const auto* pixels = static_cast<const Uint8*>(screen->pixels);
    std::uint8_t* const toY = pictureY.data();
    std::uint8_t* const toU = pictureU.data();
    std::uint8_t* const toV = pictureV.data();
    // Pixel art runs in long stretches of one colour: each colour converted once a run.
    Uint32 last = 0;
    std::uint8_t y = level(0, kLumaFloor), u = level(0, kChromaMid), v = level(0, kChromaMid);
    // Needed because last starts at 0, which may also be the first pixel's value. The run carries
    // on from one row to the next.
    bool first = true;
    for (int row = 0; row < sourceHeight; ++row) {
        // Rows are stepped by pitch, in bytes, since a surface may pad them.
        const auto* line = reinterpret_cast<const Uint32*>(pixels + row * screen->pitch);
        const std::size_t at = static_cast<std::size_t>(row) * sourceWidth;
        for (int x = 0; x < sourceWidth; ++x) {
            const Uint32 pixel = line[x];
            if (first || pixel != last) {
                first = false;
                last = pixel;
                const Uint32 p = rgb(pixel);
                const int r = static_cast<int>((p >> kRedShift) & kByte);
                const int g = static_cast<int>((p >> kGreenShift) & kByte);
                const int b = static_cast<int>(p & kByte);
                y = level(kYr * r + kYg * g + kYb * b, kLumaFloor);
                u = level(kUr * r + kUg * g + kUb * b, kChromaMid);
                v = level(kVr * r + kVg * g + kVb * b, kChromaMid);
            }
            toY[at + x] = y;
            toU[at + x] = u;
            toV[at + x] = v;
        }
    }
    // Each row of the picture written once, then repeated: no division per pixel.
    for (int row = 0; row < sourceHeight; ++row) {
        const std::uint8_t* from = &pictureY[static_cast<std::size_t>(row) * sourceWidth];
        // The first of the enlarged rows that this picture row fills; row 3 at scale 4 starts at
        // luma row 12.
        std::uint8_t* to = &luma[static_cast<std::size_t>(row) * by * w];
        if (by == kDefaultScale) {
            for (int x = 0; x < sourceWidth; ++x) to[2 * x] = to[2 * x + 1] = from[x];
        } else {
            // This loop moves the pointer itself, so the copies below work out the row's start
            // again.
            for (int x = 0; x < sourceWidth; ++x)
                for (int again = 0; again < by; ++again) *to++ = from[x];
        }
        for (int again = 1; again < by; ++again)
            std::memcpy(&luma[(static_cast<std::size_t>(row) * by + again) * w],
                        &luma[static_cast<std::size_t>(row) * by * w], static_cast<std::size_t>(w));
    }
    // Each chroma sample from the picture's pixel under its block's first: at an even
    // scale every block lies inside one pixel, so nothing is blurred.
    const int chromaWidth = w / 2;
    // Maps a chroma column to its picture column: at scale 3, columns 0 to 3 read pixels 0, 0, 1
    // and 2; at scale 1, every second pixel is read. Worked out once here, it spares a division
    // per sample.
    for (int x = 0; x < chromaWidth; ++x) chromaColumn[static_cast<std::size_t>(x)] = x * 2 / by;
    const int* const column = chromaColumn.data();
    for (int row = 0; row < h / 2; ++row) {
        // The same mapping for rows.
        const std::size_t from = static_cast<std::size_t>(row * 2 / by) * sourceWidth;
        const std::uint8_t* const fromU = &pictureU[from];
        const std::uint8_t* const fromV = &pictureV[from];
        std::uint8_t* const rowU = &blue[static_cast<std::size_t>(row) * chromaWidth];
        std::uint8_t* const rowV = &red[static_cast<std::size_t>(row) * chromaWidth];
        if (by == kDefaultScale) {
            // The chroma planes at 2x are the picture's own.
            std::memcpy(rowU, fromU, static_cast<std::size_t>(chromaWidth));
            // At this scale x * 2 / by is x itself, so whole rows can be copied without the column
            // table.
            std::memcpy(rowV, fromV, static_cast<std::size_t>(chromaWidth));
            continue;
        }
        for (int x = 0; x < chromaWidth; ++x) {
            rowU[x] = fromU[column[x]];
            rowV[x] = fromV[column[x]];
        }
    }
}
