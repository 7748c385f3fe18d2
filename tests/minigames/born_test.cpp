/*
 * Tests the contraction count that presses raise and time lowers, the sounds tied to certain
 * counts, the drawn band, and the birth that ends the screen. Tests either tap their way up or
 * plant a count with setCount(), then run frames and read the count, the audio history or the
 * pixels. Reaching 63 starts the birth sound on the closing channel, and the end of that sound
 * moves the game on to the static.
 */
#include <gtest/gtest.h>

#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/audio.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
constexpr Uint32 kSoundPatienceMs = 5000;
constexpr int kFramesBeforeDecay = 11;  // 10 x 16 ms < 175 ms <= 11 x 16 ms

class BornTest : public MinigameTest<Born, getBorn> {
  protected:
    // A count as if the last press had just happened.
    void setCount(Uint32 count) {
        // The two fields go together: with an old lastChangeAt the count could decay before the
        // frames a test allows for.
        born->contractions = count;
        born->lastChangeAt = game.now();
    }

    // The base class is constructed before this member, so its screen pointer is ready to be
    // copied.
    Born* born = screen;
};

TEST_F(BornTest, ThirtyTwoQuickPressesCapAtSixtyThreeAndBirthStartsInThatFrame) {
    // Two contractions a press make 62 after 31 taps. The next press would give 64 and is capped
    // at 63.
    for (int press = 0; press < 31; ++press) game.tap();
    EXPECT_EQ(born->contractions, 62u);
    EXPECT_FALSE(born->bornStarted);

    game.press();
    game.frame();
    EXPECT_EQ(born->contractions, 63u);
    EXPECT_TRUE(born->bornStarted);
    EXPECT_EQ(game.audio().playingOn(kClosingSoundChannel), born->bornSound);
}

TEST_F(BornTest, SlowPressesDecayByFourEvery175Ms) {
    struct Case {
        Uint32 from;
        Uint32 to;
    };
    // The first case is the floor: 2 minus 4 has to stop at 0, since an unsigned count would
    // otherwise wrap to a huge value.
    for (const Case& c : {Case{2, 0}, Case{6, 2}, Case{40, 36}}) {
        setCount(c.from);
        // The first frame sees 0 ms elapsed, so the eleventh sees 160 ms and leaves the count
        // alone. The twelfth sees 176 ms and takes the four away.
        game.frames(kFramesBeforeDecay);
        EXPECT_EQ(born->contractions, c.from) << "decayed before 175 ms from " << c.from;
        game.frame();
        EXPECT_EQ(born->contractions, c.to) << "from " << c.from;
    }
}

TEST_F(BornTest, DilationSoundsPlayOnlyWhenAPressLandsExactlyOnTheirCount) {
    for (int sound = 0; sound < Born::kDilationCount; ++sound) {
        const Uint32 landing = Born::kDilationLandings[sound];
        // Starts one decay above the landing, so the count arrives there without a press and must
        // stay silent.
        setCount(landing + Born::kContractionsPerDecay);
        game.frames(kFramesBeforeDecay + 1);
        ASSERT_EQ(born->contractions, landing);
        EXPECT_EQ(game.timesPlayed(born->dilationSounds[sound]), 0) << "decay onto " << landing;

        setCount(landing - Born::kContractionsPerPress - 1);
        game.tap();
        EXPECT_EQ(game.timesPlayed(born->dilationSounds[sound]), 0) << "press past " << landing;

        setCount(landing - Born::kContractionsPerPress);
        game.tap();
        EXPECT_EQ(game.timesPlayed(born->dilationSounds[sound]), 1) << "press onto " << landing;
    }
    // Checked again after the loop, so that a press onto one landing cannot have played another
    // landing's sound unnoticed.
    for (Mix_Chunk* sound : born->dilationSounds) EXPECT_EQ(game.timesPlayed(sound), 1);
}

TEST_F(BornTest, PressesDuringTheBirthChangeNothing) {
    setCount(62);
    game.tap();
    ASSERT_TRUE(born->bornStarted);
    const std::size_t soundsSoFar = game.audio().history().size();
    for (int press = 0; press < 3; ++press) game.tap();
    EXPECT_EQ(born->contractions, 63u);
    EXPECT_EQ(game.audio().history().size(), soundsSoFar);
    EXPECT_EQ(game.pixel(Playfield::left, 240), kWhite);
    EXPECT_EQ(game.pixel(Playfield::right - 1, 240), kWhite);
}

TEST_F(BornTest, OnlyTheBirthSoundsEndEndsTheScreenAndTheStaticFollows) {
    while (born->contractions < 50) game.tap();
    // The channel is looked up in the history, as the test has no fixed channel number for
    // dilation sounds.
    int dilationChannel = -1;
    for (const VirtualAudio::Played& played : game.audio().history())
        if (played.chunk == born->dilationSounds[2]) dilationChannel = played.channel;
    // On a shared channel the end of the dilation sound could not be told from the end of the
    // birth sound.
    ASSERT_NE(dilationChannel, kClosingSoundChannel);
    while (!born->bornStarted) game.tap();
    Uint32 birthAt = 0;
    for (const VirtualAudio::Played& played : game.audio().history())
        if (played.chunk == born->bornSound) birthAt = played.at;

    ASSERT_TRUE(game.runUntil(
        [&] { return game.audio().playingOn(dilationChannel) != born->dilationSounds[2]; },
        kSoundPatienceMs));
    EXPECT_EQ(current(), static_cast<Minigame*>(born)) << "a dilation sound ended the birth";

    ASSERT_TRUE(game.runUntil([&] { return current() != born; }, kSoundPatienceMs));
    EXPECT_EQ(current(), static_cast<Minigame*>(getFuzz()));
    // At least the sound's length, not exactly, because its end is noticed on a frame.
    EXPECT_GE(game.now() - birthAt, VirtualAudio::lengthMs(born->bornSound));
}

TEST_F(BornTest, ABirthSoundThatCannotStartEndsTheScreenOnTheNextFrame) {
    setCount(62);
    game.audio().refuseNextPlay = true;
    game.press();
    game.frame();
    ASSERT_TRUE(born->bornStarted);
    game.frame();
    EXPECT_EQ(current(), static_cast<Minigame*>(getFuzz()));
}

TEST_F(BornTest, TheBandGrowsFromTheCentreFourPixelsEachSidePerContraction) {
    const int top = Playfield::top;
    const int bottom = Playfield::bottom - 1;
    // The band is 8 pixels wide per contraction: 0 gives an empty band, 1 gives 8 pixels and 63
    // gives 504.
    for (Uint32 count : {0u, 1u, 31u, 62u, 63u}) {
        setCount(count);
        game.frame();
        const int left = Born::kBandCentreX - 4 * static_cast<int>(count);
        const int right = Born::kBandCentreX + 4 * static_cast<int>(count);
        for (int x : {left - 1, left, right - 1, right}) {
            const bool inBand = x >= left && x < right;
            // The frame around the playfield is white too, so a sample just outside a full band is
            // still expected to be white.
            const bool onFrame = x < Playfield::left || x >= Playfield::right;
            const Uint32 expected = inBand || onFrame ? kWhite : kBlack;
            for (int y : {top, 240, bottom})
                EXPECT_EQ(game.pixel(x, y), expected)
                    << "count " << count << " at " << x << "," << y;
        }
    }
}
}  // namespace
