/*
 * Plugs a virtual joystick into the SDL2 already loaded in this process, through function pointers
 * looked up by name. The lookup runs once, on first use, and keeps either the full set of calls or
 * a reason why they cannot be used. With a reason set, a pad is never attached, and its setters
 * and destructor do nothing.
 */
#include "support/virtual_pad.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {
// SDL2's calls, by name: the tests build against SDL 1.2's headers alone.
constexpr Uint32 kSdl2Joystick = 0x200;
constexpr int kSdl2GameController = 1;
constexpr int kSdl2Wheel = 2;  // a kind SDL2 makes no layout for
constexpr int kHats = 0;

struct Sdl2 {
    int (*initSubSystem)(Uint32) = nullptr;
    int (*attach)(int, int, int, int) = nullptr;
    int (*detach)(int) = nullptr;
    void* (*open)(int) = nullptr;
    void (*close)(void*) = nullptr;
    int (*setButton)(void*, int, Uint8) = nullptr;
    int (*setAxis)(void*, int, Sint16) = nullptr;
    // Null means every call was found; the pointers may be used only then.
    const char* missing = nullptr;
};

template <typename Call>
void find(void* library, const char* name, Call* call, const char** missing) {
    *call = reinterpret_cast<Call>(dlsym(library, name));
    // The first failure is kept, and a later call that is found does not clear it.
    if (*call == nullptr && *missing == nullptr) *missing = "SDL2 here has no virtual joysticks";
}

const Sdl2& sdl2() {
    // Built on the first call and kept for the whole process. A first call made before SDL2 is
    // loaded would therefore fix the failure for good.
    static const Sdl2 calls = [] {
        Sdl2 found;
        // sdl12-compat has loaded SDL2 by now; SDL 1.2 itself has not.
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) {
            found.missing = "this SDL 1.2 is not sdl12-compat: no SDL2 to plug a pad into";
            return found;
        }
        find(library, "SDL_InitSubSystem", &found.initSubSystem, &found.missing);
        find(library, "SDL_JoystickAttachVirtual", &found.attach, &found.missing);
        find(library, "SDL_JoystickDetachVirtual", &found.detach, &found.missing);
        find(library, "SDL_JoystickOpen", &found.open, &found.missing);
        find(library, "SDL_JoystickClose", &found.close, &found.missing);
        find(library, "SDL_JoystickSetVirtualButton", &found.setButton, &found.missing);
        find(library, "SDL_JoystickSetVirtualAxis", &found.setAxis, &found.missing);
        if (found.missing == nullptr) {
            // The dummy video driver has no window to have focus: SDL2 would drop a pad's
            // events as if the game were in the background.
            setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
            // SDL2 counts these starts and this one is not given back here, so a matching stop
            // elsewhere leaves the subsystem, and the pads in it, up.
            found.initSubSystem(kSdl2Joystick);
        }
        return found;
    }();
    return calls;
}
}  // namespace

const char* VirtualPad::unavailableBecause() {
    return sdl2().missing == nullptr ? "" : sdl2().missing;
}

VirtualPad::VirtualPad(Kind kind) {
    const Sdl2& calls = sdl2();
    if (calls.missing != nullptr) return;
    deviceIndex = calls.attach(kind == Kind::Controller ? kSdl2GameController : kSdl2Wheel, kAxes,
                               kButtons, kHats);
    // A negative index means the attach failed; `joystick` then stays null.
    if (deviceIndex >= 0) joystick = calls.open(deviceIndex);
}

VirtualPad::~VirtualPad() {
    // The handle is closed before its device is taken away.
    if (joystick != nullptr) sdl2().close(joystick);
    if (deviceIndex >= 0) sdl2().detach(deviceIndex);
}

void VirtualPad::setButton(int button, bool down) {
    if (joystick != nullptr) sdl2().setButton(joystick, button, down ? 1 : 0);
}

void VirtualPad::setAxis(int axis, Sint16 value) {
    if (joystick != nullptr) sdl2().setAxis(joystick, axis, value);
}
