#pragma once

#include <cstdint>
#include <vector>

#include "SDL.h"

// The game's picture as a video frame's planes: Y at the picture's size times `scale`,
// each pixel repeated (nearest neighbour, so the blocks stay sharp), and U and V at half
// that, as 4:2:0 wants. Studio-range BT.601, what decoders assume of an unmarked stream.
class PicturePlanes {
  public:
    PicturePlanes(int pictureWidth, int pictureHeight, int scale);

    void take(const SDL_Surface* screen);

    int width() const { return w; }
    int height() const { return h; }
    const std::uint8_t* y() const { return luma.data(); }
    const std::uint8_t* u() const { return blue.data(); }
    const std::uint8_t* v() const { return red.data(); }

  private:
    int sourceWidth;
    int sourceHeight;
    int by;
    int w;
    int h;
    // The picture's own Y, U and V, one each a pixel, before scaling.
    std::vector<std::uint8_t> pictureY, pictureU, pictureV;
    std::vector<std::uint8_t> luma, blue, red;
    std::vector<int> chromaColumn;  // the picture's column under each chroma sample
};
