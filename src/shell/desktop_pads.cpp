#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>

#include "shell/button_state.h"
#include "shell/game_pads.h"

// SDL 1.2 has no word for a pad plugged in: its joystick subsystem counts the pads when
// it starts, so a look starts it again. The look is made only while no pad is open, so
// no held button is ever lost to it.
//
// sdl12-compat presents a pad in SDL's game-controller layout, and hides every pad it
// has no mapping for, when SDL12COMPAT_USE_GAME_CONTROLLERS is on as its joystick
// subsystem starts; the game looks for such a pad first, then for any pad in its own
// numbering. A player's own setting of it is kept, and its layout alone looked in; SDL 1.2
// itself reads every pad in its own numbering.

namespace {
constexpr const char* kControllersSetting = "SDL12COMPAT_USE_GAME_CONTROLLERS";
// sdl12-compat numbers itself 1.2.50 and up; SDL 1.2 itself has no mappings.
constexpr Uint8 kFirstCompatPatch = 50;

constexpr std::size_t kLookedAtButtons = std::size(kPadMeanings);

struct PadSearch {
    bool open = false;
    bool lookTimed = false;  // the last look's time is known
    Uint32 lastLookMs = 0;
    SDL_Joystick* pad = nullptr;
    bool lookedAt = false;  // its buttons read by looking at them
    bool held[kLookedAtButtons] = {};
    bool frameBegun = false;
    std::deque<SDL_Event> changes;
};

PadSearch& search() {
    static PadSearch state;
    return state;
}

bool presentsControllers() {
    const SDL_version* linked = SDL_Linked_Version();
    return linked->major == 1 && linked->minor == 2 && linked->patch >= kFirstCompatPatch;
}

// The player's setting, read before the game ever sets it: off as SDL reads a flag.
bool playerSaysControllers(const char* setting) {
    return std::strcmp(setting, "0") != 0 && strcasecmp(setting, "false") != 0;
}

struct Layouts {
    PadLayout each[2];
    int count;
    bool setByGame;
};

const Layouts& layoutsToTry() {
    static const Layouts layouts = [] {
        if (!presentsControllers()) return Layouts{{PadLayout::Raw}, 1, false};
        const char* own = std::getenv(kControllersSetting);
        if (own != nullptr)
            return Layouts{
                {playerSaysControllers(own) ? PadLayout::Controller : PadLayout::Raw}, 1, false};
        return Layouts{{PadLayout::Controller, PadLayout::Raw}, 2, true};
    }();
    return layouts;
}

bool openIn(PadLayout layout, bool setByGame) {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (setByGame) setenv(kControllersSetting, layout == PadLayout::Controller ? "1" : "0", 1);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_Joystick* pad = SDL_NumJoysticks() == 0 ? nullptr : SDL_JoystickOpen(0);
    if (pad == nullptr) return false;
    readPadAs(layout);
    search().pad = pad;
    search().lookedAt = layout == PadLayout::Controller;
    return true;
}

bool findPad() {
    const Layouts& layouts = layoutsToTry();
    for (int i = 0; i < layouts.count; ++i)
        if (openIn(layouts.each[i], layouts.setByGame)) return true;
    return false;
}

SDL_Event buttonEvent(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// The buttons of the table in the open pad's layout, each change since the last look
// queued as SDL would have.
void lookAtButtons(PadSearch& state) {
    SDL_JoystickUpdate();
    for (std::size_t i = 0; i < kLookedAtButtons; ++i) {
        const PadMeaning& each = kPadMeanings[i];
        if (each.layout != padLayoutRead()) continue;
        const bool down = SDL_JoystickGetButton(state.pad, each.button) != 0;
        if (down == state.held[i]) continue;
        state.held[i] = down;
        state.changes.push_back(buttonEvent(each.button, down));
    }
}
}  // namespace

bool openFirstPad() {
    PadSearch& state = search();
    state = PadSearch{};
    readPadAs(PadLayout::Raw);
    state.open = findPad();
    return state.open;
}

void lookForPluggedPad(Uint32 nowMs) {
    PadSearch& state = search();
    if (state.open) return;
    if (!state.lookTimed) {
        state.lookTimed = true;
        state.lastLookMs = nowMs;
        return;
    }
    if (nowMs - state.lastLookMs < kPadLookEveryMs) return;
    state.lastLookMs = nowMs;
    state.open = findPad();
}

bool padButtonsLookedAt() {
    return search().open && search().lookedAt;
}

bool takePadEvent(SDL_Event* event, Uint32 nowMs) {
    PadSearch& state = search();
    if (!state.frameBegun) {
        state.frameBegun = true;
        lookForPluggedPad(nowMs);
        if (padButtonsLookedAt()) lookAtButtons(state);
    }
    if (state.changes.empty()) {
        state.frameBegun = false;
        return false;
    }
    *event = state.changes.front();
    state.changes.pop_front();
    return true;
}
