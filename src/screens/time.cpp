#include "screens/time.h"

#include <algorithm>
#include <cmath>

#include "director/dungeon_master.h"
#include "screens/screen_registry.h"
#include "shell/services.h"

namespace {
// The tutorials' labels and hands come from the screens' own rows; LIFE and QUIT are the clock's.
constexpr const char* kLifeLabel = "LIFE";
constexpr const char* kQuitLabel = "QUIT";

constexpr int kCentreX = kWindowCentreX;
constexpr int kCentreY = kWindowCentreY;
constexpr int kRadius = 200;
constexpr int kLabelGap = 25;  // from the anchor to the label's near edge
constexpr int kLifeLabelTop = 9;
constexpr int kQuitLabelBottom = 474;
constexpr double kPi = 3.1415927410125732;
constexpr float kFullTurnDegrees = 360.0f;
constexpr float kQuarterTurnDegrees = 90.0f;
constexpr double kDegreesPerHalfTurn = 180.0;
constexpr float kDegreesPerPosition = kFullTurnDegrees / static_cast<float>(kClockPositions);
// The marker's corner sits half a marker up and left of its anchor.
constexpr double kMarkerCornerX = kCentreX - Time::kMarkerSize / 2;
constexpr double kMarkerCornerY = kCentreY - Time::kMarkerSize / 2;

// The smallest rectangle holding every pixel that is not the colour key: blitting
// only that much of a hand draws the same, without testing the empty window.
SDL_Rect opaqueArea(SDL_Surface* hand, Uint32 colourKey) {
    const SDL_Rect whole = makeRect(0, 0, hand->w, hand->h);
    if (hand->format->BytesPerPixel != 4 || SDL_LockSurface(hand) != 0) return whole;
    // The key is matched on colour alone, as the blit matches it.
    const Uint32 colourBits = hand->format->Rmask | hand->format->Gmask | hand->format->Bmask;
    const Uint32 key = colourKey & colourBits;
    int left = hand->w, top = hand->h, right = -1, bottom = -1;
    for (int y = 0; y < hand->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(hand->pixels) + y * hand->pitch);
        for (int x = 0; x < hand->w; ++x) {
            if ((row[x] & colourBits) == key) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SDL_UnlockSurface(hand);
    if (right < 0) return makeRect(0, 0, 0, 0);
    return makeRect(left, top, right - left + 1, bottom - top + 1);
}

// A copy of just `area`, in the same format: a hand kept window-sized cost a window's
// worth of fresh pages at start-up for the little of it the hand covers. The whole
// surface itself when the area is empty; null when the copy cannot be made.
SDL_Surface* croppedTo(SDL_Surface* whole, SDL_Rect area) {
    if (area.w == 0 || area.h == 0) return whole;
    const SDL_PixelFormat* f = whole->format;
    SDL_Surface* crop =
        SDL_CreateRGBSurface(whole->flags & SDL_HWSURFACE, area.w, area.h, f->BitsPerPixel,
                             f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (crop == nullptr) return nullptr;
    SDL_Rect from = area;
    if (SDL_BlitSurface(whole, &from, crop, nullptr) != 0) {
        SDL_FreeSurface(crop);
        return nullptr;
    }
    return crop;
}

double singlePrecision(double value) {
    return static_cast<float>(value);
}

// Radians from +x with y down, in [0, 2 pi): a label sits out along its marker's direction.
double labelAngle(int position) {
    const float degrees = std::fmod(
        static_cast<float>(position) * kDegreesPerPosition - kQuarterTurnDegrees + kFullTurnDegrees,
        kFullTurnDegrees);
    return singlePrecision(static_cast<double>(degrees) * kPi / kDegreesPerHalfTurn);
}

}  // namespace

Time* getTime() {
    static Time time;
    return &time;
}

const char* Time::label(int position) {
    if (position == kLifePosition) return kLifeLabel;
    if (position == kQuitPosition) return kQuitLabel;
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition == position) return entry.clockLabel;
    return nullptr;
}

const char* Time::handImage(int position) {
    if (position == kLifePosition) return asset::kLifeHand.path;
    if (position == kQuitPosition) return asset::kQuitHand.path;
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition == position) return entry.clockHand.path;
    return nullptr;
}

SDL_Rect Time::markerRect(int position) {
    const float theta = static_cast<float>(
        static_cast<double>(static_cast<float>(position) * kDegreesPerPosition) * kPi / 180.0);
    const double sine = singlePrecision(std::sin(static_cast<double>(theta)));
    const double cosine = singlePrecision(std::cos(static_cast<double>(theta)));
    const int x = static_cast<int>(kMarkerCornerX + kRadius * sine);
    const int y = static_cast<int>(kMarkerCornerY - kRadius * cosine);
    return makeRect(x, y, kMarkerSize, kMarkerSize);
}

SDL_Rect Time::labelRect(int position, int width, int height) {
    if (position == kLifePosition)
        return makeRect(kCentreX - width / 2, kLifeLabelTop, width, height);
    if (position == kQuitPosition)
        return makeRect(kCentreX - width / 2, kQuitLabelBottom - height, width, height);
    const double angle = labelAngle(position);
    const double cosine = singlePrecision(std::cos(angle));
    const double sine = singlePrecision(std::sin(angle));
    const double anchorX = kCentreX + kRadius * cosine;
    const bool onRight = position < kQuitPosition;
    const double x = onRight ? anchorX + kLabelGap : anchorX - width - kLabelGap;
    const double y = kCentreY + kRadius * sine - height / 2;
    return makeRect(static_cast<int>(x), static_cast<int>(y), width, height);
}

// The hands and labels go to the queue, which frees them before SDL closes: once the
// vectors holding them are gone nothing else would.
int Time::cleanup() {
    SurfaceDisposalQueue& queue = getDisposalQueue();
    for (SDL_Surface* hand : hands) queue.push(hand);
    for (SDL_Surface* label : labels) queue.push(label);
    hands.clear();
    labels.clear();
    return 0;
}

int Time::init() {
    logName = "TIME";
    background = createGameSurface(kWindowWidth, kWindowHeight);
    if (!ready(background != nullptr, "create", "Clock", "background")) return -1;
    fillSurface(background, black);
    hands.assign(kClockPositions, nullptr);
    handAreas.assign(kClockPositions, SDL_Rect{});
    for (int position = 0; position < kClockPositions; ++position) {
        if (loadHand(position) != 0) return -1;
    }
    tickSound = loadSound(asset::kTickSound.path);
    if (!ready(tickSound != nullptr, "load", "sound effect")) return -1;
    labels.assign(kClockPositions, nullptr);
    labelRects.assign(kClockPositions, SDL_Rect{});
    for (int position = 0; position < kClockPositions; ++position) {
        labels[position] = TTF_RenderText_Solid(getGameFonts().smallFont, label(position), white);
        const int width = labels[position] != nullptr ? labels[position]->w : 0;
        const int height = labels[position] != nullptr ? labels[position]->h : 0;
        labelRects[position] = labelRect(position, width, height);
    }
    hudStyle = kNoHud;
    return 0;
}

int Time::loadHand(int position) {
    if (position < 0 || position >= kClockPositions) {
        log->write("ERROR: LOADING UNKNOWN CLOCK HAND WTF??\n");
        return -1;
    }
    SDL_Surface* loaded = loadImage(handImage(position));
    if (!ready(loaded != nullptr, "load", "image")) return -1;
    SDL_Surface* whole = SDL_DisplayFormat(loaded);
    getDisposalQueue().push(loaded);
    if (!ready(whole != nullptr, "convert", "image to proper format")) return -1;
    const Uint32 colourKey = SDL_MapRGB(whole->format, 255, 0, 0);
    handAreas[position] = opaqueArea(whole, colourKey);
    hands[position] = croppedTo(whole, handAreas[position]);
    if (hands[position] != whole) SDL_FreeSurface(whole);
    if (!ready(hands[position] != nullptr, "convert", "image to proper format")) return -1;
    SDL_SetColorKey(hands[position], SDL_SRCCOLORKEY, colourKey);
    return 0;
}

void Time::start() {
    chosen = nullptr;
    lifeChosen = false;
    quitChosen = false;
    handPosition = kLifePosition;
    timed = false;
    lastStepAt = ticksNow();
}

void Time::handleInput() {
    if (!button->pressed) return;
    if (handPosition >= static_cast<Uint32>(kClockPositions)) {
        director->endInStrangeState("ERROR: WTF HOW DID TIME GO TO THIS MINIGAME?\n");
        return;
    }
    const int position = static_cast<int>(handPosition);
    if (position == kLifePosition) {
        lifeChosen = true;
    } else if (position == kQuitPosition) {
        quitChosen = true;
        chosen = nullptr;
    } else {
        chosen = screenAtClockPosition(position);
    }
    director->minigameEnded(this);
}

void Time::update(Uint32) {
    const Uint32 now = ticksNow();
    if (now - lastStepAt <= kStepMs) return;
    handPosition = (handPosition + 1) % kClockPositions;
    playSound(tickSound);
    lastStepAt = now;
}

void Time::draw() {
    blitAt(background, screen, 0, 0);
    // Painted onto the face after it was copied: the very first clock frame shows no markers.
    for (int position = 0; position < kClockPositions; ++position) {
        fillRect(background, markerRect(position), white);
    }
    for (int position = 0; position < kClockPositions; ++position) {
        blitAt(labels[position], screen, labelRects[position].x, labelRects[position].y);
    }
    blitAt(hands[handPosition], screen, handAreas[handPosition].x, handAreas[handPosition].y);
}
