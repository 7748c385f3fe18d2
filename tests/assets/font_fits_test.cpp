// The shipped font through SDL_ttf exactly as the game measures it: its pixel size,
// its crisp edges, and texts placed by a rule from their own size.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "shell/asset_manifest.h"

namespace {

const std::string kFontPath = std::string(HOLLOW_ASSETS_DIR "/") + asset::kFont.path;
const int kWindowW = 768;
const int kWindowH = 480;

struct Size {
    int w = 0;
    int h = 0;
};

class FontFits : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        small_ = TTF_OpenFont(kFontPath.c_str(), 24);
        large_ = TTF_OpenFont(kFontPath.c_str(), 48);
    }
    static void TearDownTestSuite() {
        if (small_) TTF_CloseFont(small_);
        if (large_) TTF_CloseFont(large_);
        small_ = large_ = nullptr;
        TTF_Quit();
    }
    void SetUp() override {
        ASSERT_NE(small_, nullptr) << kFontPath << ": " << TTF_GetError();
        ASSERT_NE(large_, nullptr) << kFontPath << ": " << TTF_GetError();
    }

    static TTF_Font* Font(int pt) { return pt == 48 ? large_ : small_; }

    static Size Measure(int pt, const std::string& text) {
        Size s;
        EXPECT_EQ(TTF_SizeText(Font(pt), text.c_str(), &s.w, &s.h), 0) << TTF_GetError();
        return s;
    }

    static TTF_Font* small_;
    static TTF_Font* large_;
};

TTF_Font* FontFits::small_ = nullptr;
TTF_Font* FontFits::large_ = nullptr;

// Layout positions assume one font pixel is 2 px at 24 pt and 4 px at 48 pt
// (8x8 cells); the unscaled font is 1.5 times wider.
TEST_F(FontFits, FontPixelIsTwoPixelsAt24AndFourAt48) {
    struct Case {
        int pt;
        const char* text;
        int width;
    };
    const Case cases[] = {
        {24, "Donation: ", 160},
        {24, "W", 16},
        {48, "IN GIRUM IMUS NOCTE", 608},
        {48, "M", 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Measure(c.pt, c.text).w, c.width) << c.pt << " pt \"" << c.text << "\"";
    }
}

// Blocky letters must come out with no grey edge pixels at the sizes we use.
TEST_F(FontFits, RendersCrispAtGameSizes) {
    const SDL_Color white = {255, 255, 255, 0};
    for (int pt : {24, 48}) {
        SDL_Surface* s = TTF_RenderText_Blended(Font(pt), "Hollow Orchard gjy 9!", white);
        ASSERT_NE(s, nullptr) << TTF_GetError();
        ASSERT_EQ(s->format->BytesPerPixel, 4);
        int partial = 0, solid = 0;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint32 a = (row[x] & s->format->Amask) >> s->format->Ashift;
                if (a == 255)
                    ++solid;
                else if (a != 0)
                    ++partial;
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        EXPECT_GT(solid, 0) << pt << " pt rendered nothing";
        EXPECT_EQ(partial, 0) << pt << " pt has " << partial << " blurred pixels";
    }
}

// The prayer panel's texts, on a panel narrower than the window. Every other text is
// read from the game itself by TextsFit (tests/screens/texts_fit_test.cpp).
TEST_F(FontFits, PrayerPanelTextsFitThePanel) {
    const int kPanelWidth = 504;
    EXPECT_LE(Measure(48, "PRAY").w, kPanelWidth);
    for (const char* t :
         {"* hold BUTTON", "* MEDITATE", "* release BUTTON", "all praise to DEITY!"})
        EXPECT_LE(Measure(24, t).w, kPanelWidth) << "\"" << t << "\"";
}

// Text placed by a rule from its own size must stay inside a region.
TEST_F(FontFits, PlacedTextsStayInTheirRegion) {
    struct Rect {
        int x, y, w, h;
    };
    using Place = std::function<Rect(Size)>;
    struct Case {
        const char* what;
        int pt;
        std::string text;
        Place place;
        Rect region;  // the text's rect must lie inside
    };
    auto at = [](int x, int y) { return Place([=](Size s) { return Rect{x, y, s.w, s.h}; }); };
    auto centred = [](int cx, int y) {
        return Place([=](Size s) { return Rect{cx - s.w / 2, y, s.w, s.h}; });
    };
    auto from_bottom = [](int cx, int bottom) {
        return Place([=](Size s) { return Rect{cx - s.w / 2, bottom - s.h, s.w, s.h}; });
    };
    auto left_mid = [](int x, int cy) {
        return Place([=](Size s) { return Rect{x, cy - s.h / 2, s.w, s.h}; });
    };
    auto right_mid = [](int right, int cy) {
        return Place([=](Size s) { return Rect{right - s.w, cy - s.h / 2, s.w, s.h}; });
    };
    const Rect window = {0, 0, kWindowW, kWindowH};
    const Rect wide = {0, -100000, 1000000, 200000};  // only x matters

    const std::vector<Case> cases = {
        {"clock", 24, "LIFE", centred(384, 9), window},
        {"clock", 24, "QUIT", from_bottom(384, 474), window},
        {"clock", 24, "born", left_mid(526, 78), window},
        {"clock", 24, "work", left_mid(599, 178), window},
        {"clock", 24, "play", left_mid(599, 301), window},
        {"clock", 24, "shop", left_mid(526, 401), window},
        {"clock", 24, "fuck", right_mid(241, 401), window},
        {"clock", 24, "kids", right_mid(168, 301), window},
        {"clock", 24, "pray", right_mid(168, 178), window},
        {"clock", 24, "dead", right_mid(241, 78), window},
        // Donation label ends where the number begins.
        {"donation label", 24, "Donation: ", at(136, 0), {136, wide.y, 332 - 136, wide.h}},
        {"donation number", 24, "9999", at(332, 0), {332, 0, 280, 45}},
        // The mode picture stands at x 252.
        {"mode label", 24, "Mode:", at(136, 171), {136, 171, 252 - 1 - 136, wide.h}},
        {"orgasm panel", 48, "ORGASM!", at(0, 0), {0, 0, 248, 378}},
        {"orgasm panel", 24, "ORGASM!", at(0, 0), {0, 0, 248, 378}},
        {"left half", 24, "orgasm", at(202, 216), {132, wide.y, 380 - 132, wide.h}},
        {"right half", 24, "orgasm", at(455, 216), {388, wide.y, 636 - 388, wide.h}},
    };

    for (const Case& c : cases) {
        Size s = Measure(c.pt, c.text);
        Rect r = c.place(s);
        const Rect& g = c.region;
        bool inside = r.x >= g.x && r.y >= g.y && r.x + r.w <= g.x + g.w && r.y + r.h <= g.y + g.h;
        EXPECT_TRUE(inside) << c.what << ": " << c.pt << " pt \"" << c.text << "\" (" << s.w << "x"
                            << s.h << ") at " << r.x << "," << r.y << " spans x " << r.x << ".."
                            << r.x + r.w << " y " << r.y << ".." << r.y + r.h << ", allowed x "
                            << g.x << ".." << g.x + g.w << " y " << g.y << ".." << g.y + g.h;
    }
}

}  // namespace
