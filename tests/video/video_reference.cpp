// What a demo's video should hold, taken as --check plays the demo, apart from the
// video's own capture: each frame's time on the demo's clock, the times the game asked
// for its sounds, and the pictures of the frames asked for.
//
//   video_reference FILE.demo OUT_DIR [FRAME]...
//
// writes OUT_DIR/frames ("N MS" a line, from frame 0), OUT_DIR/sounds ("MS" for each
// sound started) and OUT_DIR/frame-N.ppm for each FRAME (the 768x480 picture).
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/frame_checksum.h"
#include "recordings/demo_frames.h"
#include "shell/game.h"
#include "shell/platform.h"

namespace {
constexpr int kPpmLevels = 255;
constexpr unsigned kByte = 0xFF;

class Watching : public Display, public Audio {
  public:
    Watching(DemoPlayback& through, std::set<long> wanted, std::string into)
        : playback(through), pictures(std::move(wanted)), dir(std::move(into)) {
        times = std::fopen((dir + "/frames").c_str(), "w");
        sounds = std::fopen((dir + "/sounds").c_str(), "w");
    }
    ~Watching() override {
        std::fclose(times);
        std::fclose(sounds);
    }

    void present(SDL_Surface* screen) override {
        std::fprintf(times, "%ld %u\n", shown, playback.elapsedMs());
        if (pictures.count(shown) != 0) writePicture(screen);
        ++shown;
    }
    int play(int channel, Mix_Chunk* chunk, int loops) override {
        if (chunk != nullptr) std::fprintf(sounds, "%u\n", playback.elapsedMs());
        return playback.play(channel, chunk, loops);
    }
    void halt(int channel) override { playback.halt(channel); }
    bool isPlaying(int channel) override { return playback.isPlaying(channel); }
    void setChannelFinished(void (*callback)(int)) override {
        playback.setChannelFinished(callback);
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
    std::set<long> pictures;
    std::string dir;
    std::FILE* times;
    std::FILE* sounds;
    long shown = 0;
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
    Watching watching(playback, wanted, argv[2]);
    Platform watched = gamePlatform();
    watched.display = &watching;
    watched.audio = &watching;
    usePlatform(watched);
    if (startGame(demo.seed) != 0) return 1;
    DemoFrames frames(demo, playback);
    runLoop({&frames});
    playback.uninstall();
    shutdownGame();
    return 0;
}
