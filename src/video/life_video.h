#pragma once

#include <string>

// The video's size by default: the 768x480 picture twice over, 1536x960.
constexpr int kDefaultVideoScale = 2;

// `hollow-orchard --video FILE.demo OUT.webm`: the demo played as --check plays it,
// unseen at full speed, its pictures (scaled `scale` times, nearest neighbour) and the
// sounds it asked for, each at its time on the demo's clock, written to OUT as a WebM
// (VP9 and Opus), aside and renamed. The status is --check's; a bad file is refused
// with its line and status 2, and nothing is left behind.
int runVideo(const std::string& demoPath, const std::string& videoPath, int scale);
