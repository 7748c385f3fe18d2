/*
 * A board of pegs is emptied one peg per press until none stands. start refills the board and puts
 * the cursor at the first peg; handleInput takes the peg under the cursor, plays the sound and
 * scores; draw paints what still stands. pegsLeft gates both sides: at zero, presses are ignored
 * and update tells the director the visit is over.
 */
#include "minigames/work.h"

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
constexpr Uint8 kPegStanding = 1;
constexpr Uint8 kPegTaken = 0;
}  // namespace

Work* getWork() {
    static Work work;
    return &work;
}

SDL_Rect Work::pegRect(int row, int column) {
    // Row 2, column 3 gives x = 161 + 48 * 3 = 305 and y = 69 + 36 * 2 = 141.
    return makeRect(kBoardLeft + kPegPitchX * column, kBoardTop + kPegPitchY * row, kPegWidth,
                    kPegHeight);
}

int Work::init() {
    name = "WORK";
    instructions.push_back("do all your things!");
    instructions.push_back("fear the deadline!");
    background = makeFramedBackground(black, white);
    if (!ready(background != nullptr, "create", "background")) return -1;
    pegs.assign(kRows, {});
    pegSound = loadSound(asset::kPegSound.path);
    if (!ready(pegSound != nullptr, "load", "sounds")) return -1;
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Work::start() {
    for (std::array<Uint8, kColumns>& row : pegs) row.fill(kPegStanding);
    pegsLeft = kPegCount;
    nextColumn = 0;
    nextRow = 0;
    timed = true;
}

void Work::handleInput() {
    // Keeps takeNextPeg in bounds: after the hundredth peg nextRow is 10, one past the last row.
    if (pegsLeft <= 0 || !button->pressed) return;
    takeNextPeg();
    playSound(pegSound);
    director->addScore(kPointsPerPeg);
}

// Reading order: along a row, then down to the next.
void Work::takeNextPeg() {
    pegs[nextRow][nextColumn] = kPegTaken;
    --pegsLeft;
    nextColumn = static_cast<Sint16>((nextColumn + 1) % kColumns);
    if (nextColumn == 0) ++nextRow;
}

void Work::update(Uint32) {
    if (pegsLeft <= 0) director->minigameEnded(this);
}

void Work::draw() {
    blitAt(background, screen, 0, 0);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (pegs[row][column] == kPegStanding) fillRect(screen, pegRect(row, column), white);
        }
    }
}
