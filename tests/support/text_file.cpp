/*
 * Copies the stream's buffer whole; binary mode leaves the bytes untranslated.
 */
#include "support/text_file.h"

#include <fstream>
#include <sstream>

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
