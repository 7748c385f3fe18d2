#pragma once

#include <string>

// Where a run without --record keeps the last life a player finished: beside the log.
constexpr const char* kLastLifeFileName = "last-life.demo";

// A normal game, recorded: every life of the run goes to `recordPath` when the game
// ends; with no path, the last finished life goes to last-life.demo, and the best one to
// best-life.demo when it beat the best kept. With `pauseWhenAway` the game stands still
// while the player is away (shell/away_pause.h), the recording above it, so its demos hold
// no pause. The game's status.
// The desktop's (demo/recorded_game.cpp) keeps lives in files; the page's
// (web/platform/game/page_recorded_game.cpp) hands each finished life to the page.
int runRecordedGame(unsigned seed, const std::string& recordPath, bool pauseWhenAway);

class DemoRecording;
class BestLifeOfRun;
// The desktop's: what a recorded run leaves once its last frame ran: the whole run in
// `recordPath`, or with no path the last finished life as last-life.demo in the working
// directory, and the run's `best` life as best-life.demo when it reached a higher score
// than the one kept there (demo/best_life.h). What cannot be written is said on standard
// error.
void keepRecordedRun(const DemoRecording& recording, const std::string& recordPath,
                     const BestLifeOfRun* best = nullptr);

// Before anything of a run starts: SDL closes at process exit, after every singleton,
// and a stop signal is caught from the start.
void prepareRun();

enum class DemoView {
    Watch,  // in the window, in real time, from its first LIFE card
    Check,  // headless, at full speed; prints the final score and the checkpoints
};
class DemoPlayback;
// What else a checked playback feeds (a video): it wraps the playing platform once the
// playback is installed, and hears how the playback ended while the game's sounds are
// still loaded.
class PlaybackFollower {
  public:
    virtual ~PlaybackFollower() = default;
    // Before the game starts; false ends the run as a bad file would, its line said.
    virtual bool begin(DemoPlayback& playback) = 0;
    // After the last frame: false when the follower failed, said on standard error.
    virtual bool failed() const = 0;
    // The playback held to its end (`whole`) or not; the run's status unless 0.
    virtual int end(bool whole) = 0;
};

// 0 when every checkpoint held, 1 when the demo went out of step, 2 for a bad file.
// A follower sees a checked playback through and may give a status of its own. A
// watched playback stands still while the player is away unless `pauseWhenAway` is false.
int runDemo(const std::string& path, DemoView view, PlaybackFollower* follower = nullptr,
            bool pauseWhenAway = true);
