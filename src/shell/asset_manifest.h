#pragma once

#include <array>

// Every file the game loads from assets/ is named once: here, or (a clock screen's hand)
// in its row of the screen registry, whose kAssetManifest is the whole list. The loaders
// take their paths from these rows; the asset tests, the fault matrix, the benches and
// assets/README.md are checked against the list.
enum class AssetKind { Font, Image, Sound };

// What a sound is for, which bounds its length: frequent blips stay short so they
// never pile up; a screen waits for the end of a closing sound before it moves on.
enum class SoundUse { NotASound, Blip, Cue, Flourish, Loop, Closing };

struct AssetFile {
    const char* path;  // relative to "assets/"
    AssetKind kind;
    SoundUse use;
};

constexpr AssetFile fontFile(const char* path) {
    return {path, AssetKind::Font, SoundUse::NotASound};
}
constexpr AssetFile imageFile(const char* path) {
    return {path, AssetKind::Image, SoundUse::NotASound};
}
constexpr AssetFile soundFile(const char* path, SoundUse use) {
    return {path, AssetKind::Sound, use};
}

namespace asset {
inline constexpr AssetFile kFont = fontFile("fonts/Commodore 64/Commodore-64-v621c.TTF");

inline constexpr AssetFile kLifeHand = imageFile("images/time/lifehand.png");
inline constexpr AssetFile kQuitHand = imageFile("images/time/quithand.png");

inline constexpr AssetFile kTickSound = soundFile("sounds/time/tick.ogg", SoundUse::Blip);
inline constexpr AssetFile kStaticSound = soundFile("sounds/fuzz/static.ogg", SoundUse::Loop);
inline constexpr AssetFile kDilation1Sound = soundFile("sounds/born/dilation1.ogg", SoundUse::Cue);
inline constexpr AssetFile kDilation2Sound = soundFile("sounds/born/dilation2.ogg", SoundUse::Cue);
inline constexpr AssetFile kDilation3Sound = soundFile("sounds/born/dilation3.ogg", SoundUse::Cue);
inline constexpr AssetFile kBornSound = soundFile("sounds/born/born.ogg", SoundUse::Closing);
inline constexpr AssetFile kPegSound = soundFile("sounds/work/peg.ogg", SoundUse::Blip);
inline constexpr AssetFile kGoodPickupSound =
    soundFile("sounds/play/goodpickup.ogg", SoundUse::Blip);
inline constexpr AssetFile kBadPickupSound = soundFile("sounds/play/badpickup.ogg", SoundUse::Blip);
inline constexpr AssetFile kCrashSound = soundFile("sounds/play/crash.ogg", SoundUse::Closing);
inline constexpr AssetFile kModeMoveSound = soundFile("sounds/shop/modemove.ogg", SoundUse::Blip);
inline constexpr AssetFile kModeSound = soundFile("sounds/shop/mode.ogg", SoundUse::Blip);
inline constexpr AssetFile kUnmodeSound = soundFile("sounds/shop/unmode.ogg", SoundUse::Blip);
inline constexpr AssetFile kPelletSound = soundFile("sounds/fuck/pellet.ogg", SoundUse::Blip);
inline constexpr AssetFile kArouseSound = soundFile("sounds/fuck/arouse.ogg", SoundUse::Blip);
inline constexpr AssetFile kOrgasmSound = soundFile("sounds/fuck/orgasm.ogg", SoundUse::Flourish);
inline constexpr AssetFile kDoubleOrgasmSound =
    soundFile("sounds/fuck/doubleorgasm.ogg", SoundUse::Flourish);
inline constexpr AssetFile kParentSwoopSound =
    soundFile("sounds/kids/parentswoop.ogg", SoundUse::Blip);
inline constexpr AssetFile kKidHitSound = soundFile("sounds/kids/kidhit.ogg", SoundUse::Blip);
inline constexpr AssetFile kParentHitSound = soundFile("sounds/kids/parenthit.ogg", SoundUse::Blip);
inline constexpr AssetFile kMissileMoveSound =
    soundFile("sounds/kids/missilemove.ogg", SoundUse::Blip);
inline constexpr AssetFile kDonationSound = soundFile("sounds/pray/donation.ogg", SoundUse::Blip);
inline constexpr AssetFile kPrayCompleteSound =
    soundFile("sounds/pray/praycomplete.ogg", SoundUse::Closing);
}  // namespace asset

// The files named here; the screen registry adds the clock's hands.
// clang-format off
inline constexpr std::array kNamedAssets = {
    &asset::kFont,
    &asset::kLifeHand,
    &asset::kQuitHand,
    &asset::kTickSound,
    &asset::kStaticSound,
    &asset::kDilation1Sound,
    &asset::kDilation2Sound,
    &asset::kDilation3Sound,
    &asset::kBornSound,
    &asset::kPegSound,
    &asset::kGoodPickupSound,
    &asset::kBadPickupSound,
    &asset::kCrashSound,
    &asset::kModeMoveSound,
    &asset::kModeSound,
    &asset::kUnmodeSound,
    &asset::kPelletSound,
    &asset::kArouseSound,
    &asset::kOrgasmSound,
    &asset::kDoubleOrgasmSound,
    &asset::kParentSwoopSound,
    &asset::kKidHitSound,
    &asset::kParentHitSound,
    &asset::kMissileMoveSound,
    &asset::kDonationSound,
    &asset::kPrayCompleteSound,
};
// clang-format on
