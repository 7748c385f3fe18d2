#include "shell/window_scale.h"

#include <gtest/gtest.h>

#include "shell/button_state.h"

namespace {
TEST(WindowScale, IsTheLargestWholeScaleInThreeQuartersOfTheDesktop) {
    const struct {
        int width, height, scale;
    } desktops[] = {
        {1280, 1024, 1}, {1920, 1080, 1}, {2560, 1440, 2}, {3840, 2160, 3},
        {2048, 1280, 2},  // 1536x960 is exactly three quarters each way
        {2047, 1280, 1},  // a pixel short in width
        {2048, 1279, 1},  // and in height
        {5120, 1440, 2},  // an ultra-wide screen: its height decides
        {800, 600, 1},    {640, 480, 1},  // smaller than the picture: still 1
        {7680, 4320, 6},  {30720, 17280, 8},  // never more than 8
    };
    for (const auto& d : desktops) {
        EXPECT_EQ(scaleForDesktop(d.width, d.height), d.scale) << d.width << "x" << d.height;
    }
}

SDL_Event keyDown(SDLKey key, SDLMod mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

// F11 and Alt+Enter switch to and from fullscreen and are nothing else to the game.
TEST(WindowScale, FullscreenKeysAreNeitherTheButtonNorQuit) {
    const struct {
        SDLKey key;
        int mod;
        bool toggles;
    } keys[] = {
        {SDLK_F11, KMOD_NONE, true},     {SDLK_F11, KMOD_LSHIFT, true},
        {SDLK_RETURN, KMOD_LALT, true},  {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_KP_ENTER, KMOD_LALT, true}, {SDLK_RETURN, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LCTRL, false}, {SDLK_F10, KMOD_NONE, false},
        {SDLK_x, KMOD_LALT, false},       {SDLK_ESCAPE, KMOD_NONE, false},
    };
    for (const auto& k : keys) {
        const SDL_Event event = keyDown(k.key, static_cast<SDLMod>(k.mod));
        EXPECT_EQ(isFullscreenToggle(event), k.toggles) << k.key << " mod " << k.mod;
        if (!k.toggles) continue;
        ButtonState button;
        EXPECT_EQ(applyInputEvent(event, button), InputEdge::None);
        EXPECT_TRUE(button.up);
        EXPECT_FALSE(button.pressed);
    }
    SDL_Event up = keyDown(SDLK_F11, KMOD_NONE);
    up.type = SDL_KEYUP;
    EXPECT_FALSE(isFullscreenToggle(up));
}

TEST(WindowScale, OnlySdl12CompatCanScale) {
    const struct {
        Uint8 major, minor, patch;
        bool scales;
    } versions[] = {
        {1, 2, 15, false},  // the last classic SDL 1.2
        {1, 2, 50, true},   {1, 2, 60, true},  {1, 2, 68, true},
        {2, 0, 50, false},
    };
    for (const auto& v : versions) {
        const SDL_version linked{v.major, v.minor, v.patch};
        EXPECT_EQ(sdlCanScale(linked), v.scales)
            << int(v.major) << "." << int(v.minor) << "." << int(v.patch);
    }
}
}  // namespace
