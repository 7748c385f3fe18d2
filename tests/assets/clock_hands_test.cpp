// The clock hand overlays are blitted with red as the colour key, so any
// pixel that is not exactly red, white or black would show as a fringe, and
// anything non-red away from the hand would show up on the clock face.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "screens/screen_registry.h"
#include "screens/time.h"
#include "shell/asset_manifest.h"
#include "shell/playfield.h"
#include "support/clock_markers.h"

namespace {

const int kW = kWindowWidth;
const int kH = kWindowHeight;
const int kCx = kWindowCentreX;
const int kCy = kWindowCentreY;
const int kMarker = Time::kMarkerSize;
const int kTipSlack = 4;        // the tip may overhang its marker this much
const double kMaxOffHand = 12;  // how far any hand pixel may be from its axis

struct HandCase {
    const AssetFile& file;
    int position;
};

// Every hand on the face, as the clock's own rows place them: LIFE's, QUIT's and one for
// each screen the clock offers.
std::vector<HandCase> clockHands() {
    std::vector<HandCase> hands = {{asset::kLifeHand, kLifePosition},
                                   {asset::kQuitHand, kQuitPosition}};
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition != kNotOnClock)
            hands.push_back({entry.clockHand, entry.clockPosition});
    return hands;
}

enum Colour { kRed, kWhite, kBlack, kOther };

Colour At(SDL_Surface* s, int x, int y) {
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);  // little-endian host
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    if (r == 255 && g == 0 && b == 0) return kRed;
    if (r == 255 && g == 255 && b == 255) return kWhite;
    if (r == 0 && g == 0 && b == 0) return kBlack;
    return kOther;
}

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(ClockHands, EachIsOneCleanHandToItsMarker) {
    ASSERT_EQ(kClockPositions, kPinnedMarkerPositions)
        << "a face of another size needs its corners";
    for (const HandCase& c : clockHands()) {
        const std::string path = std::string(HOLLOW_ASSETS_DIR "/") + c.file.path;
        SCOPED_TRACE(path);
        SDL_Surface* img = IMG_Load(path.c_str());
        ASSERT_NE(img, nullptr) << IMG_GetError();
        ASSERT_EQ(img->w, kW);
        ASSERT_EQ(img->h, kH);
        // Alpha or a transparent palette entry would fight the colour key.
        EXPECT_EQ(img->format->Amask, 0u) << "image has alpha";
        EXPECT_EQ(img->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA), 0u) << "image has transparency";
        SDL_LockSurface(img);

        const int marker_x = kPinnedMarkerCorners[c.position].x;
        const int marker_y = kPinnedMarkerCorners[c.position].y;
        const int tip_x = marker_x + kMarker / 2;
        const int tip_y = marker_y + kMarker / 2;
        int other = 0, white = 0, black = 0, strays = 0;
        double far_d = -1, worst_off = 0;
        int far_x = -1, far_y = -1;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                Colour col = At(img, x, y);
                if (col == kRed) continue;
                if (col == kOther) ++other;
                if (col == kWhite) ++white;
                if (col == kBlack) ++black;
                double d = std::hypot(x - kCx, y - kCy);
                if (d > far_d) far_d = d, far_x = x, far_y = y;
                double off = DistanceToSegment(x, y, kCx, kCy, tip_x, tip_y);
                worst_off = std::max(worst_off, off);
                if (off > kMaxOffHand) ++strays;
            }
        }

        EXPECT_EQ(other, 0) << "pixels neither red, white nor black";
        EXPECT_GT(white, 0) << "no white body: invisible on the black face";
        EXPECT_GT(black, 0) << "no black outline: invisible over white markers";
        EXPECT_EQ(strays, 0) << "non-red pixels up to " << worst_off << " px away from the hand";
        EXPECT_TRUE(far_x >= marker_x - kTipSlack && far_x < marker_x + kMarker + kTipSlack &&
                    far_y >= marker_y - kTipSlack && far_y < marker_y + kMarker + kTipSlack)
            << "hand ends at " << far_x << "," << far_y << ", marker at " << marker_x << ","
            << marker_y;

        // Unbroken white from the centre all the way to the marker's centre.
        int gaps = 0;
        const int steps = 400;
        for (int i = 0; i <= steps; ++i) {
            int x = int(std::lround(kCx + (tip_x - kCx) * double(i) / steps));
            int y = int(std::lround(kCy + (tip_y - kCy) * double(i) / steps));
            if (At(img, x, y) != kWhite) ++gaps;
        }
        EXPECT_EQ(gaps, 0) << "hand is not solid white along its axis";
        EXPECT_EQ(At(img, tip_x, tip_y), kWhite) << "marker centre not covered";

        SDL_UnlockSurface(img);
        SDL_FreeSurface(img);
    }
}

// Every image of the manifest is a hand on the clock's face.
TEST(ClockHands, CoverEveryImageOfTheManifest) {
    const std::vector<HandCase> hands = clockHands();
    for (const AssetFile* file : kAssetManifest) {
        if (file->kind != AssetKind::Image) continue;
        bool inTable = false;
        for (const HandCase& c : hands) inTable = inTable || &c.file == file;
        EXPECT_TRUE(inTable) << file->path;
    }
}

}  // namespace
