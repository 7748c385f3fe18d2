/*
 * Turns a Demo into the bytes of a file and back. encodeDemo lays the fields out as varints,
 * nibbles and little-endian words, has them compressed, and wraps the result in a header and a
 * trailing CRC. decodeDemo walks the same layout from the front, holding each size to its limit
 * before using it, and gives the inflated payload to readPayload. The order of fields in payloadOf
 * and readPayload is the format itself, so a change to one needs the same change in the other and
 * a new format version.
 */
#include "demo/demo.h"

#include "demo/payload_deflate.h"

#include <zlib.h>

#include <cstring>

namespace {
// The first bytes of every demo: a byte no text file starts with, then "HOL".
constexpr unsigned char kMagic[] = {0x89, 'H', 'O', 'L'};
constexpr std::size_t kMagicBytes = sizeof kMagic;
// Raised whenever the bytes after it change meaning; the magic and this byte never move.
constexpr unsigned char kFormatVersion = 2;
constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kChecksumBytes = 2;
// A frame's first reading, less its prediction, as a nibble: the slip plus the
// bias for slips of -7 to 7, or the escape for a slip written as a varint after.
constexpr int kSlipBias = 7;
constexpr unsigned kSlipEscape = 15;
constexpr int kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;
constexpr unsigned kVarintMoreBit = 0x80;
constexpr unsigned kVarintValueBits = 0x7F;
constexpr int kVarintShift = 7;
constexpr int kMaxVarintBytes = 5;  // 32 bits in sevens
constexpr unsigned kLastVarintByteMax = 0x0F;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

// Low byte first whatever the machine's own order, so a file reads alike everywhere: 0x01020304
// goes out as 04 03 02 01.
void putWord(std::string& out, std::uint32_t value) {
    for (std::size_t i = 0; i < kWordBytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Checks no bounds: the caller must know that four bytes lie at `at`. The cast through unsigned
// char keeps a byte of 0x80 or more from spreading its sign over the higher bits.
std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Seven bits to a byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02.
// Zero still takes one byte.
void putVarint(std::string& out, std::uint32_t value) {
    while (value > kVarintValueBits) {
        out.push_back(static_cast<char>((value & kVarintValueBits) | kVarintMoreBit));
        value >>= kVarintShift;
    }
    out.push_back(static_cast<char>(value));
}

// Moves the sign into the lowest bit, so a small slip of either sign makes a short varint: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint32_t zigzag(std::int32_t value) {
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}

// The lowest bit becomes a mask of all zeros or all ones: 3 gives 1 ^ -1, which is -2.
std::int32_t unzigzag(std::uint32_t value) {
    return static_cast<std::int32_t>(value >> 1) ^ -static_cast<std::int32_t>(value & 1);
}

std::uint32_t crcOf(const std::string& bytes, std::size_t count) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(count)));
}

void putChecksum(std::string& out, std::uint16_t value) {
    for (std::size_t i = 0; i < kChecksumBytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Slips of -7, 0 and 7 give 0, 7 and 14. A slip of 20 gives 15 and appends zigzag 40 to `escapes`,
// which must stay in slip order because the reader takes the next varint at each escape it meets.
unsigned nibbleOf(std::int32_t slip, std::string& escapes) {
    if (slip >= -kSlipBias && slip <= kSlipBias) return static_cast<unsigned>(slip + kSlipBias);
    putVarint(escapes, zigzag(slip));
    return kSlipEscape;
}

// Inputs, sound ends and checkpoints are stored as unsigned steps from the one before, so each
// list must be in ascending order. A number lower than its predecessor wraps to a huge step, which
// readPayload refuses.
PayloadParts payloadOf(const Demo& demo) {
    PayloadParts payload;
    std::string& out = payload.noise;
    putVarint(out, demo.seed);
    putVarint(out, demo.frames);
    putVarint(out, demo.shownFrom);
    putWord(out, demo.scoreBits);
    const std::vector<std::int32_t>& slips = demo.frameSlips;
    // The count is of slips, not bytes; the reader works out the bytes from it, so 5 slips mean 3
    // bytes of nibbles.
    putVarint(out, static_cast<std::uint32_t>(slips.size()));
    std::string escapes;
    for (std::size_t i = 0; i < slips.size(); i += 2) {
        unsigned pair = nibbleOf(slips[i], escapes);
        // The earlier slip takes the low nibble: slips 0 and 2 become 7 and 9, packed as 0x97. An
        // odd last slip leaves the high nibble zero, and the reader does not look at it.
        if (i + 1 < slips.size()) pair |= nibbleOf(slips[i + 1], escapes) << kNibbleBits;
        out.push_back(static_cast<char>(pair));
    }
    // The escapes follow the whole block of nibbles, so the reader can take that block in one
    // piece and then read varints from where it ends.
    out += escapes;

    std::string& rest = payload.rest;
    putVarint(rest, static_cast<std::uint32_t>(demo.clockSlips.size()));
    for (std::int32_t slip : demo.clockSlips) putVarint(rest, zigzag(slip));
    putVarint(rest, static_cast<std::uint32_t>(demo.inputs.size()));
    std::uint32_t frame = 0;
    for (const Demo::Input& input : demo.inputs) {
        // Inputs at frames 100, 100 and 130 are stored as steps 100, 0 and 30; a step of 0 means
        // the same frame again.
        putVarint(rest, input.frame - frame);
        rest.push_back(static_cast<char>(input.edge));
        frame = input.frame;
    }
    putVarint(rest, static_cast<std::uint32_t>(demo.soundEnds.size()));
    std::uint32_t look = 0;
    for (std::uint32_t end : demo.soundEnds) {
        putVarint(rest, end - look);
        look = end;
    }
    putVarint(rest, static_cast<std::uint32_t>(demo.checkpoints.size()));
    frame = 0;
    for (const Demo::Checkpoint& checkpoint : demo.checkpoints) {
        putVarint(rest, checkpoint.frame - frame);
        putChecksum(rest, checkpoint.pixels);
        frame = checkpoint.frame;
    }
    return payload;
}

// Reads the payload; every count is held to what the bytes left could hold
// before anything is reserved for it.
class PayloadReader {
  public:
    // Holds a reference, so the payload must outlive the reader. `at` never passes the end, which
    // is why the methods can subtract it from the size without wrapping.
    explicit PayloadReader(const std::string& payload) : bytes(payload) {}

    // Leaves `*value` alone on failure but does not put `at` back, so a failed read ends the
    // parsing.
    bool varint(std::uint32_t* value) {
        std::uint32_t result = 0;
        for (int i = 0; i < kMaxVarintBytes; ++i) {
            if (at >= bytes.size()) return false;
            const unsigned byte = static_cast<unsigned char>(bytes[at++]);
            // The fifth byte is shifted by 28 and has room for 4 bits. A larger one would lose
            // bits off the top or, with its more bit set, ask for a sixth byte.
            if (i == kMaxVarintBytes - 1 && byte > kLastVarintByteMax) return false;
            result |= static_cast<std::uint32_t>(byte & kVarintValueBits) << (kVarintShift * i);
            if ((byte & kVarintMoreBit) == 0) {
                *value = result;
                return true;
            }
        }
        return false;
    }
    bool byte(std::uint8_t* value) {
        if (at >= bytes.size()) return false;
        *value = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    bool word(std::uint32_t* value) {
        if (bytes.size() - at < kWordBytes) return false;
        *value = wordAt(bytes, at);
        at += kWordBytes;
        return true;
    }
    bool checksum(std::uint16_t* value) {
        if (bytes.size() - at < kChecksumBytes) return false;
        *value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                            static_cast<unsigned char>(bytes[at + 1]) << 8);
        at += kChecksumBytes;
        return true;
    }
    // A count of items of at least `itemBytes` each, no more than `limit`.
    bool count(std::uint32_t* value, std::uint32_t limit, std::size_t itemBytes) {
        // The bytes left are measured after the count itself has been read: with 10 left and 2 to
        // an item, at most 5 items pass. This ties the caller's resize to the payload's real size.
        return varint(value) && *value <= limit && *value <= (bytes.size() - at) / itemBytes;
    }
    // The next `count` bytes, if there are that many.
    bool take(std::size_t count, std::string* taken) {
        if (bytes.size() - at < count) return false;
        taken->assign(bytes, at, count);
        at += count;
        return true;
    }
    bool atEnd() const { return at == bytes.size(); }

  private:
    const std::string& bytes;
    std::size_t at = 0;
};

// Empty when the payload holds a whole demo within the limits, else what is wrong.
std::string readPayload(const std::string& payload, Demo* demo) {
    using namespace demo_limits;
    // Fields are filled in as they are read, so a refusal leaves the demo half filled; decodeDemo
    // then drops it.
    PayloadReader in(payload);
    if (!in.varint(&demo->seed)) return "its seed";
    if (!in.varint(&demo->frames) || demo->frames > kFrames) return "its frame count";
    if (!in.varint(&demo->shownFrom) || demo->shownFrom > demo->frames)
        return "its first frame shown";
    if (!in.word(&demo->scoreBits)) return "its score";
    std::uint32_t count = 0;
    std::string pairs;
    // The frame limit is tested before the sum, so count + 1 cannot overflow. Rounding up covers
    // an odd last slip.
    if (!in.varint(&count) || count > demo->frames || !in.take((count + 1) / 2, &pairs))
        return "its clock readings";
    demo->frameSlips.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Even slips sit in the low nibble and odd ones in the high: 0x97 yields 7 and then 9,
        // that is slips 0 and 2.
        const unsigned nibble =
            (static_cast<unsigned char>(pairs[i / 2]) >> (i % 2 * kNibbleBits)) & kNibbleMask;
        std::uint32_t coded = 0;
        if (nibble != kSlipEscape)
            demo->frameSlips[i] = static_cast<std::int32_t>(nibble) - kSlipBias;
        else if (in.varint(&coded))
            demo->frameSlips[i] = unzigzag(coded);
        else
            return "its clock readings";
    }
    // The extra frame's worth leaves room for readings made before the first frame. With frames
    // already held to 2^20 the product is about 2^26, well within 32 bits.
    const std::uint32_t readingLimit = (demo->frames + 1) * kReadingsPerFrame;
    if (!in.count(&count, readingLimit, 1)) return "its clock readings";
    demo->clockSlips.resize(count);
    for (std::int32_t& slip : demo->clockSlips) {
        std::uint32_t coded = 0;
        if (!in.varint(&coded)) return "its clock readings";
        slip = unzigzag(coded);
    }
    // An input takes two bytes at least, one for its step and one for its edge.
    if (!in.count(&count, demo->frames * kInputsPerFrame, 2)) return "its inputs";
    demo->inputs.resize(count);
    std::uint32_t frame = 0;
    std::uint32_t inFrame = 0;
    for (Demo::Input& input : demo->inputs) {
        std::uint32_t step = 0;
        std::uint8_t edge = 0;
        // Keeps each input's frame below the frame count: of 100 frames with the last input at 98,
        // a step of 1 passes and 2 does not. Testing the edge here makes the later cast yield a
        // named Edge.
        if (!in.varint(&step) || step >= demo->frames - frame || !in.byte(&edge) ||
            edge > static_cast<std::uint8_t>(Demo::Edge::Quit))
            return "its inputs";
        // Counts the inputs sharing a frame, since the limit on the total would let them all crowd
        // into one.
        inFrame = step == 0 ? inFrame + 1 : 1;
        if (inFrame > kInputsPerFrame) return "its inputs (too many in one frame)";
        frame += step;
        input.frame = frame;
        input.edge = static_cast<Demo::Edge>(edge);
    }
    if (!in.count(&count, demo->frames, 1)) return "its sound ends";
    demo->soundEnds.resize(count);
    std::uint32_t look = 0;
    for (std::uint32_t& end : demo->soundEnds) {
        std::uint32_t step = 0;
        // A step of 0 would name one look twice, and playback matches one end to a look, so it
        // would stick there. The last test keeps the running sum from wrapping.
        if (!in.varint(&step) || step == 0 || step > UINT32_MAX - look) return "its sound ends";
        look += step;
        end = look;
    }
    // 150 frames allow 150 / 60 + 1 = 3 checkpoints, each of at least one step byte and two
    // checksum bytes.
    if (!in.count(&count, demo->frames / kCheckpointFrames + 1, 1 + kChecksumBytes))
        return "its checkpoints";
    demo->checkpoints.resize(count);
    frame = 0;
    for (Demo::Checkpoint& checkpoint : demo->checkpoints) {
        std::uint32_t step = 0;
        // Unlike an input, a checkpoint may carry the number of frames itself, but not 0, and no
        // two may share a frame.
        if (!in.varint(&step) || step == 0 || step > demo->frames - frame ||
            !in.checksum(&checkpoint.pixels))
            return "its checkpoints";
        frame += step;
        checkpoint.frame = frame;
    }
    if (!in.atEnd()) return "bytes after its checkpoints";
    return "";
}

// Bytes above 0x7F fail whether char is signed or not: they are either negative or greater than
// '~'. The version is quoted in messages, so control characters must not pass.
bool printable(const std::string& text) {
    for (char c : text)
        if (c < kFirstPrintable || c > kLastPrintable) return false;
    return true;
}
}  // namespace

// The sizes are compared before the lambdas run, because those index `other` by this demo's length
// without checking it.
bool Demo::operator==(const Demo& other) const {
    auto sameInputs = [&] {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i].frame != other.inputs[i].frame || inputs[i].edge != other.inputs[i].edge)
                return false;
        return true;
    };
    auto sameCheckpoints = [&] {
        for (std::size_t i = 0; i < checkpoints.size(); ++i)
            if (checkpoints[i].frame != other.checkpoints[i].frame ||
                checkpoints[i].pixels != other.checkpoints[i].pixels)
                return false;
        return true;
    };
    return gameVersion == other.gameVersion && seed == other.seed && shownFrom == other.shownFrom &&
           frames == other.frames && scoreBits == other.scoreBits &&
           frameSlips == other.frameSlips && clockSlips == other.clockSlips &&
           inputs.size() == other.inputs.size() && sameInputs() && soundEnds == other.soundEnds &&
           checkpoints.size() == other.checkpoints.size() && sameCheckpoints();
}

namespace {
// The order is magic, format, version length, version, payload size, packed size, packed bytes,
// CRC. The version length has one byte, and decodeDemo accepts 1 to 32.
std::string framed(const std::string& gameVersion, std::size_t payloadSize,
                   const std::string& packed) {
    std::string out(reinterpret_cast<const char*>(kMagic), kMagicBytes);
    out.push_back(static_cast<char>(kFormatVersion));
    out.push_back(static_cast<char>(gameVersion.size()));
    out += gameVersion;
    putWord(out, static_cast<std::uint32_t>(payloadSize));
    putWord(out, static_cast<std::uint32_t>(packed.size()));
    out += packed;
    // The checksum is computed before its own bytes are appended, so it covers everything ahead of
    // it.
    putWord(out, crcOf(out, out.size()));
    return out;
}
}  // namespace

std::string encodeDemo(const Demo& demo) {
    const PayloadParts payload = payloadOf(demo);
    const std::string packed = deflatePayload(payload);
    if (packed.empty()) return {};
    return framed(demo.gameVersion, payload.noise.size() + payload.rest.size(), packed);
}

// The payload goes in unchecked, so decodeDemo may get past the frame and still refuse what is
// inside.
std::string frameDemoPayload(const std::string& gameVersion, const std::string& payload) {
    return framed(gameVersion, payload.size(), deflatePayload(PayloadParts{payload, ""}));
}

// Returns a blank Demo on any problem, so callers must judge by `problem`. The format is tested
// ahead of the fields whose layout depends on it, and the checksum before anything is inflated.
Demo decodeDemo(const std::string& bytes, const std::string& ourVersion, std::string* problem) {
    using namespace demo_limits;
    Demo demo;
    auto fail = [&](const std::string& what) {
        *problem = what;
        return Demo{};
    };
    const std::string magic(reinterpret_cast<const char*>(kMagic), kMagicBytes);
    if (bytes.empty()) return fail("is empty");
    if (bytes.size() > kFileBytes)
        return fail("is too large (" + std::to_string(bytes.size()) + " bytes; a demo is at most " +
                    std::to_string(kFileBytes) + ")");
    // Compares just the bytes there are, so a file cut off inside the magic is reported as
    // truncated and not as some other kind of file.
    if (bytes.compare(0, kMagicBytes, magic, 0, std::min(bytes.size(), kMagicBytes)) != 0)
        return fail("is not a Hollow Orchard demo");
    if (bytes.size() <= kMagicBytes + 1) return fail("is truncated (in its header)");
    const unsigned format = static_cast<unsigned char>(bytes[kMagicBytes]);
    if (format != kFormatVersion)
        return fail("is a demo of format " + std::to_string(format) + "; this game reads format " +
                    std::to_string(kFormatVersion));
    const std::size_t versionBytes = static_cast<unsigned char>(bytes[kMagicBytes + 1]);
    const std::size_t versionAt = kMagicBytes + 2;
    if (versionBytes == 0 || versionBytes > kVersionBytes)
        return fail("is damaged (its game version)");
    if (bytes.size() < versionAt + versionBytes) return fail("is truncated (in its header)");
    demo.gameVersion = bytes.substr(versionAt, versionBytes);
    if (!printable(demo.gameVersion)) return fail("is damaged (its game version)");
    if (demo.gameVersion != ourVersion)
        return fail("was recorded by Hollow Orchard " + demo.gameVersion + "; this is " +
                    ourVersion);
    const std::size_t sizesAt = versionAt + versionBytes;
    const std::size_t packedAt = sizesAt + 2 * kWordBytes;
    if (bytes.size() < packedAt) return fail("is truncated (in its header)");
    const std::uint32_t payloadSize = wordAt(bytes, sizesAt);
    const std::uint32_t packedSize = wordAt(bytes, sizesAt + kWordBytes);
    // Both sizes are the file's own claims; holding them here bounds the allocation below and
    // keeps the sum for `whole` small.
    if (payloadSize > kPayloadBytes || packedSize > kFileBytes)
        return fail("is damaged (its sizes)");
    // With a 3-byte version the packed data starts at 17, so 100 packed bytes make a whole file of
    // 121.
    const std::size_t whole = packedAt + packedSize + kWordBytes;
    if (bytes.size() < whole)
        return fail("is truncated (" + std::to_string(bytes.size()) + " of " +
                    std::to_string(whole) + " bytes)");
    if (bytes.size() > whole)
        return fail("is damaged (" + std::to_string(bytes.size() - whole) +
                    " stray bytes after its end)");
    if (crcOf(bytes, whole - kWordBytes) != wordAt(bytes, whole - kWordBytes))
        return fail("is damaged (its checksum does not match)");
    std::string payload(payloadSize, '\0');
    // Goes in as the room available and comes back as the bytes written. Data that inflates to
    // more than the header said fails in uncompress; data that inflates to less fails the
    // comparison after it.
    uLongf inflated = payloadSize;
    const int status =
        uncompress(reinterpret_cast<Bytef*>(&payload[0]), &inflated,
                   reinterpret_cast<const Bytef*>(bytes.data() + packedAt), packedSize);
    if (status != Z_OK || inflated != payloadSize) return fail("is damaged (its compressed data)");
    const std::string bad = readPayload(payload, &demo);
    if (!bad.empty()) return fail("is damaged (" + bad + ")");
    problem->clear();
    return demo;
}
