// The manifest is the list of what ships: a file added to assets/ without its
// row, or a row whose file is gone, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "screens/screen_registry.h"

namespace {
namespace fs = std::filesystem;

// Everything the game could load: notes and licences are not read by it.
std::set<std::string> shippedFiles() {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(HOLLOW_ASSETS_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && extension != ".md" && extension != ".txt")
            files.insert(fs::relative(entry.path(), HOLLOW_ASSETS_DIR).string());
    }
    return files;
}

TEST(AssetManifest, NamesEveryShippedFileOnce) {
    std::set<std::string> named;
    for (const AssetFile* file : kAssetManifest)
        EXPECT_TRUE(named.insert(file->path).second) << file->path << " twice";
    const std::set<std::string> shipped = shippedFiles();
    for (const std::string& file : shipped) EXPECT_EQ(named.count(file), 1u) << file << " unlisted";
    for (const std::string& file : named) EXPECT_EQ(shipped.count(file), 1u) << file << " missing";
}

TEST(AssetManifest, OnlySoundsHaveAUse) {
    for (const AssetFile* file : kAssetManifest)
        EXPECT_EQ(file->kind == AssetKind::Sound, file->use != SoundUse::NotASound) << file->path;
}
}  // namespace
