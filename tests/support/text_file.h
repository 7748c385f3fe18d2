#pragma once

#include <string>

// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
