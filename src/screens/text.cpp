/*
 * Each entry is rendered whole when it is added, and typing only widens the part of it that is
 * shown. update calls revealStep at intervals, which drops one character from the pending text and
 * has layOut turn what remains into a visible width for draw to copy. The rects, surfaces and
 * pending lists of a kind run in parallel, one index per entry. Once nothing is pending the cursor
 * blinks and a press ends the card; stop then hands the surfaces to the disposal queue.
 */
#include "screens/text.h"

#include "director/dungeon_master.h"
#include "shell/services.h"

int revealIntervalMs = 16;

Text* getText() {
    static Text text;
    return &text;
}

int Text::init() {
    hudStyle = kNoHud;
    timed = false;
    return 0;
}

void Text::start() {
    // The lists are left alone here, but the height is not, so entries have to be added after
    // start to count towards the centring.
    totalHeight = 0;
    lastRevealTicks = ticksNow();
    fullyRevealed = false;
    cursorVisible = false;
}

void Text::stop() {
    releaseEntries(headingRects, headingSurfaces, headingPending);
    releaseEntries(lineRects, lineSurfaces, linePending);
}

// A card still on screen at shutdown hands its lines to the queue, which is freed next.
int Text::cleanup() {
    stop();
    return 0;
}

void Text::releaseEntries(std::vector<SDL_Rect>& rects, std::vector<SDL_Surface*>& surfaces,
                          std::vector<std::string>& pending) {
    SurfaceDisposalQueue& queue = getDisposalQueue();
    for (SDL_Surface* surface : surfaces) queue.push(surface);
    rects.clear();
    pending.clear();
    surfaces.clear();
}

void Text::addHeading(const char* text) {
    add(text, getGameFonts().largeFont, headingRects, headingSurfaces, headingPending);
}

void Text::addLine(const char* text) {
    add(text, getGameFonts().smallFont, lineRects, lineSurfaces, linePending);
}

// A text that cannot be rendered still gets its entry in all three lists, with
// no surface and nothing pending: it takes no typing step and shows nothing.
void Text::add(const char* text, TTF_Font* font, std::vector<SDL_Rect>& rects,
               std::vector<SDL_Surface*>& surfaces, std::vector<std::string>& pending) {
    SDL_Surface* rendered = TTF_RenderText_Solid(font, text, white);
    surfaces.push_back(rendered);
    const int height = rendered != nullptr ? rendered->h : 0;
    rects.push_back(makeRect(0, 0, 0, height));
    // Holds the tail not yet typed, starting as the whole text.
    pending.emplace_back(rendered != nullptr ? text : "");
    totalHeight += textHeight(font, text);
}

void Text::update(Uint32) {
    const Uint32 now = ticksNow();
    if (fullyRevealed) {
        if (now - blinkTicks > kBlinkIntervalMs) {
            cursorVisible = !cursorVisible;
            blinkTicks = now;
        }
        return;
    }
    // At most one character per update: a long stall delays the typing instead of making it jump
    // ahead.
    if (now - lastRevealTicks > static_cast<Uint32>(revealIntervalMs)) revealStep();
}

namespace {
bool eraseFirstPending(std::vector<std::string>& pending) {
    for (std::string& text : pending) {
        if (!text.empty()) {
            text.erase(0, 1);
            return true;
        }
    }
    return false;
}

bool allEmpty(const std::vector<std::string>& pending) {
    for (const std::string& text : pending)
        if (!text.empty()) return false;
    return true;
}
}  // namespace

void Text::revealStep() {
    // Lines begin only when every heading is typed out, and a step removes one character from the
    // whole card, not one from each entry.
    if (!eraseFirstPending(headingPending)) eraseFirstPending(linePending);
    const Uint32 now = ticksNow();
    // Also true on the first step of a card with no entries, which then counts as revealed at
    // once.
    if (allEmpty(headingPending) && allEmpty(linePending)) {
        fullyRevealed = true;
        blinkTicks = now;
    }
    const GameFonts& fonts = getGameFonts();
    // The y after the last heading is where the first line starts, so headings have to be laid out
    // first.
    const int y = layOut(headingRects, headingSurfaces, headingPending, fonts.largeFont, 0);
    layOut(lineRects, lineSurfaces, linePending, fonts.smallFont, y);
    lastRevealTicks = now;
}

int Text::layOut(std::vector<SDL_Rect>& rects, const std::vector<SDL_Surface*>& surfaces,
                 const std::vector<std::string>& pending, TTF_Font* font, int y) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SDL_Surface* surface = surfaces[i];
        if (surface == nullptr) continue;
        SDL_Rect& rect = rects[i];
        // A fully shown entry keeps its rect and skips the measuring, but y must still advance
        // past it below.
        if (rect.w != surface->w) {
            // Measures the untyped tail and subtracts it: a 120-pixel surface with 80 pixels
            // pending shows 40, starting 20 left of centre. The text therefore spreads from the
            // middle as it is typed.
            const int revealed = surface->w - textWidth(font, pending[i].c_str());
            rect = makeRect(kCentreX - revealed / 2, y - totalHeight / 2 + kCentreY, revealed,
                            surface->h);
        }
        y += surface->h;
    }
    return y;
}

void Text::draw() {
    fillSurface(screen, black);
    auto blitRevealed = [this](const std::vector<SDL_Rect>& rects,
                               const std::vector<SDL_Surface*>& surfaces) {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (surfaces[i] == nullptr || rects[i].w == 0) continue;
            SDL_Rect part = makeRect(0, 0, rects[i].w, rects[i].h);
            // A copy, because SDL_BlitSurface writes the clipped rectangle back into the
            // destination it is given.
            SDL_Rect destination = rects[i];
            SDL_BlitSurface(surfaces[i], &part, screen, &destination);
        }
    };
    blitRevealed(headingRects, headingSurfaces);
    blitRevealed(lineRects, lineSurfaces);
    if (cursorVisible) fillRect(screen, kCursorRect, white);
}

void Text::handleInput() {
    // Presses made while the card is still typing are ignored; they do not hurry it.
    if (fullyRevealed && button->pressed) director->minigameEnded(this);
}
