// The game's randomness is std::rand seeded by std::srand, and a replay (a seed and
// the button's edges) only plays the same life where rand gives the same numbers.
// Emscripten's C library (musl) uses another generator than the desktop's glibc, so
// the browser build gets glibc's: the additive feedback generator of random(3),
// r[i] = r[i-3] + r[i-31], seeded by the minimal standard generator, its first 310
// numbers skipped. Tested by the web replay test (the static's cells and every
// life's deal of stages come from it).
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kDegree = 31;
constexpr int kSeparation = 3;
constexpr int kDiscarded = 10 * kDegree;

struct GlibcRandom {
    std::int32_t state[kDegree];
    int front = kSeparation;
    int rear = 0;

    void seed(unsigned value) {
        std::int32_t word = value == 0 ? 1 : static_cast<std::int32_t>(value);
        state[0] = word;
        for (int i = 1; i < kDegree; ++i) {
            // 16807 * word % (2^31 - 1) without overflow (Schrage's method).
            const std::int32_t hi = word / 127773;
            const std::int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state[i] = word;
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < kDiscarded; ++i) next();
    }

    int next() {
        const std::uint32_t sum =
            static_cast<std::uint32_t>(state[front]) + static_cast<std::uint32_t>(state[rear]);
        state[front] = static_cast<std::int32_t>(sum);
        front = (front + 1) % kDegree;
        rear = (rear + 1) % kDegree;
        return static_cast<int>(sum >> 1);
    }
};

GlibcRandom& generator() {
    static GlibcRandom random = [] {
        GlibcRandom seeded;
        seeded.seed(1);  // as if srand(1), as the C standard asks
        return seeded;
    }();
    return random;
}
}  // namespace

extern "C" void srand(unsigned seed) {
    generator().seed(seed);
}

extern "C" int rand() {
    return generator().next();
}
