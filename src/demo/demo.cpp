/*
 * Turns a Demo into the bytes of a demo file and back. Writing lays the fields out as a payload in
 * two parts, compresses them and wraps the result in a header and a closing CRC-32. Reading checks
 * that frame from front to back, then inflates the payload piece by piece through a bounded
 * reader. payloadOf and readPayload share one field order, so a change to either needs the same
 * change in the other and a new format version. A failed read hands back an empty Demo and a
 * reason.
 */
#include "demo/demo.h"

#include "demo/payload_deflate.h"
#include "demo/payload_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {
// The first bytes of every demo: a byte no text file starts with, then "HOL".
constexpr unsigned char kMagic[] = {0x89, 'H', 'O', 'L'};
constexpr std::size_t kMagicBytes = sizeof kMagic;
// Raised whenever the bytes after it change meaning; the magic and this byte never move.
constexpr unsigned char kFormatVersion = 2;
constexpr std::size_t kWordBytes = 4;
// The width of a checkpoint's pixel checksum; the CRC-32 that closes the file is a word of four
// bytes.
constexpr std::size_t kChecksumBytes = 2;
// A frame's first reading, less its prediction, as a nibble: the slip plus the
// bias for slips of -7 to 7, or the escape for a slip written as a varint after.
constexpr int kSlipBias = 7;
constexpr unsigned kSlipEscape = 15;
constexpr int kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;
constexpr std::size_t kMaxVarintBytes = 5;  // 32 bits in sevens
constexpr unsigned kLastVarintByteMax = 0x0F;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
// A stranger's version is shown only when it reads as one: digits and dots, this long at most.
constexpr std::size_t kShownVersionBytes = 16;
// Bytes an input takes in the payload at least: its step and its edge.
constexpr std::size_t kInputBytes = 2;

using payload_coding::unzigzag;
using payload_coding::zigzag;

// Least significant byte first on every machine: 0x01020304 goes out as 04 03 02 01.
void putWord(std::string& out, std::uint32_t value) {
    for (std::size_t i = 0; i < kWordBytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Checks no bounds: the caller must know that four bytes lie at `at`. The cast to unsigned char
// keeps a byte above 0x7F from spreading its sign over the higher bytes.
std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void putVarint(std::string& out, std::uint32_t value) {
    payload_coding::writeVarint(out, value);
}

void putChecksum(std::string& out, std::uint16_t value) {
    for (std::size_t i = 0; i < kChecksumBytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Slips of -7, 0 and 7 become nibbles 0, 7 and 14. A slip of 8 gives 15 and appends zigzag(8) = 16
// to `escapes`.
unsigned nibbleOf(std::int32_t slip, std::string& escapes) {
    if (slip >= -kSlipBias && slip <= kSlipBias) return static_cast<unsigned>(slip + kSlipBias);
    putVarint(escapes, zigzag(slip));
    return kSlipEscape;
}

PayloadParts payloadOf(const Demo& demo) {
    PayloadParts payload;
    std::string& out = payload.noise;
    putVarint(out, demo.seed);
    putVarint(out, demo.frames);
    putVarint(out, demo.shownFrom);
    putWord(out, demo.scoreBits);
    // The count tells the reader whether the last byte holds one nibble or two: three slips take
    // two bytes, and the spare high nibble stays 0.
    putVarint(out, static_cast<std::uint32_t>(demo.frameSlips.size()));
    // Escapes gather apart and follow all the nibbles, because the reader takes the packed pairs
    // in one piece and then reads the escapes in the order their nibbles come.
    std::string escapes;
    for (Demo::Slips::Cursor slips = demo.frameSlips.cursor(); !slips.atEnd();) {
        // The earlier slip takes the low nibble: slips 1 and -2 become 8 and 5, packed as 0x58.
        unsigned pair = nibbleOf(slips.next(), escapes);
        if (!slips.atEnd()) pair |= nibbleOf(slips.next(), escapes) << kNibbleBits;
        out.push_back(static_cast<char>(pair));
    }
    out += escapes;

    // The readings and inputs are kept in the payload's coding already.
    std::string& rest = payload.rest;
    putVarint(rest, static_cast<std::uint32_t>(demo.clockSlips.size()));
    rest += demo.clockSlips.coded();
    putVarint(rest, static_cast<std::uint32_t>(demo.inputs.size()));
    rest += demo.inputs.coded();
    putVarint(rest, static_cast<std::uint32_t>(demo.soundEnds.size()));
    // Ends are written as steps, so 5 and 9 go out as 5 and 4. They must rise strictly from at
    // least 1: the reader refuses a step of 0, and a falling value would wrap to a huge one.
    std::uint32_t look = 0;
    for (std::uint32_t end : demo.soundEnds) {
        putVarint(rest, end - look);
        look = end;
    }
    putVarint(rest, static_cast<std::uint32_t>(demo.checkpoints.size()));
    std::uint32_t frame = 0;
    for (const Demo::Checkpoint& checkpoint : demo.checkpoints) {
        putVarint(rest, checkpoint.frame - frame);
        putChecksum(rest, checkpoint.pixels);
        frame = checkpoint.frame;
    }
    return payload;
}

// Reads the payload as it is inflated; every count is held to what the bytes left
// could hold before anything is reserved for it.
class PayloadReader {
  public:
    // `left` starts at the declared size, not at what has been inflated, so a count can be judged
    // before its items exist. The inflater is held by reference and must outlive the reader.
    PayloadReader(PayloadInflater& source, std::size_t payloadSize)
        : inflater(source), left(payloadSize) {}

    bool varint(std::uint32_t* value) {
        std::uint32_t result = 0;
        for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
            std::uint8_t got = 0;
            if (!byte(&got)) return false;
            // Four bytes have given 28 bits, so the fifth may add only four more. The same test
            // refuses a fifth byte that asks for a sixth, since 0x80 is above 0x0F.
            if (i == kMaxVarintBytes - 1 && got > kLastVarintByteMax) return false;
            result |= static_cast<std::uint32_t>(got & payload_coding::kValueBits)
                      << (payload_coding::kShift * static_cast<int>(i));
            if ((got & payload_coding::kMoreBit) == 0) {
                *value = result;
                return true;
            }
        }
        return false;
    }
    bool byte(std::uint8_t* value) {
        if (at == size && !refill()) return false;
        *value = slice[at++];
        --left;
        return true;
    }
    // Goes byte by byte because a word may begin in one inflated slice and end in the next.
    bool word(std::uint32_t* value) {
        std::uint32_t result = 0;
        for (std::size_t i = 0; i < kWordBytes; ++i) {
            std::uint8_t got = 0;
            if (!byte(&got)) return false;
            result |= static_cast<std::uint32_t>(got) << (8 * i);
        }
        *value = result;
        return true;
    }
    bool checksum(std::uint16_t* value) {
        std::uint8_t low = 0, high = 0;
        if (!byte(&low) || !byte(&high)) return false;
        *value = static_cast<std::uint16_t>(low | high << 8);
        return true;
    }
    // A count of items of at least `itemBytes` each, no more than `limit`.
    bool count(std::uint32_t* value, std::uint32_t limit, std::size_t itemBytes) {
        // `left` is compared after the varint is read, so it no longer includes the count itself.
        // Dividing avoids a product that could overflow: with 10 bytes left, at most 3 items of 3
        // bytes pass.
        return varint(value) && *value <= limit && *value <= left / itemBytes;
    }
    // The next `count` bytes, if there are that many.
    bool take(std::size_t count, std::string* taken) {
        // Refusing before the reserve keeps a false count from claiming memory. `taken` must come
        // in empty, as its size is what measures progress; a stream that ends early still gives
        // false.
        if (left < count) return false;
        taken->reserve(count);
        for (std::uint8_t got = 0; taken->size() < count && byte(&got);)
            taken->push_back(static_cast<char>(got));
        return taken->size() == count;
    }
    bool atEnd() const { return left == 0; }
    std::size_t bytesLeft() const { return left; }

  private:
    bool refill() {
        at = 0;
        size = 0;
        return left > 0 && inflater.next(&slice, &size);
    }

    PayloadInflater& inflater;
    std::size_t left;  // of the size the header declares
    const unsigned char* slice = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

// Empty when the payload holds a whole demo within the limits, else what is wrong.
std::string readPayload(PayloadReader& in, Demo* demo) {
    using namespace demo_limits;
    if (!in.varint(&demo->seed)) return "its seed";
    if (!in.varint(&demo->frames) || demo->frames > kFrames) return "its frame count";
    if (!in.varint(&demo->shownFrom) || demo->shownFrom > demo->frames)
        return "its first frame shown";
    if (!in.word(&demo->scoreBits)) return "its score";
    std::uint32_t count = 0;
    std::string pairs;
    // The limit on `count` is tested before the rounding up, so adding 1 cannot wrap. Five
    // readings take three bytes.
    if (!in.varint(&count) || count > demo->frames || !in.take((count + 1) / 2, &pairs))
        return "its clock readings";
    // A nibble's slip takes one byte in the list and an escaped one no more than it took in the
    // stream, hence the second bound: 100 readings with 50 bytes left need at most 150, not 500.
    demo->frameSlips.reserve(
        std::min(kMaxVarintBytes * std::size_t{count}, count + in.bytesLeft()));
    // Undoes the packing: from 0x58, an even index takes 8 and gives slip 1, and the odd one takes
    // 5 and gives -2.
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned nibble =
            (static_cast<unsigned char>(pairs[i / 2]) >> (i % 2 * kNibbleBits)) & kNibbleMask;
        std::uint32_t coded = 0;
        if (nibble != kSlipEscape)
            demo->frameSlips.push_back(static_cast<std::int32_t>(nibble) - kSlipBias);
        else if (in.varint(&coded))
            demo->frameSlips.push_back(unzigzag(coded));
        else
            return "its clock readings";
    }
    // Swapping with an empty string gives the memory back now; clear() could keep it while the
    // larger lists fill.
    std::string().swap(pairs);
    // The frame count is already at most 1048576, so this product, at most 67108928, fits in 32
    // bits. The extra frame leaves room for readings even when no frame was played.
    const std::uint32_t readingLimit = (demo->frames + 1) * kReadingsPerFrame;
    if (!in.count(&count, readingLimit, 1)) return "its clock readings";
    // Room for the most these could take within the bytes left: pages never written
    // cost nothing, and the list never moves (a copy beside it) while it fills.
    demo->clockSlips.reserve(std::min(kMaxVarintBytes * std::size_t{count}, in.bytesLeft()));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t coded = 0;
        if (!in.varint(&coded)) return "its clock readings";
        demo->clockSlips.push_back(unzigzag(coded));
    }
    if (!in.count(&count, demo->frames * kInputsPerFrame, kInputBytes)) return "its inputs";
    demo->inputs.reserve(std::min((kMaxVarintBytes + 1) * std::size_t{count}, in.bytesLeft()));
    std::uint32_t frame = 0;
    std::uint32_t inFrame = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t step = 0;
        std::uint8_t edge = 0;
        // Keeps `frame` below the frame count. Comparing with the difference avoids a sum that
        // could wrap: in 10 frames with the last input at 7, a step may be at most 2. The edge is
        // checked before its cast to the enum.
        if (!in.varint(&step) || step >= demo->frames - frame || !in.byte(&edge) ||
            edge > static_cast<std::uint8_t>(Demo::Edge::Quit))
            return "its inputs";
        // A step of 0 is one more input in the same frame, so steps 3, 0, 0, 2 count 1, 2, 3, 1.
        // The limit on the total alone would let one frame hold them all.
        inFrame = step == 0 ? inFrame + 1 : 1;
        if (inFrame > kInputsPerFrame) return "its inputs (too many in one frame)";
        frame += step;
        demo->inputs.push_back({frame, static_cast<Demo::Edge>(edge)});
    }
    if (!in.count(&count, demo->frames, 1)) return "its sound ends";
    demo->soundEnds.resize(count);
    std::uint32_t look = 0;
    for (std::uint32_t& end : demo->soundEnds) {
        std::uint32_t step = 0;
        // These totals count looks, not frames, so only the 32-bit range bounds them.
        if (!in.varint(&step) || step == 0 || step > UINT32_MAX - look) return "its sound ends";
        look += step;
        end = look;
    }
    if (!in.count(&count, demo->frames / kCheckpointFrames + 1, 1 + kChecksumBytes))
        return "its checkpoints";
    demo->checkpoints.resize(count);
    frame = 0;
    for (Demo::Checkpoint& checkpoint : demo->checkpoints) {
        std::uint32_t step = 0;
        // A checkpoint may stand at the frame count itself, where an input may not: with 120
        // frames, a checkpoint at 120 passes.
        if (!in.varint(&step) || step == 0 || step > demo->frames - frame ||
            !in.checksum(&checkpoint.pixels))
            return "its checkpoints";
        frame += step;
        checkpoint.frame = frame;
    }
    if (!in.atEnd()) return "bytes after its checkpoints";
    return "";
}

// Bytes above 0x7F fail whether char is signed or not: they fall below the space or above the
// tilde. An empty text passes, so decodeDemo refuses a zero length first.
bool printable(const std::string& text) {
    for (char c : text)
        if (c < kFirstPrintable || c > kLastPrintable) return false;
    return true;
}

// Digits and dots, as "1.0.0": anything else from a stranger is never shown as ours.
bool looksLikeVersion(const std::string& text) {
    if (text.size() > kShownVersionBytes) return false;
    bool digitBefore = false;
    for (char c : text) {
        // A dot needs a digit before it, which refuses ".1" and "1..0"; the final return refuses
        // "1." and an empty text.
        if (c == '.' && !digitBefore) return false;
        if (c != '.' && (c < '0' || c > '9')) return false;
        digitBefore = c != '.';
    }
    return digitBefore;
}
}  // namespace

// `count` must not exceed the string's size; nothing here checks it.
std::uint32_t crc32Of(const std::string& bytes, std::size_t count) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(count)));
}

bool Demo::operator==(const Demo& other) const {
    // Indexes the other list by this one's size, so the comparison of sizes must stay ahead of the
    // call below.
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
           inputs == other.inputs && soundEnds == other.soundEnds &&
           checkpoints.size() == other.checkpoints.size() && sameCheckpoints();
}

namespace {
// The version's length goes into one byte, and decodeDemo accepts 1 to 32. A five-byte version
// puts 23 bytes around the packed data.
std::string framed(const std::string& gameVersion, std::size_t payloadSize,
                   const std::string& packed) {
    std::string out(reinterpret_cast<const char*>(kMagic), kMagicBytes);
    out.push_back(static_cast<char>(kFormatVersion));
    out.push_back(static_cast<char>(gameVersion.size()));
    out += gameVersion;
    putWord(out, static_cast<std::uint32_t>(payloadSize));
    putWord(out, static_cast<std::uint32_t>(packed.size()));
    out += packed;
    // The CRC is computed before putWord appends it, so it covers everything from the magic to the
    // last packed byte but not itself.
    putWord(out, crc32Of(out, out.size()));
    return out;
}
}  // namespace

std::string encodeDemo(const Demo& demo) {
    const PayloadParts payload = payloadOf(demo);
    const std::string packed = deflatePayload(payload);
    // Even an empty demo has a payload of 12 bytes, so nothing packed means that compression
    // failed, and the caller gets an empty string instead of a framed file without data.
    if (packed.empty()) return {};
    return framed(demo.gameVersion, payload.noise.size() + payload.rest.size(), packed);
}

// Builds the whole payload to measure it, though without compressing. Neither this nor encodeDemo
// compares the size with the limits.
std::size_t payloadSize(const Demo& demo) {
    const PayloadParts payload = payloadOf(demo);
    return payload.noise.size() + payload.rest.size();
}

std::string frameDemoPayload(const std::string& gameVersion, const std::string& payload) {
    return framed(gameVersion, payload.size(), deflatePayload(PayloadParts{payload, ""}));
}

Demo decodeDemo(const std::string& bytes, const std::string& ourVersion, std::string* problem) {
    using namespace demo_limits;
    Demo demo;
    // Returns a fresh Demo, so fields already filled in do not reach the caller.
    auto fail = [&](const std::string& what) {
        *problem = what;
        return Demo{};
    };
    const std::string magic(reinterpret_cast<const char*>(kMagic), kMagicBytes);
    if (bytes.empty()) return fail("is empty");
    if (bytes.size() > kFileBytes)
        return fail("is too large (" + std::to_string(bytes.size()) + " bytes; a demo is at most " +
                    std::to_string(kFileBytes) + ")");
    // Compares only as many bytes as there are: a file cut after two matching bytes is called
    // truncated further on, not foreign.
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
        return fail("was recorded by " +
                    (looksLikeVersion(demo.gameVersion) ? "Hollow Orchard " + demo.gameVersion
                                                        : "another version of the game") +
                    "; this is " + ourVersion);
    const std::size_t sizesAt = versionAt + versionBytes;
    const std::size_t packedAt = sizesAt + 2 * kWordBytes;
    if (bytes.size() < packedAt) return fail("is truncated (in its header)");
    const std::uint32_t payloadSize = wordAt(bytes, sizesAt);
    const std::uint32_t packedSize = wordAt(bytes, sizesAt + kWordBytes);
    // Capping the sizes first keeps the sum below from overflowing, even where size_t has 32 bits.
    if (payloadSize > kPayloadBytes || packedSize > kFileBytes)
        return fail("is damaged (its sizes)");
    const std::size_t whole = packedAt + packedSize + kWordBytes;
    if (bytes.size() < whole)
        return fail("is truncated (" + std::to_string(bytes.size()) + " of " +
                    std::to_string(whole) + " bytes)");
    if (bytes.size() > whole)
        return fail("is damaged (" + std::to_string(bytes.size() - whole) +
                    " stray bytes after its end)");
    // Length comes before checksum, so a cut or lengthened file gets its own message and the
    // closing word is known to be in bounds.
    if (crc32Of(bytes, whole - kWordBytes) != wordAt(bytes, whole - kWordBytes))
        return fail("is damaged (its checksum does not match)");
    // A stream that does not inflate to its size says so before anything it holds.
    PayloadInflater inflater(reinterpret_cast<const unsigned char*>(bytes.data()) + packedAt,
                             packedSize, payloadSize);
    PayloadReader in(inflater, payloadSize);
    // Reading drives the inflater, so whole() can only be asked afterwards. Its answer goes first
    // because a broken stream also makes the fields look wrong.
    const std::string bad = readPayload(in, &demo);
    if (!inflater.whole()) return fail("is damaged (its compressed data)");
    if (!bad.empty()) return fail("is damaged (" + bad + ")");
    problem->clear();
    return demo;
}
