// What a demo's video should hold, taken as --check plays the demo, apart from the
// video's own encoders: each frame's time on the demo's clock, the times the game asked
// for its sounds, the pictures of the frames asked for, and the sounds as the game's own
// offline mix makes them before any encoder has them.
//
//   video_reference FILE.demo OUT_DIR [FRAME]...
//
// writes OUT_DIR/frames ("N MS" a line, from frame 0), OUT_DIR/sounds ("MS" for each
// sound started), OUT_DIR/frame-N.ppm for each FRAME (the 768x480 picture) and
// OUT_DIR/mix (the mix, 48 kHz interleaved stereo, signed 16-bit little-endian, as long
// as the video).
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "demo/demo_capture.h"
#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/frame_checksum.h"
#include "recordings/demo_frames.h"
#include "shell/game.h"
#include "shell/platform.h"
#include "video/sound_mix.h"

namespace {
constexpr int kPpmLevels = 255;
constexpr unsigned kByte = 0xFF;

// The pictures a video's capture takes, not kept: the mix wants only its sounds.
class NoPictures : public PictureSink {
  public:
    bool picture(const SDL_Surface*, Uint32) override { return true; }
};

// Between the game and the capture, as the video's capture wraps the playback: the
// game's sounds are answered as in the video, by the capture's mixer in the demo's time.
class Watching : public Display, public Audio {
  public:
    Watching(DemoPlayback& through, DemoCapture& capturing, std::set<long> wanted, std::string into)
        : playback(through), capture(capturing), pictures(std::move(wanted)), dir(std::move(into)) {
        times = std::fopen((dir + "/frames").c_str(), "w");
        sounds = std::fopen((dir + "/sounds").c_str(), "w");
    }
    ~Watching() override {
        std::fclose(times);
        std::fclose(sounds);
    }

    void present(SDL_Surface* screen) override {
        lastShownMs = playback.elapsedMs();
        std::fprintf(times, "%ld %u\n", shown, lastShownMs);
        if (pictures.count(shown) != 0) writePicture(screen);
        ++shown;
        capture.present(screen);
    }
    int play(int channel, Mix_Chunk* chunk, int loops) override {
        if (chunk != nullptr) std::fprintf(sounds, "%u\n", playback.elapsedMs());
        return capture.play(channel, chunk, loops);
    }
    void halt(int channel) override { capture.halt(channel); }
    bool isPlaying(int channel) override { return capture.isPlaying(channel); }
    void setChannelFinished(void (*callback)(int)) override {
        capture.setChannelFinished(callback);
    }
    void setVolume(int volume) override { capture.setVolume(volume); }

    // The mix of every sound noted, to the last frame's end as the video's length is.
    void writeMix() const {
        const std::vector<std::int16_t> mix = mixSounds(capture.sounds(), lastShownMs + kFrameMs);
        std::FILE* file = std::fopen((dir + "/mix").c_str(), "wb");
        std::fwrite(mix.data(), sizeof mix[0], mix.size(), file);
        std::fclose(file);
    }

  private:
    void writePicture(SDL_Surface* screen) {
        const std::string path = dir + "/frame-" + std::to_string(shown) + ".ppm";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fprintf(file, "P6\n%d %d\n%d\n", screen->w, screen->h, kPpmLevels);
        const PixelRgb rgb(screen->format);
        for (int y = 0; y < screen->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < screen->w; ++x) {
                const Uint32 p = rgb(row[x]);
                const unsigned char bytes[] = {static_cast<unsigned char>((p >> 16) & kByte),
                                               static_cast<unsigned char>((p >> 8) & kByte),
                                               static_cast<unsigned char>(p & kByte)};
                std::fwrite(bytes, 1, sizeof bytes, file);
            }
        }
        std::fclose(file);
    }

    DemoPlayback& playback;
    DemoCapture& capture;
    std::set<long> pictures;
    std::string dir;
    std::FILE* times;
    std::FILE* sounds;
    long shown = 0;
    Uint32 lastShownMs = 0;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: video_reference FILE.demo OUT_DIR [FRAME]...\n");
        return 2;
    }
    Demo demo;
    std::string line;
    if (!readDemoFile(argv[1], &demo, &line)) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::set<long> wanted;
    for (int i = 3; i < argc; ++i) wanted.insert(std::atol(argv[i]));
    DemoPlayback playback(demo);
    playback.install();
    NoPictures none;
    DemoCapture capture(
        gamePlatform(), [&playback] { return playback.elapsedMs(); }, none);
    Watching watching(playback, capture, wanted, argv[2]);
    Platform watched = gamePlatform();
    watched.display = &watching;
    watched.audio = &watching;
    usePlatform(watched);
    if (startGame(demo.seed) != 0) return 1;
    DemoFrames frames(demo, playback);
    runLoop({&frames});
    watching.writeMix();
    playback.uninstall();
    shutdownGame();
    return 0;
}
