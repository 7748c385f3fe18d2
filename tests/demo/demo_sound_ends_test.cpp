#include <gtest/gtest.h>

#include <vector>

#include "demo/demo_playback.h"
#include "demo/demo_recording.h"
#include "director/dungeon_master.h"

namespace {
// On a real sound card the end arrives from the mixer's thread at any moment; the demo
// keeps the look that first saw it, and on playback that look sees it whatever the
// mixer says then.
TEST(DemoSoundEnds, TheLookThatFirstSawAnEndSeesItOnPlayback) {
    ClosingSound sound;
    std::vector<bool> live;
    DemoRecording recording(1, "1.0.0");
    recording.install();
    sound.reset();
    for (int look = 1; look <= 6; ++look) {
        if (look == 4) sound.finished.store(true);  // the mixer's notice, between looks 3 and 4
        live.push_back(sound.ended());
    }
    sound.reset();  // the screen's next visit
    for (int look = 7; look <= 9; ++look) {
        if (look == 9) sound.finished.store(true);
        live.push_back(sound.ended());
    }
    recording.frameRan(0, true);
    recording.uninstall();
    const Demo demo = recording.wholeRun();
    EXPECT_EQ(demo.soundEnds, (std::vector<std::uint32_t>{4, 9}));
    EXPECT_EQ(live, (std::vector<bool>{false, false, false, true, true, true, false, false, true}));

    DemoPlayback playback(demo);
    playback.install();
    std::vector<bool> played;
    sound.reset();
    sound.finished.store(true);  // a notice of this machine's mixer counts for nothing
    for (int look = 1; look <= 6; ++look) played.push_back(sound.ended());
    sound.reset();
    for (int look = 7; look <= 9; ++look) played.push_back(sound.ended());
    playback.uninstall();
    EXPECT_EQ(played, live);
    EXPECT_TRUE(playback.allSoundEndsSeen());
}
}  // namespace
