#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// A list kept in the demo payload's own coding, a few bytes an item, so a demo costs
// about what its payload inflates to whatever its counts say. `Coding` writes an item
// after the one before it and reads it back; `State` carries what an item is coded
// against (the frame of the input before). Appended to, read in order.
template <typename Coding>
class CodedList {
  public:
    using value_type = typename Coding::Value;

    // Where a reading stands: the item, its first byte and the state before it.
    struct Place {
        std::size_t index = 0;
        std::size_t at = 0;
        typename Coding::State state{};
    };

    // Reads the list forward, once; `peek` looks at the next item without moving.
    class Cursor {
      public:
        explicit Cursor(const CodedList& read, Place from = {}) : list(&read), place(from) {}
        bool atEnd() const { return place.index == list->count; }
        std::size_t index() const { return place.index; }
        value_type peek() const {
            Place ahead = place;
            return Coding::read(list->bytes, &ahead.at, &ahead.state);
        }
        value_type next() {
            ++place.index;
            return Coding::read(list->bytes, &place.at, &place.state);
        }
        const Place& where() const { return place; }

      private:
        const CodedList* list;
        Place place;
    };

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = typename Coding::Value;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;
        explicit const_iterator(Cursor from) : cursor(from) {}
        value_type operator*() const { return cursor.peek(); }
        const_iterator& operator++() {
            cursor.next();
            return *this;
        }
        bool operator==(const const_iterator& other) const {
            return cursor.index() == other.cursor.index();
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

      private:
        Cursor cursor;
    };
    using iterator = const_iterator;

    CodedList() = default;
    CodedList(std::initializer_list<value_type> items) { *this = items; }
    CodedList& operator=(std::initializer_list<value_type> items) {
        *this = CodedList();
        for (const value_type& item : items) push_back(item);
        return *this;
    }

    void push_back(const value_type& item) {
        Coding::write(bytes, item, &written);
        ++count;
    }
    // Room for `codedBytes` bytes of items, as a reader that knows their size asks.
    void reserve(std::size_t codedBytes) { bytes.reserve(codedBytes); }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // The bytes as the payload codes them after the list's count.
    const std::string& coded() const { return bytes; }

    Cursor cursor() const { return Cursor(*this); }
    const_iterator begin() const { return const_iterator(cursor()); }
    const_iterator end() const { return const_iterator(Cursor(*this, Place{count, bytes.size()})); }

    // The first `kept` items, as a recording is cut at a frame.
    CodedList first(std::size_t kept) const {
        Cursor cursor(*this);
        while (cursor.index() < kept) cursor.next();
        CodedList cut;
        cut.bytes.assign(bytes, 0, cursor.where().at);
        cut.count = kept;
        cut.written = cursor.where().state;
        return cut;
    }

    bool operator==(const CodedList& other) const {
        return count == other.count && bytes == other.bytes;
    }
    bool operator!=(const CodedList& other) const { return !(*this == other); }

  private:
    std::string bytes;
    std::size_t count = 0;
    typename Coding::State written{};  // the state after the last item written
};

// The unsigned LEB128 varints the payload is made of (docs/DEMO.md).
namespace payload_coding {
constexpr unsigned kMoreBit = 0x80;
constexpr unsigned kValueBits = 0x7F;
constexpr int kShift = 7;

inline void writeVarint(std::string& out, std::uint32_t value) {
    while (value > kValueBits) {
        out.push_back(static_cast<char>((value & kValueBits) | kMoreBit));
        value >>= kShift;
    }
    out.push_back(static_cast<char>(value));
}

// A varint the list itself wrote: no checks needed.
inline std::uint32_t readVarint(const std::string& bytes, std::size_t* at) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += kShift) {
        const unsigned byte = static_cast<unsigned char>(bytes[(*at)++]);
        value |= static_cast<std::uint32_t>(byte & kValueBits) << shift;
        if ((byte & kMoreBit) == 0) return value;
    }
}

inline std::uint32_t zigzag(std::int32_t value) {
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}

inline std::int32_t unzigzag(std::uint32_t value) {
    return static_cast<std::int32_t>(value >> 1) ^ -static_cast<std::int32_t>(value & 1);
}
}  // namespace payload_coding

// Everything that made a run go the way it went and that the game does not decide
// itself, in the order the game met it. docs/DEMO.md describes the bytes.
struct Demo {
    // What the button did at the start of a frame, whatever key or pad sent it.
    enum class Edge : std::uint8_t { Press = 0, Release = 1, Quit = 2 };
    struct Input {
        std::uint32_t frame = 0;
        Edge edge = Edge::Press;
    };
    // A clock slip as a zigzag varint.
    struct SlipCoding {
        using Value = std::int32_t;
        struct State {};
        static void write(std::string& out, Value slip, State*) {
            payload_coding::writeVarint(out, payload_coding::zigzag(slip));
        }
        static Value read(const std::string& bytes, std::size_t* at, State*) {
            return payload_coding::unzigzag(payload_coding::readVarint(bytes, at));
        }
    };
    // An input as the frames since the input before (a varint), then its edge's byte.
    struct InputCoding {
        using Value = Input;
        using State = std::uint32_t;  // the frame of the input before
        static void write(std::string& out, const Input& input, State* frame) {
            payload_coding::writeVarint(out, input.frame - *frame);
            out.push_back(static_cast<char>(input.edge));
            *frame = input.frame;
        }
        static Input read(const std::string& bytes, std::size_t* at, State* frame) {
            *frame += payload_coding::readVarint(bytes, at);
            return Input{*frame, static_cast<Edge>(bytes[(*at)++])};
        }
    };
    using Slips = CodedList<SlipCoding>;
    using Inputs = CodedList<InputCoding>;
    // A checksum of the window's pixels after a frame was drawn.
    struct Checkpoint {
        std::uint32_t frame = 0;
        std::uint16_t pixels = 0;
    };

    std::string gameVersion;
    std::uint32_t seed = 0;
    std::uint32_t shownFrom = 0;  // the frame playback is seen from: a life's LIFE card
    std::uint32_t frames = 0;     // main-loop turns played, the last one included
    std::uint32_t scoreBits = 0;  // the director's score after the last frame, as a float's bits
    // Each reading of the game clock less its prediction: the reading before, plus
    // one frame's budget for a frame's first reading. A frame's first readings carry
    // nearly all the news (how long the frame took), so they are kept apart.
    Slips frameSlips;  // each frame's first reading
    Slips clockSlips;  // every other reading
    Inputs inputs;
    // The count of the main thread's looks at a closing sound, from the start, at
    // each look that first saw a sound had ended.
    std::vector<std::uint32_t> soundEnds;
    std::vector<Checkpoint> checkpoints;

    bool operator==(const Demo& other) const;
};

// Limits a demo from a stranger is held to before anything is allocated for it.
namespace demo_limits {
constexpr std::size_t kFileBytes = 4u << 20;  // the file as it lies on disk
// The payload once inflated. A life as long as the frame limit takes 3 to 5 MiB (the
// committed lives take 2.7 and 4.3 bytes a frame); more is only a stranger's memory to hold.
constexpr std::size_t kPayloadBytes = 16u << 20;
constexpr std::uint32_t kFrames = 1u << 20;      // over four and a half hours of play
constexpr std::uint32_t kReadingsPerFrame = 64;  // on average, start-up included
constexpr std::uint32_t kInputsPerFrame = 32;
constexpr std::size_t kVersionBytes = 32;
}  // namespace demo_limits

// One checkpoint every this many frames, about a second of play.
constexpr std::uint32_t kCheckpointFrames = 60;

// The file's bytes; empty only if zlib could not get the memory it needs.
std::string encodeDemo(const Demo& demo);

// The payload's size once inflated, as encodeDemo writes it: what the limits hold.
std::size_t payloadSize(const Demo& demo);

// A file around any payload, framed and checksummed as encodeDemo frames a demo's:
// for tests and the fuzzer, which need files the reader gets past the frame of.
std::string frameDemoPayload(const std::string& gameVersion, const std::string& payload);
// CRC-32 (zlib's) of the first COUNT bytes: what a demo file closes with, of all before it.
std::uint32_t crc32Of(const std::string& bytes, std::size_t count);

// The file's bytes, checked against every limit. `problem` is empty, or says what
// is wrong in words that follow the file's name ("is truncated (…)").
Demo decodeDemo(const std::string& bytes, const std::string& ourVersion, std::string* problem);
