#include "video/vp9_stream.h"

#include "vpx/vp8cx.h"

namespace {
constexpr int kMsPerSecond = 1000;
constexpr std::uint64_t kUsPerMs = 1000;
// The frame budget the encoder plans for; each frame's own time is given with it.
constexpr unsigned long kPlannedFrameMs = 16;
// Quality held rather than a bit rate: flat colours and sharp edges cost little.
constexpr unsigned kQualityLevel = 24;
constexpr unsigned kBestQuantizer = 4;
constexpr unsigned kWorstQuantizer = 40;
// The fastest of VP9's real-time presets: a life's video in well under its length.
constexpr int kEncoderSpeed = 9;
// Blocks that changed less than this are copied, not coded again: most of a frame
// stands still.
constexpr unsigned kStillBlockThreshold = 1;
// A key frame at least this often, so a player can seek.
constexpr unsigned kKeyEveryFrames = 300;
// Tiles let the threads share each frame: 2^1 columns.
constexpr int kTileColumnsLog2 = 1;
// VP9's frame header for "show the frame in reference slot 0 again" (profile 0:
// frame marker 0b10, profile bits 0 0, show_existing_frame 1, slot 0b000). The
// real-time encoder refreshes slot 0, its last frame, with every frame it codes.
constexpr unsigned char kShowLastFrame = 0x88;
}  // namespace

Vp9Stream::Vp9Stream(int width, int height, int threads) {
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK) {
        fail("no VP9 configuration");
        return;
    }
    config.g_w = static_cast<unsigned>(width);
    config.g_h = static_cast<unsigned>(height);
    config.g_timebase.num = 1;
    config.g_timebase.den = kMsPerSecond;
    config.g_threads = static_cast<unsigned>(threads);
    config.g_lag_in_frames = 0;
    config.g_error_resilient = 0;
    config.rc_end_usage = VPX_Q;
    config.rc_min_quantizer = kBestQuantizer;
    config.rc_max_quantizer = kWorstQuantizer;
    config.kf_mode = VPX_KF_AUTO;
    config.kf_max_dist = kKeyEveryFrames;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK) {
        fail("the VP9 encoder would not start");
        return;
    }
    opened = true;
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, kEncoderSpeed);
    vpx_codec_control(&codec, VP8E_SET_CQ_LEVEL, kQualityLevel);
    vpx_codec_control(&codec, VP9E_SET_TILE_COLUMNS, kTileColumnsLog2);
    vpx_codec_control(&codec, VP9E_SET_ROW_MT, 1);
    vpx_codec_control(&codec, VP9E_SET_TUNE_CONTENT, VP9E_CONTENT_SCREEN);
    vpx_codec_control(&codec, VP8E_SET_STATIC_THRESHOLD, kStillBlockThreshold);
    vpx_codec_control(&codec, VP9E_SET_AQ_MODE, 0);
    vpx_codec_control(&codec, VP9E_SET_NOISE_SENSITIVITY, 0);
    vpx_img_wrap(&image, VPX_IMG_FMT_I420, config.g_w, config.g_h, 1, nullptr);
}

Vp9Stream::~Vp9Stream() {
    if (opened) vpx_codec_destroy(&codec);
}

bool Vp9Stream::fail(const char* what) {
    trouble = what;
    if (opened && vpx_codec_error_detail(&codec) != nullptr)
        trouble += std::string(": ") + vpx_codec_error_detail(&codec);
    return false;
}

bool Vp9Stream::add(const PicturePlanes& picture, std::uint32_t atMs) {
    if (!opened) return false;
    // libvpx reads the planes only; its image type has no const.
    image.planes[VPX_PLANE_Y] = const_cast<unsigned char*>(picture.y());
    image.planes[VPX_PLANE_U] = const_cast<unsigned char*>(picture.u());
    image.planes[VPX_PLANE_V] = const_cast<unsigned char*>(picture.v());
    image.stride[VPX_PLANE_Y] = picture.width();
    image.stride[VPX_PLANE_U] = picture.width() / 2;
    image.stride[VPX_PLANE_V] = picture.width() / 2;
    if (vpx_codec_encode(&codec, &image, atMs, kPlannedFrameMs, 0, VPX_DL_REALTIME) != VPX_CODEC_OK)
        return fail("VP9 could not encode a frame");
    return drain();
}

void Vp9Stream::repeat(std::uint32_t atMs) {
    EncodedPacket again;
    again.atUs = static_cast<std::uint64_t>(atMs) * kUsPerMs;
    again.bytes.push_back(static_cast<char>(kShowLastFrame));
    held += sizeof again + again.bytes.size();
    stream.push_back(std::move(again));
}

bool Vp9Stream::finish() {
    if (!opened) return false;
    if (vpx_codec_encode(&codec, nullptr, 0, 0, 0, VPX_DL_REALTIME) != VPX_CODEC_OK)
        return fail("VP9 could not finish");
    return drain();
}

bool Vp9Stream::drain() {
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iter)) {
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        EncodedPacket kept;
        kept.atUs = static_cast<std::uint64_t>(packet->data.frame.pts) * kUsPerMs;
        kept.key = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
        kept.bytes.assign(static_cast<const char*>(packet->data.frame.buf), packet->data.frame.sz);
        held += sizeof kept + kept.bytes.size();
        stream.push_back(std::move(kept));
    }
    return true;
}
