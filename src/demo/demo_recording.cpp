/*
 * Notes what the game reads from its clock, events and closing sounds while handing it the real
 * values. beforeFrame marks the start of a frame, ticks, poll and look append to the demo, and
 * frameRan closes the frame by moving the mark named whole. The life calls keep such marks and
 * frames, from which wholeRun and lastFinishedLife cut their demos. Once full is set nothing more
 * is appended, though the game plays on.
 */
#include "demo/demo_recording.h"

#include <cstring>

#include "demo/frame_checksum.h"
#include "director/dungeon_master.h"
#include "shell/button_state.h"
#include "shell/game.h"

namespace {
// The edge the game applies for an event, as the demo codes it; false for none.
bool edgeOf(const SDL_Event& event, Demo::Edge* edge) {
    switch (inputEdgeOf(event)) {
        case InputEdge::Press:
            *edge = Demo::Edge::Press;
            return true;
        case InputEdge::Release:
            *edge = Demo::Edge::Release;
            return true;
        case InputEdge::Quit:
            *edge = Demo::Edge::Quit;
            return true;
        case InputEdge::None:
            break;
    }
    return false;
}

std::uint32_t bitsOf(float score) {
    std::uint32_t bits = 0;
    // The bits are kept so that a playback can compare its score exactly; memcpy is the defined
    // way to read them from a float.
    std::memcpy(&bits, &score, sizeof bits);
    return bits;
}
}  // namespace

DemoRecording::DemoRecording(unsigned seed, const std::string& gameVersion, const Platform& wrapped)
    : machine(wrapped),
      // pacing reads the clock unrecorded
      recording{this, wrapped.clock, this, wrapped.audio, wrapped.display, this},
      realClock(*wrapped.clock),
      realEvents(*wrapped.events) {
    demo.seed = seed;
    demo.gameVersion = gameVersion;
}

DemoRecording::~DemoRecording() {
    uninstall();
}

void DemoRecording::install() {
    usePlatform(recording);
    installed = true;
}

void DemoRecording::uninstall() {
    if (!installed) return;
    usePlatform(machine);
    installed = false;
}

Uint32 DemoRecording::ticks() {
    const Uint32 now = realClock.ticks();
    if (firstInFrame) predicted += kFrameMs;  // a frame's first reading: one frame on
    // Only the difference from the prediction is stored: with 1016 predicted, a reading of 1018
    // gives 2 and one of 1013 gives -3.
    if (!full)
        (firstInFrame ? demo.frameSlips : demo.clockSlips)
            .push_back(static_cast<std::int32_t>(now - predicted));
    firstInFrame = false;
    // The next prediction starts from the true reading, so errors do not add up.
    predicted = now;
    return now;
}

void DemoRecording::delay(Uint32 ms) {
    // The sleep asked for is part of the prediction, so the next slip holds only what the clock
    // did beyond it.
    predicted += ms;
    realClock.delay(ms);
}

int DemoRecording::poll(SDL_Event* event) {
    const int got = realEvents.poll(event);
    Demo::Edge edge = Demo::Edge::Press;
    if (got != 0 && !full && edgeOf(*event, &edge)) {
        // The edge over the limit is not kept, and neither is its frame: with full set, frameRan
        // returns before it moves the mark.
        if (++inputsThisFrame > demo_limits::kInputsPerFrame)
            full = true;
        else
            demo.inputs.push_back({demo.frames, edge});
    }
    return got;
}

bool DemoRecording::look(ClosingSound& sound) {
    // Looks that see no end count too, since a playback finds each end by its number alone.
    ++looks;
    const bool ended = sound.machineSaysEnded();  // an end the grace gave too, recorded like any
    if (ended && !sound.endSeen) {
        sound.endSeen = true;
        if (!full) demo.soundEnds.push_back(looks);
    }
    return ended;
}

DemoRecording::Mark DemoRecording::markNow(const DungeonMaster& director) const {
    return Mark{demo.frames,           demo.frameSlips.size(), demo.clockSlips.size(),
                demo.inputs.size(),    demo.soundEnds.size(),  demo.checkpoints.size(),
                bitsOf(director.score)};
}

bool DemoRecording::frameRan(std::uint32_t, bool ran) {
    const DungeonMaster& director = *getDirector();
    inputsThisFrame = 0;
    if (full) return true;
    // The count goes up after the copy, so lastFrame is an index from 0 while demo.frames is how
    // many have run. Checkpoints carry the count.
    lastFrame = demo.frames++;
    if (ran && demo.frames % kCheckpointFrames == 0)
        demo.checkpoints.push_back({demo.frames, frameChecksum(director.screen)});
    // The allowance covers the run so far and not each frame, so a busy frame may use what quieter
    // ones left over.
    const std::size_t readingLimit =
        static_cast<std::size_t>(demo.frames + 1) * demo_limits::kReadingsPerFrame;
    if (demo.frames >= demo_limits::kFrames || demo.clockSlips.size() > readingLimit) {
        full = true;  // the demo keeps every frame before this one
        // The mark still stands at the frame before. Entries this frame added stay in the lists,
        // and cutAt leaves them out.
        demo.frames = whole.frames;
        return true;
    }
    whole = markNow(director);
    return true;
}

void DemoRecording::lifeBegun(std::uint32_t) {
    if (full) return;
    // The whole run is shown from its first life, so later lives move only lifeFrame.
    if (!lifeStarted) firstLifeFrame = lastFrame;
    lifeStarted = true;
    lifeFrame = lastFrame;
}

void DemoRecording::lifeEnded(std::uint32_t) {
    if (full) return;
    lifeFinished = true;
    // Copied because the next life overwrites lifeFrame, while this finished life must stay
    // available until another one ends.
    finishedLifeFrame = lifeFrame;
    finished = whole;
}

Demo DemoRecording::cutAt(const Mark& mark, std::uint32_t shownFrom) const {
    // A cut keeps everything from frame 0, even when it is shown from later: the seed and the
    // slips lead to the shown life only if all before it is played too.
    Demo cut;
    cut.gameVersion = demo.gameVersion;
    cut.seed = demo.seed;
    cut.frames = mark.frames;
    cut.shownFrom = shownFrom;
    cut.scoreBits = mark.scoreBits;
    cut.frameSlips = demo.frameSlips.first(mark.frameSlips);
    cut.clockSlips = demo.clockSlips.first(mark.slips);
    cut.inputs = demo.inputs.first(mark.inputs);
    cut.soundEnds.assign(demo.soundEnds.begin(), demo.soundEnds.begin() + mark.soundEnds);
    cut.checkpoints.assign(demo.checkpoints.begin(), demo.checkpoints.begin() + mark.checkpoints);
    return cut;
}

Demo DemoRecording::wholeRun() const {
    return cutAt(whole, lifeStarted ? firstLifeFrame : 0);
}

bool DemoRecording::lastFinishedLife(Demo* cut) const {
    if (!lifeFinished) return false;
    *cut = cutAt(finished, finishedLifeFrame);
    return true;
}
