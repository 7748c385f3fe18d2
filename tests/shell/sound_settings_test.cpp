// The player's sound settings: the steps, the keys' moves between them, and the kept
// text, which is outside input and read strictly.
#include <gtest/gtest.h>

#include <string>

#include "shell/sound_controls.h"
#include "shell/sound_settings.h"

namespace {
using Step = SoundSettings;

TEST(SoundSettings, EachStepDownHalvesTheMixerVolumeAndMuteSilencesAny) {
    // Holds the volume of the step just below, and 0 before the quietest step, which has none to
    // be compared with. With SDL_mixer's maximum of 128 at step 5, the steps give 8, 16, 32, 64
    // and 128.
    int louder = 0;
    for (int step = SoundSettings::kQuietestStep; step <= SoundSettings::kLoudestStep; ++step) {
        const int volume = mixerVolumeOf(SoundSettings{step, false});
        EXPECT_GT(volume, 0) << "step " << step;
        if (louder != 0) {
            EXPECT_EQ(volume, 2 * louder) << "step " << step;
        }
        louder = volume;
        EXPECT_EQ(mixerVolumeOf(SoundSettings{step, true}), 0) << "step " << step;
    }
    EXPECT_EQ(mixerVolumeOf(SoundSettings{}), MIX_MAX_VOLUME) << "the game as it always sounded";
}

TEST(SoundSettings, KeysMoveAStepAndStopAtTheEnds) {
    struct Case {
        SoundSettings before;
        SoundKey key;
        SoundSettings after;
    };
    // A step past either end leaves the settings as they were and does not wrap round: 1 stays 1
    // and 5 stays 5.
    const Case cases[] = {
        {{5, false}, SoundKey::Quieter, {4, false}},
        {{2, false}, SoundKey::Quieter, {1, false}},
        {{1, false}, SoundKey::Quieter, {1, false}},
        {{4, false}, SoundKey::Louder, {5, false}},
        {{5, false}, SoundKey::Louder, {5, false}},
        {{3, false}, SoundKey::Mute, {3, true}},
        {{3, true}, SoundKey::Mute, {3, false}},
        // The mute is its own: a step taken while muted is heard once unmuted.
        {{3, true}, SoundKey::Quieter, {2, true}},
        {{3, true}, SoundKey::Louder, {4, true}},
    };
    for (const Case& c : cases) {
        const SoundSettings after = afterSoundKey(c.before, c.key);
        // The two fields are compared apart, so a failure shows whether the step or the mute went
        // wrong.
        EXPECT_EQ(after.volumeStep, c.after.volumeStep)
            << "from " << c.before.volumeStep << " key " << static_cast<int>(c.key);
        EXPECT_EQ(after.muted, c.after.muted)
            << "from " << c.before.volumeStep << " key " << static_cast<int>(c.key);
    }
}

TEST(SoundSettings, EverySettingReadsBackAsWritten) {
    // Five steps with the mute off and on make ten settings, all there are within the range.
    for (int step = SoundSettings::kQuietestStep; step <= SoundSettings::kLoudestStep; ++step) {
        for (const bool muted : {false, true}) {
            const SoundSettings written{step, muted};
            // Starts with the opposite mute, so a reader that left that field alone would fail for
            // each setting.
            SoundSettings read{3, !muted};
            std::string problem;
            ASSERT_TRUE(parseSoundSettings(formatSoundSettings(written), &read, &problem))
                << problem;
            EXPECT_TRUE(read == written) << formatSoundSettings(written);
        }
    }
    // Writing and reading back would also succeed if both sides changed the format together. This
    // holds the text itself, which files already on players' disks depend on.
    EXPECT_EQ(formatSoundSettings(SoundSettings{3, true}), "volume 3\nmuted yes\n");
}

TEST(SoundSettings, KeptTextsTheReaderTakes) {
    struct Case {
        const char* text;
        SoundSettings read;
    };
    // Lines may come in either order, blank lines and lines starting with # are skipped, and a
    // setting that is not named takes its default, step 5 and not muted.
    const Case cases[] = {
        {"", {}},
        {"\n\n", {}},
        {"volume 2\n", {2, false}},
        {"muted yes", {5, true}},  // no last newline
        {"muted no\nvolume 1\n", {1, false}},
        {"# the player's sound\n\nvolume 4\n# a note\nmuted yes\n", {4, true}},
    };
    for (const Case& c : cases) {
        // No row expects step 3, so a value left over from before the call cannot pass for a
        // default.
        SoundSettings read{3, false};
        std::string problem;
        EXPECT_TRUE(parseSoundSettings(c.text, &read, &problem)) << c.text << ": " << problem;
        EXPECT_TRUE(read == c.read) << c.text << " read as " << formatSoundSettings(read);
    }
}

TEST(SoundSettings, KeptTextsTheReaderRefusesSayingWhy) {
    struct Case {
        // A std::string and not a C string, because one text holds a zero byte in its middle and
        // has to reach the reader whole.
        std::string text;
        const char* said;
    };
    // Numbers and spacing must match exactly: a leading zero, a second space or a trailing one is
    // refused. The message quotes the line with unprintable bytes shown as ? and a long line cut
    // short with dots. The text with a zero byte is given its length, 10, since the literal would
    // otherwise end at that byte. The text refused for its length is two bytes over
    // kSoundSettingsTextBytes: the limit less one, plus three.
    const Case cases[] = {
        {"volume 0\n", "line 1 (\"volume 0\") is not a volume from 1 to 5"},
        {"volume 6\n", "is not a volume from 1 to 5"},
        {"volume 05\n", "is not a volume"},
        {"volume -1\n", "is not a volume"},
        {"volume  3\n", "is not a volume"},
        {"volume 3 \n", "is not a volume"},
        {"volume\n", "is not a sound setting"},
        {"volume 3\r\n", "(\"volume 3?\") is not a volume"},
        {"muted maybe\n", "is neither \"muted yes\" nor \"muted no\""},
        {"Muted yes\n", "is not a sound setting"},
        {"volume 3\nmuted no\nvolume 4\n", "line 3 (\"volume 4\") says the volume again"},
        {"muted no\nmuted yes\n", "says the mute again"},
        {"volume 3\nloudness 9\n", "line 2 (\"loudness 9\") is not a sound setting"},
        {std::string("volume 3\0\n", 10), "(\"volume 3?\") is not a volume"},
        {std::string(kSoundSettingsTextBytes - 1, '#') + "\nx\n", "is too long"},
        {"\x7f\x45LF" + std::string(60, 'A'),
         "(\"?ELFAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...\") is not a sound setting"},
    };
    for (const Case& c : cases) {
        // Differs from the defaults in both fields, so a reader that reset the settings before
        // refusing would be caught below.
        SoundSettings read{2, true};
        std::string problem;
        EXPECT_FALSE(parseSoundSettings(c.text, &read, &problem)) << c.text;
        // Looks for a part of the message, so a row can give just the reason, or the line number
        // and the quoted text as well.
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.text << " said: " << problem;
        // This matters most for texts with a good line before the bad one: "volume 3" followed by
        // "loudness 9" must not leave step 3 behind. Results are handed over only once the whole
        // text has passed.
        EXPECT_TRUE(read == (SoundSettings{2, true})) << "a refused text changes nothing";
    }
}
}  // namespace
