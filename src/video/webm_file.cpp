/*
 * Builds a WebM file in memory as nested EBML elements, each an ID, a size and a body. Because the
 * size comes before the body, every parent is put together as a string of its finished children
 * and only then appended to its own parent. webmBytes writes the info and tracks into the segment,
 * merges the two packet streams into clusters, and puts the header in front. The streams must each
 * be in time order already, since the merge compares only their next packets.
 */
#include "video/webm_file.h"

#include <cstring>

namespace {
// Matroska's element IDs, as the WebM guidelines list them.
namespace id {
// Each ID includes its own length marker in its leading bits, so putId can write the value as it
// stands.
constexpr std::uint32_t kEbml = 0x1A45DFA3, kEbmlVersion = 0x4286, kEbmlReadVersion = 0x42F7,
                        kEbmlMaxIdLength = 0x42F2, kEbmlMaxSizeLength = 0x42F3, kDocType = 0x4282,
                        kDocTypeVersion = 0x4287, kDocTypeReadVersion = 0x4285;
constexpr std::uint32_t kSegment = 0x18538067, kInfo = 0x1549A966, kTimestampScale = 0x2AD7B1,
                        kDuration = 0x4489, kMuxingApp = 0x4D80, kWritingApp = 0x5741;
constexpr std::uint32_t kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackNumber = 0xD7,
                        kTrackUid = 0x73C5, kTrackType = 0x83, kCodecId = 0x86,
                        kCodecPrivate = 0x63A2, kCodecDelay = 0x56AA, kSeekPreRoll = 0x56BB,
                        kVideo = 0xE0, kPixelWidth = 0xB0, kPixelHeight = 0xBA, kAudio = 0xE1,
                        kSamplingFrequency = 0xB5, kChannels = 0x9F, kFlagLacing = 0x9C;
constexpr std::uint32_t kCluster = 0x1F43B675, kClusterTimestamp = 0xE7, kSimpleBlock = 0xA3;
}  // namespace id

// Packets carry microseconds, blocks and clusters milliseconds, and the track delays nanoseconds.
constexpr std::uint64_t kNsPerMs = 1000000;
constexpr std::uint64_t kUsPerMs = 1000;
constexpr std::uint64_t kNsPerUs = 1000;
constexpr std::uint64_t kVideoTrack = 1, kAudioTrack = 2;
constexpr std::uint64_t kVideoType = 1, kAudioType = 2;
// CodecDelay and SeekPreRoll belong to version 4 of Matroska, while a version 2 reader already
// knows SimpleBlock.
constexpr std::uint64_t kDocVersion = 4, kDocReadVersion = 2;
// These limits must cover what putId and putSize write: IDs up to 4 bytes, sizes of 8.
constexpr std::uint64_t kLongestId = 4, kLongestSize = 8;
// Opus asks a player to decode this much before a seek's target.
constexpr std::uint64_t kOpusPreRollNs = 80 * kNsPerMs;
// A block's time is a signed 16-bit offset from its cluster's.
constexpr std::uint64_t kLongestClusterMs = 30000;
constexpr char kKeyFlag = static_cast<char>(0x80);
constexpr double kOpusRate = 48000.0;
constexpr std::uint64_t kOpusChannels = 2;
constexpr const char* kApp = "hollow-orchard";

void putId(std::string& out, std::uint32_t element) {
    // Leading zero bytes are dropped, so 0x4286 goes out as 42 86 and 0xAE as one byte.
    int bytes = 4;
    while (bytes > 1 && (element >> (8 * (bytes - 1))) == 0) --bytes;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((element >> (8 * i)) & 0xFF));
}

// An element's size as an 8-byte EBML varint: one length for every size, simply.
void putSize(std::string& out, std::uint64_t size) {
    // The leading 0x01 marks an 8-byte varint, leaving 56 bits for the size: a body of 5 bytes
    // gets 01, six zero bytes, then 05.
    out.push_back(0x01);
    for (int i = 6; i >= 0; --i) out.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
}

void putElement(std::string& out, std::uint32_t element, const std::string& body) {
    putId(out, element);
    putSize(out, body.size());
    out += body;
}

void putUnsigned(std::string& out, std::uint32_t element, std::uint64_t value) {
    std::string body;
    // The shortest big-endian form, but at least one byte, so 0 is still written as 00; 1000000
    // takes three, 0F 42 40.
    int bytes = 8;
    while (bytes > 1 && (value >> (8 * (bytes - 1))) == 0) --bytes;
    for (int i = bytes - 1; i >= 0; --i)
        body.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    putElement(out, element, body);
}

void putFloat(std::string& out, std::uint32_t element, double value) {
    std::uint64_t bits = 0;
    // The double's bits are copied into an integer so that shifts can write them most significant
    // byte first, whatever the host's byte order.
    std::memcpy(&bits, &value, sizeof bits);
    std::string body;
    for (int i = 7; i >= 0; --i) body.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    putElement(out, element, body);
}

std::string header() {
    std::string body;
    putUnsigned(body, id::kEbmlVersion, 1);
    putUnsigned(body, id::kEbmlReadVersion, 1);
    putUnsigned(body, id::kEbmlMaxIdLength, kLongestId);
    putUnsigned(body, id::kEbmlMaxSizeLength, kLongestSize);
    putElement(body, id::kDocType, "webm");
    putUnsigned(body, id::kDocTypeVersion, kDocVersion);
    putUnsigned(body, id::kDocTypeReadVersion, kDocReadVersion);
    std::string out;
    putElement(out, id::kEbml, body);
    return out;
}

// A track entry's first elements: its number (its UID too), its type, no lacing, its codec.
std::string trackBegun(std::uint64_t number, std::uint64_t type, const char* codec) {
    std::string track;
    putUnsigned(track, id::kTrackNumber, number);
    putUnsigned(track, id::kTrackUid, number);
    putUnsigned(track, id::kTrackType, type);
    putUnsigned(track, id::kFlagLacing, 0);
    putElement(track, id::kCodecId, codec);
    return track;
}

std::string tracks(const WebmContents& contents) {
    std::string video = trackBegun(kVideoTrack, kVideoType, "V_VP9");
    std::string size;
    putUnsigned(size, id::kPixelWidth, static_cast<std::uint64_t>(contents.width));
    putUnsigned(size, id::kPixelHeight, static_cast<std::uint64_t>(contents.height));
    putElement(video, id::kVideo, size);
    std::string audio = trackBegun(kAudioTrack, kAudioType, "A_OPUS");
    putElement(audio, id::kCodecPrivate, contents.audio->header);
    // The delay is held in microseconds but written in nanoseconds: 6500 becomes 6500000.
    putUnsigned(audio, id::kCodecDelay, contents.audio->delayUs * kNsPerUs);
    putUnsigned(audio, id::kSeekPreRoll, kOpusPreRollNs);
    std::string sound;
    putFloat(sound, id::kSamplingFrequency, kOpusRate);
    putUnsigned(sound, id::kChannels, kOpusChannels);
    putElement(audio, id::kAudio, sound);
    std::string entries;
    putElement(entries, id::kTrackEntry, video);
    putElement(entries, id::kTrackEntry, audio);
    return entries;
}

void putBlock(std::string& cluster, std::uint64_t track, std::int64_t offsetMs,
              const EncodedPacket& packet) {
    std::string block;
    block.push_back(static_cast<char>(0x80 | track));  // the track number as a 1-byte varint
    // Going through int16_t and then uint16_t keeps the two's complement bits for the shifts; 300
    // ms is written 01 2C.
    const auto offset = static_cast<std::uint16_t>(static_cast<std::int16_t>(offsetMs));
    block.push_back(static_cast<char>(offset >> 8));
    block.push_back(static_cast<char>(offset & 0xFF));
    block.push_back(packet.key ? kKeyFlag : '\0');
    block += packet.bytes;
    putElement(cluster, id::kSimpleBlock, block);
}
}  // namespace

std::string webmBytes(const WebmContents& contents) {
    std::string info;
    putUnsigned(info, id::kTimestampScale, kNsPerMs);
    // Duration counts in units of the timestamp scale, set to a millisecond above, so the
    // milliseconds go in unconverted.
    putFloat(info, id::kDuration, static_cast<double>(contents.durationMs));
    putElement(info, id::kMuxingApp, kApp);
    putElement(info, id::kWritingApp, kApp);
    std::string segment;
    putElement(segment, id::kInfo, info);
    putElement(segment, id::kTracks, tracks(contents));
    // Both tracks in time order; a new cluster at each key frame, or before a block's
    // offset would not fit.
    const EncodedStream& video = *contents.video;
    const EncodedStream& audio = contents.audio->packets;
    std::size_t v = 0, a = 0;
    std::string cluster;
    std::uint64_t clusterMs = 0;
    auto closeCluster = [&] {
        // The first packet closes a cluster that was never begun, and a file without packets has
        // none; neither may leave an empty element.
        if (!cluster.empty()) putElement(segment, id::kCluster, cluster);
        cluster.clear();
    };
    while (v < video.size() || a < audio.size()) {
        // When times are equal the video goes first, so a key frame opens its cluster before the
        // sound of the same moment. The size tests come before the indexing, so a stream that has
        // run out is not read.
        const bool takeVideo =
            a == audio.size() || (v < video.size() && video[v].atUs <= audio[a].atUs);
        const EncodedPacket& packet = takeVideo ? video[v++] : audio[a++];
        const std::uint64_t ms = packet.atUs / kUsPerMs;
        // With a cluster at 0, a block at 29990 ms stays in it with that offset, while one at
        // 30000 starts a new cluster at offset 0. That keeps offsets under the 32767 a signed
        // 16-bit value can hold. Only video key frames split a cluster, whatever an audio packet's
        // key flag says.
        if (cluster.empty() || (takeVideo && packet.key) || ms - clusterMs >= kLongestClusterMs) {
            closeCluster();
            clusterMs = ms;
            putUnsigned(cluster, id::kClusterTimestamp, clusterMs);
        }
        putBlock(cluster, takeVideo ? kVideoTrack : kAudioTrack,
                 static_cast<std::int64_t>(ms - clusterMs), packet);
    }
    // The loop closes a cluster only when the next one begins, so the last is still open here.
    closeCluster();
    std::string out = header();
    putElement(out, id::kSegment, segment);
    return out;
}
