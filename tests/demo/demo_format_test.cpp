/*
 * Exercises the demo file codec from both ends: what encodeDemo writes must come back unchanged
 * from decodeDemo, and bent bytes must give one exact message in `problem`. Bad input is made by
 * editing a good file at offsets found through packedAt, or by wrapping a handmade payload with
 * framed or withStream, which redo the checksum so that the decoder gets as far as the check under
 * test. Because the messages are compared whole, the tests also pin the order in which the decoder
 * makes its checks. The limit tests build demos that sit exactly on a limit and one past it, up to
 * a file of the greatest size allowed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "demo/demo.h"

namespace {
// Five bytes long, and several places count on it: the length byte 5 expected in the header, the
// edit at byte 10, and the 5 in fileOfSize's kFileFrameBytes.
constexpr const char* kVersion = "1.0.0";

// A valid demo with something in every list, which the tests then bend. The last input is at frame
// 129, the last of 130 counted from 0, and the first two share frame 0, so a step of nothing
// between inputs has to survive as well.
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
    // Six bytes come before the version (four of magic, the format, the version's length) and two
    // four-byte sizes after it, so version 1.0.0 gives 6 + 5 + 8 = 19. The cast keeps a length
    // byte above 127 from turning negative where char is signed.
    return 6 + static_cast<unsigned char>(bytes[5]) + 8;
}

// Overwrites four bytes in place, lowest byte first: 0x12345678 becomes 78 56 34 12. The string
// must already reach at + 4, as nothing here makes it longer.
void putWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A file whose payload is `payload` but whose header says `declaredSize`.
std::string framed(const std::string& payload, std::uint32_t declaredSize) {
    std::string bytes = frameDemoPayload(kVersion, payload);
    // The payload's own size is the first of the two words before the stream, hence 8 back; the
    // compressed size is the second, 4 back.
    putWord(bytes, packedAt(bytes) - 8, declaredSize);
    // The checksum covers everything but its own four bytes, so it has to be written after the
    // last change to the header.
    putWord(bytes, bytes.size() - 4, crc32Of(bytes, bytes.size() - 4));
    return bytes;
}

// `bytes` with its compressed stream replaced by `packed`, sizes and checksum made right.
std::string withStream(const std::string& bytes, const std::string& packed) {
    // The payload size in the header is carried over from `bytes` as it was; only the compressed
    // size is set anew. A caller whose new stream unpacks to another length must start from a file
    // that already declares that length.
    const std::size_t at = packedAt(bytes);
    std::string out = bytes.substr(0, at) + packed;
    putWord(out, at - 4, static_cast<std::uint32_t>(packed.size()));
    // Makes room for the checksum first, since putWord cannot lengthen the string and the sum
    // leaves out the last four bytes.
    out += std::string(4, '\0');
    putWord(out, out.size() - 4, crc32Of(out, out.size() - 4));
    return out;
}

// Takes the stream's length from the header, lowest byte first, so the checksum that follows it is
// left out.
std::string streamOf(const std::string& bytes) {
    std::uint32_t packedSize = 0;
    for (int i = 0; i < 4; ++i)
        packedSize |=
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[packedAt(bytes) - 4 + i]))
            << (8 * i);
    return bytes.substr(packedAt(bytes), packedSize);
}

TEST(DemoFormat, WhatIsWrittenReadsBackTheSame) {
    const Demo demo = smallDemo();
    const std::string bytes = encodeDemo(demo);
    // Starts out non-empty to show that a successful decode clears the message, not merely leaves
    // it alone.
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
    // Lands inside the compressed stream. The message expected is the checksum's, so the sum must
    // be compared before the stream is unpacked.
    flipped[packedAt(good) + 3] ^= 0x10;
    std::string otherVersion = good;
    // Byte 10 is the last character of the version (6 + 4), which turns 1.0.0 into 1.0.9. The
    // checksum is left stale here and in the next three edits, so these refusals must come before
    // the checksum is compared.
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
    // The lengths are given because the bytes contain zeros, at which a plain literal would end. 7
    // + 5 makes the 12 bytes that the case declares.
    const std::string zeroStep =
        std::string("\x01\x02\x00\x00\x00\x00\x00", 7) + std::string("\x00\x00\x00\x01\x00", 5);
    // Cases made with framed or withStream carry a right checksum and so test the unpacking and
    // the fields behind it. In their payloads the second value is the frame count: "payload cut"
    // ends just after it, and so fails on the first frame shown.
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
        {"payload longer than said", framed("\x01\x02\x01", 2), "is damaged (its compressed data)"},
        {"bytes after the stream's end", withStream(good, streamOf(good) + "\x03\x00"),
         "is damaged (its compressed data)"},
        {"stream cut short", withStream(good, streamOf(good).substr(0, streamOf(good).size() - 5)),
         "is damaged (its compressed data)"},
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
        // The demo returned is ignored; the message alone is the verdict.
        decodeDemo(each.bytes, kVersion, &problem);
        EXPECT_EQ(problem, each.problem);
    }
}
}  // namespace

namespace {
// A stranger's version is named only when it reads as a version; their words never are.
TEST(DemoFormat, AnotherVersionIsNamedOnlyWhenItLooksLikeOne) {
    const struct {
        const char* version;
        bool named;
    } cases[] = {
        {"1.0.9", true},
        {"7", true},
        {"10.200.3000", true},
        {"1.2.3.4.5.6.7.89", true},    // 16 bytes
        {"1.2.3.4.5.6.7.890", false},  // 17
        {"9.9 - update at orchard.example!", false},
        {"1.0.0-rc1", false},
        {"v1.0", false},
        {"1..0", false},
        {".1", false},
        {"1.", false},
        {"one", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.version);
        Demo demo = smallDemo();
        demo.gameVersion = each.version;
        std::string problem;
        // encodeDemo writes any version text with a right checksum, so the version is the one
        // thing wrong. None of the texts equals kVersion, so every case is refused and only the
        // wording differs.
        decodeDemo(encodeDemo(demo), kVersion, &problem);
        EXPECT_EQ(problem, std::string("was recorded by ") +
                               (each.named ? std::string("Hollow Orchard ") + each.version
                                           : "another version of the game") +
                               "; this is 1.0.0");
    }
}

// The lists keep the payload's coding, appended to and read in order; cut and
// appended to again, they still give back what was written.
TEST(DemoFormat, CodedListsGiveBackWhatWasWrittenHoweverRead) {
    // The slips run from the smallest to the largest 32-bit value. The smallest is written as a
    // subtraction because 2147483648 does not fit an int before the minus sign applies.
    const std::vector<std::int32_t> slips = {0, -1, 300, 2147483647, -2147483647 - 1, 5};
    Demo::Slips list;
    for (std::int32_t slip : slips) list.push_back(slip);
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), slips);

    const std::vector<Demo::Input> inputs = {{0, Demo::Edge::Press},
                                             {0, Demo::Edge::Release},
                                             {9, Demo::Edge::Press},
                                             {300, Demo::Edge::Quit},
                                             {301, Demo::Edge::Release}};
    Demo::Inputs kept;
    for (const Demo::Input& input : inputs) kept.push_back(input);
    // The cut ends at frame 9, so the two inputs pushed next, at 300 and 301, must follow on from
    // there. If the shortened list still remembered the end of the full one, it could not equal
    // `kept`.
    Demo::Inputs cut = kept.first(3);
    cut.push_back(inputs[3]);
    cut.push_back(inputs[4]);
    EXPECT_TRUE(cut == kept);
    std::size_t i = 0;
    for (const Demo::Input& input : kept) {
        EXPECT_EQ(input.frame, inputs[i].frame) << i;
        EXPECT_EQ(input.edge, inputs[i].edge) << i;
        ++i;
    }
    EXPECT_EQ(i, inputs.size());
    Demo::Inputs::Cursor cursor = kept.cursor();
    // peek leaves the cursor where it is and next returns an input and moves on: after two calls
    // of next, both peek and the third next give the press at frame 9.
    EXPECT_EQ(cursor.peek().frame, 0u);
    cursor.next();
    cursor.next();
    EXPECT_EQ(cursor.peek().frame, 9u);
    EXPECT_EQ(cursor.next().edge, Demo::Edge::Press);
}

// The payload of a demo as encodeDemo writes it.
std::string payloadOf(const Demo& demo) {
    const std::string bytes = encodeDemo(demo);
    const std::string packed = streamOf(bytes);
    // The unpacked size comes from the header and serves both as the buffer's length and as the
    // room uncompress is told it has; a stream that unpacks to more would not return Z_OK.
    uLongf size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<uLongf>(static_cast<unsigned char>(bytes[packedAt(bytes) - 8 + i]))
                << (8 * i);
    std::string payload(size, '\0');
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&payload[0]), &size,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    return payload;
}

// A file of exactly `fileBytes` bytes, its payload stored in the zlib stream as it is
// (deflate's stored blocks): clock readings of 0 fill it.
std::string fileOfSize(std::size_t fileBytes) {
    constexpr std::size_t kStoredBlockBytes = 65535;
    constexpr std::size_t kBlockHeaderBytes = 5;
    constexpr std::size_t kStreamFrameBytes = 2 + 4;  // zlib's header and Adler-32
    constexpr std::size_t kFileFrameBytes = 6 + 5 + 8 + 4;
    // For the 4194304-byte limit this leaves 4194304 - 23 - 6 = 4194275 bytes for the stored
    // blocks and their headers.
    const std::size_t room = fileBytes - kFileFrameBytes - kStreamFrameBytes;
    std::size_t payloadBytes = room;
    // Finds the largest payload that fits together with its block headers. With 4194275 bytes of
    // room it stops at 4193955: that takes 64 blocks, whose headers add 320. Some sizes cannot be
    // filled exactly, which the check on bytes.size() at the end would report.
    while (payloadBytes +
               kBlockHeaderBytes * ((payloadBytes + kStoredBlockBytes - 1) / kStoredBlockBytes) >
           room)
        --payloadBytes;
    Demo demo = smallDemo();
    // The number of readings allowed grows with the number of frames, so a demo of few frames
    // would be refused for its readings before its size mattered.
    demo.frames = demo_limits::kFrames;
    demo.frameSlips = {};
    demo.inputs = {};
    demo.soundEnds = {};
    demo.checkpoints = {};
    demo.clockSlips = {};
    constexpr std::size_t kCountGrowth = 3;  // the readings' count takes four bytes
    // Measured with no readings, when their count takes one byte. Millions of readings need four,
    // so the three extra bytes are added beforehand; each reading of 0 then adds one byte.
    const std::size_t fixed = payloadOf(demo).size() + kCountGrowth;
    for (std::size_t i = fixed; i < payloadBytes; ++i) demo.clockSlips.push_back(0);
    const std::string payload = payloadOf(demo);
    EXPECT_EQ(payload.size(), payloadBytes);
    std::string stream = "\x78\x01";
    for (std::size_t at = 0; at < payload.size(); at += kStoredBlockBytes) {
        const std::size_t block = std::min(kStoredBlockBytes, payload.size() - at);
        // Only the last block has the final bit set. The other bits of this byte are 0, which
        // marks a stored block.
        stream.push_back(at + block == payload.size() ? 1 : 0);
        // A stored block gives its length and then that length's complement, low byte first. The
        // last block of the largest file holds 65250 bytes, 0xFEE2, written E2 FE 1D 01.
        for (std::size_t length : {block, block ^ 0xFFFF}) {
            stream.push_back(static_cast<char>(length & 0xFF));
            stream.push_back(static_cast<char>(length >> 8));
        }
        stream.append(payload, at, block);
    }
    const auto adler = static_cast<std::uint32_t>(adler32(
        1, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size())));
    // zlib stores its Adler-32 highest byte first, unlike the words of the demo file itself.
    for (int shift : {24, 16, 8, 0}) stream.push_back(static_cast<char>((adler >> shift) & 0xFF));
    // framed supplies a header with the right payload size; withStream then replaces its
    // compressed stream with the stored one.
    std::string bytes = framed(payload, static_cast<std::uint32_t>(payload.size()));
    bytes = withStream(bytes, stream);
    EXPECT_EQ(bytes.size(), fileBytes);
    return bytes;
}

// Every limit docs/DEMO.md lists, at the limit (read) and one past it (refused). The
// demos are the game's own writer's, which writes whatever it is given.
TEST(DemoFormat, EveryLimitHoldsAtItsValueAndRefusesOnePast) {
    using namespace demo_limits;
    using Change = std::function<void(Demo&, std::uint32_t past)>;
    // A demo of `frames` frames and nothing else but what `change` puts in it.
    auto demoWith = [](std::uint32_t frames, const Change& change, std::uint32_t past) {
        Demo demo = smallDemo();
        demo.frames = frames;
        // Some cases have a single frame, and the 12 from smallDemo would then be refused as the
        // first frame shown.
        demo.shownFrom = 0;
        demo.frameSlips = {};
        demo.clockSlips = {};
        demo.inputs = {};
        demo.soundEnds = {};
        demo.checkpoints = {};
        change(demo, past);
        return demo;
    };
    // Readings of one byte that fill the payload to exactly its limit beside the rest of a
    // demo of kFrames frames, whose count of readings then takes four bytes.
    constexpr std::size_t kCountGrowth = 3;
    const Change nothing = [](Demo&, std::uint32_t) {};
    const auto readingsFilling = static_cast<std::uint32_t>(
        kPayloadBytes - payloadOf(demoWith(kFrames, nothing, 0)).size() - kCountGrowth);
    const struct {
        const char* limit;
        std::uint32_t frames;
        Change change;
        const char* refused;
    } cases[] = {
        {"frames", kFrames, [](Demo& d, std::uint32_t past) { d.frames += past; },
         "is damaged (its frame count)"},
        {"first frame shown", 40, [](Demo& d, std::uint32_t past) { d.shownFrom = 40 + past; },
         "is damaged (its first frame shown)"},
        {"frames' first readings", 40,
         [](Demo& d, std::uint32_t past) {
             for (std::uint32_t i = 0; i < 40 + past; ++i) d.frameSlips.push_back(0);
         },
         "is damaged (its clock readings)"},
        {"readings, 64 a frame and start-up", 3,
         [](Demo& d, std::uint32_t past) {
             // Start-up counts as one more frame: 3 frames allow (3 + 1) * 64 = 256 readings, and
             // the 257th is refused.
             for (std::uint32_t i = 0; i < (3 + 1) * kReadingsPerFrame + past; ++i)
                 d.clockSlips.push_back(0);
         },
         "is damaged (its clock readings)"},
        {"inputs in one frame", 2,
         [](Demo& d, std::uint32_t past) {
             // The second frame leaves the demo's total at 64, so 33 inputs in frame 1 break only
             // the limit for one frame.
             for (std::uint32_t i = 0; i < kInputsPerFrame + past; ++i)
                 d.inputs.push_back({1, Demo::Edge::Press});
         },
         "is damaged (its inputs (too many in one frame))"},
        {"inputs, 32 a frame in all", 2,
         [](Demo& d, std::uint32_t past) {
             // Both frames are filled and the extra input goes to frame 1, making 65 where 64 are
             // allowed. That frame is then over its own limit too, yet the message expected is the
             // one for the total, so the total must be checked first.
             for (std::uint32_t frame : {0u, 1u})
                 for (std::uint32_t i = 0; i < kInputsPerFrame + past * frame; ++i)
                     d.inputs.push_back({frame, Demo::Edge::Release});
         },
         "is damaged (its inputs)"},
        {"an input's frame", 40,
         [](Demo& d, std::uint32_t past) {
             // Frames count from 0, so 39 is the last of 40 that can hold an input.
             d.inputs.push_back({39 + past, Demo::Edge::Quit});
         },
         "is damaged (its inputs)"},
        {"sound ends, one a frame", 40,
         [](Demo& d, std::uint32_t past) {
             // Starts at 1 and rises by one, since a repeated value would be refused for its step
             // and not for the count.
             for (std::uint32_t i = 1; i <= 40 + past; ++i) d.soundEnds.push_back(i);
         },
         "is damaged (its sound ends)"},
        {"checkpoints, one per 60 frames and one more", 2 * kCheckpointFrames,
         [](Demo& d, std::uint32_t past) {
             // 120 frames allow 120 / 60 + 1 = 3 checkpoints. They sit at frames 1, 2 and 3, so it
             // is their number that is limited here, not their spacing.
             for (std::uint32_t i = 1; i <= 3 + past; ++i) d.checkpoints.push_back({i, 0});
         },
         "is damaged (its checkpoints)"},
        {"a checkpoint's frame", 40,
         [](Demo& d, std::uint32_t past) {
             // Unlike an input, a checkpoint may stand at the frame count itself: 40 is read and
             // 41 refused.
             d.checkpoints.push_back({40 + past, 0});
         },
         "is damaged (its checkpoints)"},
        {"the game's version, 32 bytes", 1,
         [](Demo& d, std::uint32_t past) {
             d.gameVersion = std::string(kVersionBytes + past, '1');
         },
         "is damaged (its game version)"},
        {"the game's version, 1 byte", 1,
         [](Demo& d, std::uint32_t past) { d.gameVersion = std::string(1 - past, '1'); },
         "is damaged (its game version)"},
        {"payload, 16 MiB", kFrames,
         [&](Demo& d, std::uint32_t past) {
             for (std::uint32_t i = 0; i < readingsFilling + past; ++i) d.clockSlips.push_back(0);
         },
         "is damaged (its sizes)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.limit);
        for (std::uint32_t past : {0u, 1u}) {
            const Demo demo = demoWith(each.frames, each.change, past);
            const std::string bytes = encodeDemo(demo);
            std::string problem;
            // Passes the demo's own version as the game's, so that the cases which change the
            // version fail on its length and not on a mismatch.
            const Demo read = decodeDemo(bytes, demo.gameVersion, &problem);
            if (past == 0) {
                EXPECT_EQ(problem, "");
                EXPECT_TRUE(read == demo);
            } else {
                EXPECT_EQ(problem, each.refused);
            }
        }
    }
    // The file as it lies on disk, and the compressed size its header may declare.
    const std::string largest = fileOfSize(kFileBytes);
    std::string problem;
    decodeDemo(largest, kVersion, &problem);
    EXPECT_EQ(problem, "");
    decodeDemo(largest + "x", kVersion, &problem);
    EXPECT_EQ(problem, "is too large (4194305 bytes; a demo is at most 4194304)");
    const std::string small = encodeDemo(smallDemo());
    for (std::uint32_t past : {0u, 1u}) {
        std::string declared = small;
        // The checksum is not redone. At the limit the size is accepted and the file is then found
        // shorter than 19 + 4194304 + 4 bytes; one past it, the size itself is refused.
        putWord(declared, packedAt(small) - 4, static_cast<std::uint32_t>(kFileBytes + past));
        decodeDemo(declared, kVersion, &problem);
        EXPECT_EQ(problem, past == 0
                               ? "is truncated (" + std::to_string(small.size()) + " of " +
                                     std::to_string(packedAt(small) + kFileBytes + 4) + " bytes)"
                               : std::string("is damaged (its sizes)"));
    }
}
}  // namespace
