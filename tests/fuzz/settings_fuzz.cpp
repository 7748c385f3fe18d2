// libFuzzer over the reader of the player's kept sound settings, a file anyone may have
// put there. It may refuse anything, but never crash, hang or read past the text; what
// it reads must write back to a text it reads the same, within the size it accepts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/sound_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SoundSettings read;
    std::string problem;
    if (!parseSoundSettings(text, &read, &problem)) {
        if (problem.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (mixerVolumeOf(read) < 0 || mixerVolumeOf(read) > MIX_MAX_VOLUME) std::abort();
    const std::string written = formatSoundSettings(read);
    SoundSettings again;
    if (written.size() > kSoundSettingsTextBytes ||
        !parseSoundSettings(written, &again, &problem) || !(again == read))
        std::abort();
    return 0;
}
