// Any one file of the manifest missing stops start-up with its loader's line
// (SDL's reason naming the file), the stage that gave up, then the director's last word. The same table
// drives the real-process fault matrix (tests/reliability), which adds the
// empty, garbage and half files.
#include <gtest/gtest.h>

#include "support/asset_faults.h"
#include "support/game_harness.h"

namespace {
class MissingAsset : public testing::TestWithParam<const AssetFile*> {};

TEST_P(MissingAsset, FailsStartUpWithItsLoadersLineThenTheStageThenTheDirector) {
    const AssetFile& file = *GetParam();
    GameHarness::Options options;
    options.missingAssets = {file.path};
    GameHarness game(options);
    EXPECT_EQ(game.bootResult(), -1);
    const std::vector<std::string> errors = linesStartingWith(game.logText(), "ERROR");
    ASSERT_GE(errors.size(), 3u) << game.logText();
    EXPECT_TRUE(isMissingFileError(errors.front(), file));
    EXPECT_EQ(errors[errors.size() - 2], startupStageError(file));
    EXPECT_EQ(errors.back(), kDirectorFailedError);
}

INSTANTIATE_TEST_SUITE_P(Manifest, MissingAsset, testing::ValuesIn(kAssetManifest),
                         [](const testing::TestParamInfo<const AssetFile*>& param) {
                             std::string name = param.param->path;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
}  // namespace
