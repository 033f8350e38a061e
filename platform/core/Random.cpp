#include "platform/core/Random.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <random>
#include <stdexcept>

namespace platform {

namespace {

// Our own generator (xoshiro256**, seeded through splitmix64): the standard library's engines
// and distributions differ between library versions, and a seeded battle must replay the same
// on every machine.
class Xoshiro256 {
public:
    void Seed(std::uint64_t seed) {
        for (auto& word : _s) word = SplitMix64(seed);
    }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 45);
        return result;
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t SplitMix64(std::uint64_t& state) {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::array<std::uint64_t, 4> _s{};
};

// The game's generator is seeded by nothing: a fresh seed per process unless Seed() was called.
std::uint64_t FreshSeed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock still makes runs differ.
        return static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

struct State {
    Xoshiro256 generator;
    bool seeded = false;
    bool scripted = false;
    std::deque<double> script;
    bool recording = false;
    std::vector<Random::Draw> draws;
};

// A function-local static, so objects built during static initialisation can already draw.
State& TheState() {
    static State state;
    return state;
}

std::uint64_t NextBits() {
    State& s = TheState();
    if (!s.seeded) {
        s.generator.Seed(FreshSeed());
        s.seeded = true;
    }
    return s.generator.Next();
}

std::uint32_t Next32() { return static_cast<std::uint32_t>(NextBits() >> 32); }

// Uniform in [0, span) without modulo bias (Lemire's multiply-and-reject).
std::uint32_t Below(std::uint32_t span) {
    std::uint64_t m = static_cast<std::uint64_t>(Next32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

// 24 bits over 2^24 - 1, so that both 0 and 1 are reachable and every step is a float.
float UnitValue() {
    constexpr float kMaxBits = 16777215.0f;
    return static_cast<float>(NextBits() >> 40) / kMaxBits;
}

std::string Number(double value) {
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

std::string Describe(Random::DrawKind kind, double min, double max) {
    switch (kind) {
        case Random::DrawKind::IntRange:
            return "Range(int) [" + Number(min) + ", " + Number(max) + ")";
        case Random::DrawKind::FloatRange:
            return "Range(float) [" + Number(min) + ", " + Number(max) + "]";
        case Random::DrawKind::Value:
            break;
    }
    return "Value() [0, 1]";
}

// Takes the next scripted value for a draw; the value leaves the script even when it is
// rejected, so one bad entry gives one error.
double NextScripted(Random::DrawKind kind, double min, double max) {
    State& s = TheState();
    if (s.script.empty()) {
        throw std::logic_error("Random: " + Describe(kind, min, max) +
                               " was drawn after the script ran out");
    }
    const double value = s.script.front();
    s.script.pop_front();
    return value;
}

[[noreturn]] void RejectScripted(Random::DrawKind kind, double min, double max, double value,
                                 const char* why) {
    throw std::logic_error("Random: scripted value " + Number(value) + " " + why + " for " +
                           Describe(kind, min, max));
}

void Record(Random::DrawKind kind, double min, double max, double result) {
    State& s = TheState();
    if (s.recording) s.draws.push_back({kind, min, max, result});
}

float ScriptedFloat(Random::DrawKind kind, float lo, float hi, double min, double max) {
    const double value = NextScripted(kind, min, max);
    const auto asFloat = static_cast<float>(value);
    // Compared as the float it becomes, so a script may write 0.7 for a range ending at 0.7f.
    if (!(asFloat >= lo && asFloat <= hi)) RejectScripted(kind, min, max, value, "is outside");
    return asFloat;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    const double min = minInclusive, max = maxExclusive;
    int result = minInclusive;
    // An empty range has one possible answer and consumes neither generator nor script.
    if (maxExclusive > minInclusive) {
        if (TheState().scripted) {
            const double value = NextScripted(DrawKind::IntRange, min, max);
            if (value != std::floor(value)) {
                RejectScripted(DrawKind::IntRange, min, max, value, "is not a whole number");
            }
            if (!(value >= min && value < max)) {
                RejectScripted(DrawKind::IntRange, min, max, value, "is outside");
            }
            result = static_cast<int>(value);
        } else {
            const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                         minInclusive);
            result = static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
        }
    }
    Record(DrawKind::IntRange, min, max, result);
    return result;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // A reversed range still draws between its two ends, as a + (b - a) * t does.
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    float result;
    if (TheState().scripted) {
        result = ScriptedFloat(DrawKind::FloatRange, lo, hi, minInclusive, maxInclusive);
    } else {
        // In double, so wide ranges do not overflow; clamped, so t = 1 lands on the end exactly.
        const double t = UnitValue();
        const double a = minInclusive;
        result = std::clamp(static_cast<float>(a + (maxInclusive - a) * t), lo, hi);
    }
    Record(DrawKind::FloatRange, minInclusive, maxInclusive, result);
    return result;
}

float Random::Value() {
    const float result =
        TheState().scripted ? ScriptedFloat(DrawKind::Value, 0.0f, 1.0f, 0.0, 1.0) : UnitValue();
    Record(DrawKind::Value, 0.0, 1.0, result);
    return result;
}

void Random::Seed(std::uint64_t seed) {
    State& s = TheState();
    s.generator.Seed(seed);
    s.seeded = true;
}

void Random::Script(std::vector<double> values) {
    State& s = TheState();
    s.script.assign(values.begin(), values.end());
    s.scripted = true;
}

void Random::EndScript() {
    State& s = TheState();
    s.script.clear();
    s.scripted = false;
}

bool Random::IsScripted() { return TheState().scripted; }

std::size_t Random::ScriptRemaining() { return TheState().script.size(); }

void Random::SetRecording(bool on) { TheState().recording = on; }

const std::vector<Random::Draw>& Random::Draws() { return TheState().draws; }

void Random::ClearDraws() { TheState().draws.clear(); }

}  // namespace platform
