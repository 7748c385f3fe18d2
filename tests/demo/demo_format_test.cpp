#include <gtest/gtest.h>
#include <zlib.h>

#include "demo/demo.h"

namespace {
constexpr const char* kVersion = "1.0.0";

Demo smallDemo() {
    Demo demo;
    demo.gameVersion = kVersion;
    demo.seed = 1765700000u;
    demo.frames = 130;
    demo.shownFrom = 12;
    demo.scoreBits = 0x42F60000u;  // 123.0f
    // An odd count, and slips too wide for a nibble.
    demo.frameSlips = {0, 1, 0, 0, -1, 7, -7, 8, -8, 2147483647, -2147483647 - 1};
    demo.clockSlips = {40, 0, 0, 2, 0, 1, -3, 0, 16, 0, 0, 0, 17, 2147483647, -2147483647 - 1};
    demo.inputs = {{0, Demo::Edge::Press},
                   {0, Demo::Edge::Release},
                   {9, Demo::Edge::Press},
                   {129, Demo::Edge::Quit}};
    demo.soundEnds = {3, 4, 500000};
    demo.checkpoints = {{60, 0xBEEFu}, {120, 0x4567u}};
    return demo;
}

// The byte offset of the payload's compressed stream, as docs/DEMO.md lays it out.
std::size_t packedAt(const std::string& bytes) {
    return 6 + static_cast<unsigned char>(bytes[5]) + 8;
}

void putWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A file whose payload is `payload` but whose header says `declaredSize`.
std::string framed(const std::string& payload, std::uint32_t declaredSize) {
    std::string bytes = frameDemoPayload(kVersion, payload);
    putWord(bytes, packedAt(bytes) - 8, declaredSize);
    putWord(bytes, bytes.size() - 4,
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                             static_cast<uInt>(bytes.size() - 4))));
    return bytes;
}

TEST(DemoFormat, WhatIsWrittenReadsBackTheSame) {
    const Demo demo = smallDemo();
    const std::string bytes = encodeDemo(demo);
    std::string problem = "not cleared";
    const Demo read = decodeDemo(bytes, kVersion, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(read == demo);
    // The magic word and the format's version come first, then the game's version.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x89HOL\x02\x05", 6));
    EXPECT_EQ(bytes.substr(6, 5), kVersion);
    // The payload is one zlib stream (RFC 1950), as a browser's DecompressionStream reads it.
    EXPECT_EQ(static_cast<unsigned char>(bytes[packedAt(bytes)]), 0x78);
}

// Every way the bytes can be wrong is refused with what is wrong, never read as a demo.
TEST(DemoFormat, RefusesBadBytesSayingWhatIsWrong) {
    const std::string good = encodeDemo(smallDemo());
    std::string flipped = good;
    flipped[packedAt(good) + 3] ^= 0x10;
    std::string otherVersion = good;
    otherVersion[10] = '9';
    std::string futureFormat = good;
    futureFormat[4] = 3;
    std::string olderFormat = good;
    olderFormat[4] = 1;
    std::string hugeDeclared = good;
    putWord(hugeDeclared, packedAt(good) - 8, 0xFFFFFFF0u);
    // No readings nor inputs, sound ends count 1, then a step of 0: looks must increase.
    const std::string score = std::string(4, '\0');
    // One frame's first reading, escaped from its nibble, with no varint after.
    const std::string lostEscape = std::string("\x01\x02\x00", 3) + score + "\x01\x0F";
    const std::string zeroStep =
        std::string("\x01\x02\x00\x00\x00\x00\x00", 7) + std::string("\x00\x00\x00\x01\x00", 5);
    const struct {
        const char* name;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"empty", "", "is empty"},
        {"text", "seed 7\nend 100\n", "is not a Hollow Orchard demo"},
        {"magic only", good.substr(0, 4), "is truncated (in its header)"},
        {"half the header", good.substr(0, 8), "is truncated (in its header)"},
        {"future format", futureFormat, "is a demo of format 3; this game reads format 2"},
        {"older format", olderFormat, "is a demo of format 1; this game reads format 2"},
        {"other version", otherVersion, "was recorded by Hollow Orchard 1.0.9; this is 1.0.0"},
        {"cut short", good.substr(0, good.size() - 10),
         "is truncated (" + std::to_string(good.size() - 10) + " of " +
             std::to_string(good.size()) + " bytes)"},
        {"trailing bytes", good + "xyz", "is damaged (3 stray bytes after its end)"},
        {"one bit flipped", flipped, "is damaged (its checksum does not match)"},
        {"oversized payload", hugeDeclared, "is damaged (its sizes)"},
        {"payload shorter than said", framed("\x01", 5), "is damaged (its compressed data)"},
        {"payload cut", framed("\x07\x02", 2), "is damaged (its first frame shown)"},
        {"frames over the limit", framed("\x01\xFF\xFF\xFF\x7F", 5),
         "is damaged (its frame count)"},
        {"sound end step zero", framed(zeroStep, 12), "is damaged (its sound ends)"},
        {"escape without its slip", framed(lostEscape, 9), "is damaged (its clock readings)"},
        {"too large", std::string(demo_limits::kFileBytes + 1, 'x'),
         "is too large (4194305 bytes; a demo is at most 4194304)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::string problem;
        decodeDemo(each.bytes, kVersion, &problem);
        EXPECT_EQ(problem, each.problem);
    }
}
}  // namespace
