/*
 * Encodes interleaved 16-bit stereo into Opus packets of equal length, with the header and delay a
 * container needs. The encoder is asked for its look-ahead first, because the header, the delay
 * and the padding at the end all depend on it. A caller must check problem before using the track,
 * since packets made before a failure stay in it.
 */
#include "video/opus_stream.h"

#include <opus.h>

#include "video/sound_mix.h"

namespace {
// 960 frames at 48 kHz.
constexpr int kPacketFrames = kMixRate / 50;  // 20 ms
constexpr std::uint64_t kUsPerSecond = 1000000;
constexpr opus_int32 kBitRate = 128000;
// Opus's own limit on one packet.
constexpr int kLargestPacket = 4000;
constexpr std::uint8_t kHeadVersion = 1;

// Lowest byte first, whatever the host's order: 48000 in four bytes is 80 BB 00 00.
void putLittle(std::string& to, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

OpusTrack encodeOpus(const std::vector<std::int16_t>& stereo48k) {
    OpusTrack track;
    int error = OPUS_OK;
    OpusEncoder* encoder =
        opus_encoder_create(kMixRate, kMixChannels, OPUS_APPLICATION_AUDIO, &error);
    if (encoder == nullptr) {
        track.problem = std::string("the Opus encoder would not start: ") + opus_strerror(error);
        return track;
    }
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kBitRate));
    opus_int32 lookahead = 0;
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));
    // A look-ahead of 312 frames at 48 kHz is 6500 microseconds; the header below holds the same
    // delay in frames.
    track.delayUs = static_cast<std::uint64_t>(lookahead) * kUsPerSecond / kMixRate;
    track.header = "OpusHead";
    track.header.push_back(static_cast<char>(kHeadVersion));
    track.header.push_back(static_cast<char>(kMixChannels));
    putLittle(track.header, static_cast<std::uint64_t>(lookahead), 2);
    putLittle(track.header, kMixRate, 4);
    putLittle(track.header, 0, 2);  // output gain
    track.header.push_back(0);      // mapping family: mono or stereo
    // The look-ahead's worth of silence after the end, so the last sound is not cut.
    std::vector<std::int16_t> padded(stereo48k);
    const std::size_t frames = padded.size() / kMixChannels + static_cast<std::size_t>(lookahead);
    // Rounded up, since the encoder takes whole packets: 48000 frames and a look-ahead of 312 need
    // 51.
    const std::size_t packets = (frames + kPacketFrames - 1) / kPacketFrames;
    padded.resize(packets * kPacketFrames * kMixChannels, 0);
    unsigned char bytes[kLargestPacket];
    for (std::size_t p = 0; p < packets; ++p) {
        const opus_int32 size = opus_encode(encoder, &padded[p * kPacketFrames * kMixChannels],
                                            kPacketFrames, bytes, kLargestPacket);
        if (size < 0) {
            track.problem = std::string("Opus could not encode: ") + opus_strerror(size);
            // Leaves the loop rather than returning, so the encoder is still destroyed.
            break;
        }
        EncodedPacket packet;
        // Worked out from the index, so no rounding builds up: packet 3 starts at 60000.
        packet.atUs = p * kPacketFrames * kUsPerSecond / kMixRate;
        packet.key = true;
        packet.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        track.packets.push_back(std::move(packet));
    }
    opus_encoder_destroy(encoder);
    return track;
}
