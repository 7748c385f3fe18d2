/*
 * Sorts each captured picture into refused, shown again or newly encoded. The bounds are checked
 * first, so a refused picture changes neither the length nor the copy kept for comparing. A new
 * picture replaces that copy and is scaled into the planes before encode reads them.
 */
#include "video/video_pictures.h"

#include <cstring>
#include <utility>

#include "shell/game.h"
#include "shell/playfield.h"

namespace {
constexpr Uint32 kMsPerSecond = 1000;
}  // namespace

VideoPictures::VideoPictures(int scale) : scaled(kWindowWidth, kWindowHeight, scale) {}

bool VideoPictures::picture(const SDL_Surface* screen, Uint32 atMs) {
    if (atMs > kLongestVideoMs)
        return refuse("the life is longer than a video may be, " +
                      std::to_string(kLongestVideoMs / kMsPerSecond) + " s");
    if (bytesHeld() > kMostPictureBytes)
        return refuse("its pictures are larger than a video may hold, " +
                      std::to_string(kMostPictureBytes) + " bytes");
    lastMs = atMs;
    const auto* pixels = static_cast<const char*>(screen->pixels);
    const std::size_t bytes = static_cast<std::size_t>(screen->pitch) * screen->h;
    // Whole rows are compared, pitch padding included, so a difference there also counts as a new
    // picture.
    if (!shown.empty() && shown.size() == bytes && std::memcmp(shown.data(), pixels, bytes) == 0)
        return showAgain(atMs);
    shown.assign(pixels, pixels + bytes);
    scaled.take(screen);
    return encode(scaled, atMs);
}

Uint32 VideoPictures::lengthMs() const {
    return lastMs + kFrameMs;
}

bool VideoPictures::refuse(std::string why) {
    // Once set, this is what problem() reports, ahead of the encoder's own message.
    refused = std::move(why);
    return false;
}
