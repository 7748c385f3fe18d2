// The texts a player reads about the game (the README, the man page, the software
// centre's metainfo) say how many positions the clock has: tools/assets/make_hands.py
// writes the count there with the hands, and a face changed without it fails here rather
// than leaving them stale.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "screens/screen_registry.h"

namespace {
// Every run of spaces and line breaks as one space, so a phrase may wrap anywhere.
std::string flowed(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    std::string word;
    while (in >> word) text << word << ' ';
    return text.str();
}

// A count as the texts spell it.
std::string inWords(int count) {
    const char* const words[] = {
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    if (count >= 0 && count < static_cast<int>(std::size(words))) return words[count];
    return std::to_string(count);
}

TEST(ShippedTexts, SayHowManyPositionsTheClockHas) {
    const std::string phrase = "its hand steps round " + inWords(kClockPositions) + " positions";
    for (const char* file :
         {"README.md", "packaging/hollow-orchard.6", "packaging/hollow-orchard.metainfo.xml.in"}) {
        const std::string text = flowed(std::string(HOLLOW_SOURCE_DIR "/") + file);
        ASSERT_FALSE(text.empty()) << file << " cannot be read";
        EXPECT_NE(text.find(phrase), std::string::npos)
            << file << " does not say \"" << phrase << "\"";
    }
}
}  // namespace
