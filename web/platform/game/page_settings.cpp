#include <emscripten.h>

#include <algorithm>
#include <string>

#include "shell/settings_store.h"
#include "shell/sound_settings.h"

// The page keeps the player's settings in its storage (localStorage, under kStorageKey),
// which anyone with the browser's tools may have written: it is read like the desktop's
// file, and no more of it than the reader accepts.
namespace {
constexpr int kNothingKept = -1;
constexpr int kNoStorage = -2;
}  // namespace

// JavaScript, kept from clang-format, which would read it as C++.
// clang-format off

// The kept text's length in UTF-8 bytes, its first ROOM bytes written INTO; kNothingKept
// (-1), or kNoStorage (-2) when the browser keeps none for this page (storage turned off).
EM_JS(int, readPageSettings, (char* into, int room), {
    var text;
    try {
        text = window.localStorage.getItem('hollow-orchard.settings');
    } catch (e) {
        return -2;
    }
    if (text == null) return -1;
    var bytes = new TextEncoder().encode(text);
    HEAPU8.set(bytes.subarray(0, room), into);
    return bytes.length;
});

// True once kept; false when the browser would not (no storage, or full).
EM_JS(int, keepPageSettings, (const char* text, int length), {
    try {
        window.localStorage.setItem('hollow-orchard.settings',
                                    new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, tellPageSoundSettings, (int volumeStep, int muted, int steps), {
    if (Module['hollowSoundShown']) Module['hollowSoundShown'](volumeStep, !!muted, steps);
});

// clang-format on

std::string keptSettingsPlace() {
    return "the page's storage (hollow-orchard.settings)";
}

bool readKeptSettings(std::string* text, std::string* problem) {
    // One byte past the limit is enough to tell a text that is not ours.
    std::string bytes(kSoundSettingsTextBytes + 1, '\0');
    const int length = readPageSettings(&bytes[0], static_cast<int>(bytes.size()));
    text->clear();
    if (length == kNothingKept) return true;
    if (length == kNoStorage) {
        *problem = "cannot be read (the browser keeps no storage for this page)";
        return false;
    }
    bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(length)));
    *text = bytes;
    return true;
}

bool keepSettings(const std::string& text, std::string* problem) {
    if (keepPageSettings(text.data(), static_cast<int>(text.size())) != 0) return true;
    *problem = "cannot be kept: the browser keeps no storage for this page";
    return false;
}

void showSoundSettings(int volumeStep, bool muted) {
    tellPageSoundSettings(volumeStep, muted ? 1 : 0, SoundSettings::kLoudestStep);
}
