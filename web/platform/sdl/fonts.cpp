// SDL_ttf's fonts in the browser. The metrics come from the font file's own tables,
// read here as SDL_ttf 2.0 reads them: the ascent and descent of the hhea table scaled
// to the size and rounded up, the height one more than their span. The glyphs are the
// browser's to draw and measure, from the same file's bytes (web/platform/sdl/fonts.js).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ttf_font.h"
#include "web_sdl.h"

extern "C" {
// web/platform/sdl/fonts.js: the page's face made from a font file's bytes, and its number.
int hollow_font_face(const void* bytes, int length);
int hollow_text_width(int face, int size, const char* text);
}

namespace {
// Where a TrueType file keeps what is read here.
constexpr std::size_t kTableCountAt = 4;
constexpr std::size_t kTableRecordsAt = 12;
constexpr std::size_t kTableRecordBytes = 16;
constexpr std::size_t kTableOffsetInRecord = 8;
constexpr std::size_t kUnitsPerEmInHead = 18;
constexpr std::size_t kAscenderInHhea = 4;
constexpr std::size_t kDescenderInHhea = 6;
constexpr std::size_t kFieldBytes = 2;

struct Face {
    int face;
    int unitsPerEm;
    int ascender;
    int descender;
};

// A file's face, made once however many sizes are opened.
std::map<std::string, Face> faces;

bool readFile(const char* path, std::vector<unsigned char>* bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    unsigned char slice[4096];
    for (std::size_t read; (read = std::fread(slice, 1, sizeof slice, file)) > 0;)
        bytes->insert(bytes->end(), slice, slice + read);
    std::fclose(file);
    return true;
}

class FontFile {
  public:
    explicit FontFile(const std::vector<unsigned char>& fileBytes) : bytes(fileBytes) {}

    bool has(std::size_t at, std::size_t length) const {
        return at <= bytes.size() && length <= bytes.size() - at;
    }
    unsigned readUnsigned(std::size_t at, std::size_t length) const {
        unsigned value = 0;
        for (std::size_t i = 0; i < length; ++i) value = value << 8 | bytes[at + i];
        return value;
    }
    int readSigned16(std::size_t at) const {
        const unsigned value = readUnsigned(at, kFieldBytes);
        constexpr unsigned kSignBit = 0x8000;
        constexpr int kWrap = 0x10000;
        return (value & kSignBit) != 0 ? static_cast<int>(value) - kWrap : static_cast<int>(value);
    }
    // Where the table TAG begins, or false when the file has none (or is cut short).
    bool table(const char* tag, std::size_t* at) const {
        if (!has(kTableCountAt, kFieldBytes)) return false;
        const unsigned count = readUnsigned(kTableCountAt, kFieldBytes);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t record = kTableRecordsAt + i * kTableRecordBytes;
            if (!has(record, kTableRecordBytes)) return false;
            if (std::string(bytes.begin() + static_cast<long>(record),
                            bytes.begin() + static_cast<long>(record) + 4) != tag)
                continue;
            *at = readUnsigned(record + kTableOffsetInRecord, 4);
            return true;
        }
        return false;
    }

  private:
    const std::vector<unsigned char>& bytes;
};

bool makeFace(const char* path, Face* face) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, &bytes)) {
        web_sdl::setError("Couldn't open " + std::string(path));
        return false;
    }
    const FontFile file(bytes);
    std::size_t head = 0, hhea = 0;
    if (!file.table("head", &head) || !file.table("hhea", &hhea) ||
        !file.has(head + kUnitsPerEmInHead, kFieldBytes) ||
        !file.has(hhea + kDescenderInHhea, kFieldBytes)) {
        web_sdl::setError("Couldn't load font file");
        return false;
    }
    face->unitsPerEm = static_cast<int>(file.readUnsigned(head + kUnitsPerEmInHead, kFieldBytes));
    face->ascender = file.readSigned16(hhea + kAscenderInHhea);
    face->descender = file.readSigned16(hhea + kDescenderInHhea);
    if (face->unitsPerEm == 0) {
        web_sdl::setError("Couldn't load font file");
        return false;
    }
    face->face = hollow_font_face(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}
}  // namespace

extern "C" {

int TTF_Init(void) {
    return 0;
}

void TTF_Quit(void) {}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    if (file == nullptr) {
        web_sdl::setError("Couldn't open a font: no file named");
        return nullptr;
    }
    auto known = faces.find(file);
    if (known == faces.end()) {
        Face face{};
        if (!makeFace(file, &face)) return nullptr;
        known = faces.emplace(file, face).first;
    }
    const Face& face = known->second;
    const double scale = static_cast<double>(ptsize) / face.unitsPerEm;
    auto* font = new TTF_Font{};
    font->face = face.face;
    font->size = ptsize;
    font->ascent = static_cast<int>(std::ceil(face.ascender * scale));
    font->descent = static_cast<int>(std::ceil(face.descender * scale));
    font->height = font->ascent - font->descent + 1;
    return font;
}

void TTF_CloseFont(TTF_Font* font) {
    delete font;
}

int TTF_SizeText(TTF_Font* font, const char* text, int* w, int* h) {
    if (font == nullptr || text == nullptr) {
        web_sdl::setError("Passed a NULL font or text");
        return -1;
    }
    if (w != nullptr) *w = hollow_text_width(font->face, font->size, text);
    if (h != nullptr) *h = font->height;
    return 0;
}

}  // extern "C"
