/*
 * Runs a screen of quick presses: handleInput raises a count, update lowers it again after a
 * pause, and draw shows it as a white band widening from the middle. When the count reaches its
 * top, update starts the closing sound and from then on just waits for it to end before telling
 * the director. start has to run before update, since it fetches the sound listener that update
 * relies on.
 */
#include "minigames/born.h"

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
constexpr const AssetFile* kDilationSoundFiles[Born::kDilationCount] = {
    &asset::kDilation1Sound, &asset::kDilation2Sound, &asset::kDilation3Sound};
}  // namespace

Born* getBorn() {
    static Born born;
    return &born;
}

int Born::init() {
    name = "BORN";
    instructions.push_back("try to be born!");
    instructions.push_back("contractions are counter-productive!");
    background = makeFramedBackground(black, white);
    if (!ready(background != nullptr, "generate", "background")) return -1;
    if (!ready(loadSounds() == 0, "load", "sound effects")) return -1;
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

// The birth sound is only tried once all three dilation sounds are in.
int Born::loadSounds() {
    bool allLoaded = true;
    for (int i = 0; i < kDilationCount; ++i) {
        dilationSounds[i] = loadSound(kDilationSoundFiles[i]->path);
        if (dilationSounds[i] == nullptr) allLoaded = false;
    }
    if (!allLoaded) return -1;
    bornSound = loadSound(asset::kBornSound.path);
    return bornSound != nullptr ? 0 : -1;
}

void Born::start() {
    contractions = 0;
    bornStarted = false;
    timed = false;
    lastChangeAt = ticksNow();
    birth = &listenForClosingSound();
}

void Born::handleInput() {
    if (bornStarted || !button->pressed) return;
    contractions += kContractionsPerPress;
    // Steps of 2 never land on 63: 31 presses without decay give 62, and the next gives 64, which
    // is cut to 63.
    if (contractions > kMaxContractions) contractions = kMaxContractions;
    lastChangeAt = ticksNow();
    playDilationSound();
}

// Runs on presses alone, so sinking to 10 through decay is silent, while climbing back to 10 plays
// the sound again. Exact matches work because presses and decay keep the count even below the cap.
void Born::playDilationSound() {
    for (int i = 0; i < kDilationCount; ++i) {
        if (contractions == kDilationLandings[i]) playSound(dilationSounds[i]);
    }
}

void Born::update(Uint32) {
    if (bornStarted) {
        if (birth->ended()) director->minigameEnded(this);
        return;
    }
    if (contractions >= kMaxContractions) {
        startBirth();
        return;
    }
    const Uint32 now = ticksNow();
    if (now - lastChangeAt >= kDecayAfterMs) decay(now);
}

void Born::startBirth() {
    bornStarted = true;
    birth->play(kClosingSoundChannel, bornSound);
}

void Born::decay(Uint32 now) {
    // The count is unsigned, so 4 or less goes straight to 0; 2 - 4 would wrap to a huge number.
    contractions = contractions > kContractionsPerDecay ? contractions - kContractionsPerDecay : 0;
    lastChangeAt = now;
}

// The background is copied only around the band, which covers the rest.
void Born::draw() {
    // At 10 contractions the band reaches 40 px to each side, 80 px in all. At 0 the two side
    // copies meet in the middle.
    const int halfWidth = kBandPixelsPerContraction * static_cast<int>(contractions);
    const SDL_Rect band =
        makeRect(kBandCentreX - halfWidth, Playfield::top, 2 * halfWidth, Playfield::height);
    const int bandRight = band.x + band.w;
    copyArea(background, screen, makeRect(0, 0, kWindowWidth, Playfield::top));
    copyArea(background, screen, makeRect(0, Playfield::top, band.x, Playfield::height));
    copyArea(background, screen,
             makeRect(bandRight, Playfield::top, kWindowWidth - bandRight, Playfield::height));
    copyArea(background, screen,
             makeRect(0, Playfield::bottom, kWindowWidth, kWindowHeight - Playfield::bottom));
    fillRect(screen, band, white);
}
