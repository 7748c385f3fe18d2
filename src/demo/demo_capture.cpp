/*
 * Stands between a running playback and its platform as both sound and display. Sounds are
 * answered by a virtual mixer on the demo's clock and noted with their times, while each picture
 * goes to the wrapped display first and then to the sink. noteOn ties a mixer channel to its
 * latest entry in notes, so that a later play or halt can fill in the stop time.
 */
#include "demo/demo_capture.h"

#include <utility>

DemoCapture::DemoCapture(const Platform& wrapped, std::function<Uint32()> demoClock,
                         PictureSink& sink)
    : machine(wrapped),
      capturing(wrapped),
      time(std::move(demoClock)),
      channels(time),
      pictures(sink) {
    capturing.audio = this;
    capturing.display = this;
    for (int& note : noteOn) note = kNoNote;
}

DemoCapture::~DemoCapture() {
    uninstall();
}

void DemoCapture::install() {
    usePlatform(capturing);
    installed = true;
}

void DemoCapture::uninstall() {
    if (!installed) return;
    usePlatform(machine);
    installed = false;
}

void DemoCapture::stopNoted(int channel) {
    const Uint32 now = time.ticks();
    // Sounds that have run out must end first, or one that finished by itself would be noted as
    // stopped now.
    channels.advanceTo(now);
    if (channel < 0 || channel >= VirtualAudio::kChannels) return;
    if (noteOn[channel] != kNoNote && channels.isPlaying(channel))
        notes[static_cast<std::size_t>(noteOn[channel])].stopMs = now;
    noteOn[channel] = kNoNote;
}

int DemoCapture::play(int channel, Mix_Chunk* chunk, int loops) {
    stopNoted(channel);
    const int playing = channels.play(channel, chunk, loops);
    if (playing < 0) return playing;
    // Filed under the channel the mixer answered with, which can differ from the one asked for, as
    // when that is -1.
    noteOn[playing] = static_cast<int>(notes.size());
    notes.push_back(SoundNote{time.ticks(), SoundNote::kPlaysOn, chunk, loops != 0});
    return playing;
}

void DemoCapture::halt(int channel) {
    if (channel < 0) {
        for (int each = 0; each < VirtualAudio::kChannels; ++each) halt(each);
        return;
    }
    stopNoted(channel);
    channels.halt(channel);
}

bool DemoCapture::isPlaying(int channel) {
    channels.advanceTo(time.ticks());
    return channels.isPlaying(channel);
}

void DemoCapture::setChannelFinished(void (*callback)(int channel)) {
    // The playback's looks decide when a closing sound has ended, not this mixer.
    machine.audio->setChannelFinished(callback);
}

void DemoCapture::present(SDL_Surface* screen) {
    machine.display->present(screen);
    if (sinkFailed) return;
    ++taken;
    sinkFailed = !pictures.picture(screen, time.ticks());
}
