#pragma once

#include <string>

#include "demo/demo.h"

// Reads a demo file made by this version of the game. On a problem, `line` is the
// one line to print ("hollow-orchard: life.demo is truncated (…)").
bool readDemoFile(const std::string& path, Demo* demo, std::string* line);

// Writes aside and renames, so FILE is never left half written. False, with the line
// to print, when it could not be written.
bool writeDemoFile(const std::string& path, const Demo& demo, std::string* line);
// The same for any file a demo makes (a video): `bytes` aside beside `path`, then renamed.
bool writeFileAside(const std::string& path, const std::string& bytes, std::string* line);
