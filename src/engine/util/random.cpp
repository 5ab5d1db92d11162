/*
 * Turns one 64-bit seed into a repeatable stream of 32-bit words and derives the other draws from
 * it. Reseed spreads the seed over the four state words, and NextU32 returns a word and steps the
 * state. Replaying a run needs the same seed and the same order of calls, since they share one
 * stream.
 */
#include "engine/util/random.h"

#include <chrono>
#include <random>

namespace pe {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

Random::Random(uint64_t seed) {
    Reseed(seed);
}

void Random::Reseed(uint64_t seed) {
    if (seed == 0) {
        std::random_device rd;
        seed = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Zero means "draw a seed", so a drawn zero becomes 1; otherwise Reseed(seed()) could not
        // replay it.
        if (seed == 0) seed = 1;
    }
    seed_ = seed;
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, too much for an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10, limit is 4294967290, and the six words from there up are drawn again.
    uint64_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = value() * 2.0f - 1.0f;
        const float y = value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace pe
