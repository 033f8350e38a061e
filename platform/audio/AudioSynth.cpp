/*
 * Renders a recipe into one float buffer and converts it to 16-bit samples at the end. Each layer
 * is generated by an oscillator or noise source, filtered, shaped by its envelope and added to the
 * buffer. Distortion, echo and reverb then work on the whole mix in that order, a loop's tail is
 * folded over its start, and the level is set last. The order matters: the buffer must be long
 * enough for the effect tails before they are written, and the peak must be measured after folding
 * has added samples together.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::audio {
namespace {

constexpr double kRate = kRenderRate;
constexpr double kTwoPi = 6.283185307179586;
// ln(1000): an exponential envelope is down by 60 dB after its decay time.
constexpr double kLn1000 = 6.907755278982137;
// Filter sweeps recompute their coefficients this often (samples).
constexpr int kSweepBlock = 32;

// ---- Sources -----------------------------------------------------------------------------

class NoiseSource {
public:
    // A state of 0 would stay 0 through every shift and xor, giving a constant -1 instead of
    // noise, so seed 0 becomes 1.
    NoiseSource(std::uint32_t seed, NoiseColor color) : _state(seed ? seed : 1), _color(color) {}

    float Next() {
        const float white = White();
        return _color == NoiseColor::White ? white : Pink(white);
    }

private:
    // xorshift32: small, fast and the same on every machine.
    float White() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Dividing the 32-bit state by 2^31 gives 0 to 2, and subtracting 1 centres it on zero: a
        // state of 3221225472 becomes 0.5.
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

    // Sum of leaky integrators tuned to fall at 3 dB per octave, scaled to about the loudness
    // of the white noise.
    float Pink(float w) {
        auto& b = _pink;
        b[0] = 0.99886f * b[0] + w * 0.0555179f;
        b[1] = 0.99332f * b[1] + w * 0.0750759f;
        b[2] = 0.96900f * b[2] + w * 0.1538520f;
        b[3] = 0.86650f * b[3] + w * 0.3104856f;
        b[4] = 0.55000f * b[4] + w * 0.5329522f;
        b[5] = -0.7616f * b[5] - w * 0.0168980f;
        // b[6] still holds a share of the previous white sample here; it is replaced only after
        // the sum, which makes it a one-sample delay.
        const float pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f;
        b[6] = w * 0.115926f;
        return pink * 0.2f;
    }

    std::uint32_t _state;
    NoiseColor _color;
    std::array<float, 7> _pink{};
};

// Correction that rounds off a jump of a naive wave within a sample of it, so square and saw
// do not alias into harsh whistles at high pitches.
double PolyBlep(double phase, double dt) {
    // Phase runs from 0 to 1 and dt is its step per sample. Within one step after the wrap the
    // result rises from -1 to 0, and within the last step before it from 0 to 1; elsewhere it is
    // 0. With dt = 0.1, phase 0.05 gives t = 0.5 and -0.25, and phase 0.95 gives t = -0.5 and
    // 0.25.
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Oscillator {
public:
    explicit Oscillator(Wave wave) : _wave(wave) {}

    float Next(double freq) {
        // At most half a cycle per sample, so the single subtraction below is enough to bring the
        // phase back under 1.
        const double dt = std::min(freq / kRate, 0.5);
        double value = 0;
        switch (_wave) {
            case Wave::Sine: value = std::sin(kTwoPi * _phase); break;
            case Wave::Saw: value = 2.0 * _phase - 1.0 - PolyBlep(_phase, dt); break;
            case Wave::Square:
                // A square jumps twice per cycle. The second correction shifts the phase by half a
                // cycle so that the downward jump at 0.5 falls where PolyBlep expects a wrap; it
                // is subtracted because that jump goes the other way.
                value = (_phase < 0.5 ? 1.0 : -1.0) + PolyBlep(_phase, dt) -
                        PolyBlep(std::fmod(_phase + 0.5, 1.0), dt);
                break;
            case Wave::Triangle:
                // Starts at zero, like the sine, so an instant attack does not click.
                value = 1.0 - 4.0 * std::fabs(std::fmod(_phase + 0.25, 1.0) - 0.5);
                break;
        }
        _phase += dt;
        if (_phase >= 1.0) _phase -= 1.0;
        return static_cast<float>(value);
    }

private:
    Wave _wave;
    double _phase = 0;
};

// Second-order filter (the usual cookbook low-, high- and band-pass; the band-pass peaks at
// 0 dB so its gain does not depend on q).
class Biquad {
public:
    // Replaces the coefficients but keeps _z1 and _z2, so a sweep can call this in the middle of a
    // sound without restarting the filter. The cutoff is held between 20 Hz and 0.45 of the sample
    // rate, 19845 Hz, below the half-rate limit. q is a divisor and must not be 0. All
    // coefficients are divided by a0 so that Process needs no division.
    void Set(FilterKind kind, double freq, double q) {
        const double w0 = kTwoPi * std::clamp(freq, 20.0, 0.45 * kRate) / kRate;
        const double cosw = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::LowPass: b0 = b2 = (1.0 - cosw) / 2.0; b1 = 1.0 - cosw; break;
            case FilterKind::HighPass: b0 = b2 = (1.0 + cosw) / 2.0; b1 = -(1.0 + cosw); break;
            case FilterKind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
            case FilterKind::None: return;
        }
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2.0 * cosw / a0;
        _a2 = (1.0 - alpha) / a0;
    }

    float Process(float x) {
        const double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return static_cast<float>(y);
    }

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1 = 0, _z2 = 0;
};

// ---- Envelopes ---------------------------------------------------------------------------

double HeldLevel(const Envelope& e, double t) {
    // A zero attack or decay never reaches its division, because the comparison before it is then
    // false.
    if (t < e.attack) return t / e.attack;
    if (t < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    return e.sustain;
}

double EnvelopeLevel(const Envelope& e, double gate, double t) {
    if (e.exponential) {
        if (t < e.attack) return t / e.attack;
        return std::exp(-kLn1000 * (t - e.attack) / e.decay);
    }
    // The release starts from the level reached at the gate, even if attack or decay was still
    // under way. With sustain 0.5 reached, gate 0.5 and release 0.2, t = 0.6 is halfway through
    // the release and gives 0.25.
    if (t < gate) return HeldLevel(e, t);
    return std::max(0.0, HeldLevel(e, gate) * (1.0 - (t - gate) / e.release));
}

// Per-sample factor of an exponential glide from `from` to `to` over `samples`.
double GlideFactor(double from, double to, std::size_t samples) {
    // An end of 0 means no sweep, and a factor of 1 leaves the value unchanged. Otherwise equal
    // times give equal ratios: 440 to 880 over 44100 samples passes about 622 halfway.
    if (to <= 0 || samples == 0) return 1.0;
    return std::pow(to / from, 1.0 / static_cast<double>(samples));
}

std::size_t Samples(double seconds) {
    // Rounds up, so a part of a sample still gets a whole one; negative lengths give 0.
    return static_cast<std::size_t>(std::ceil(std::max(0.0, seconds) * kRate));
}

// ---- Layers ------------------------------------------------------------------------------

void RenderLayer(const Layer& layer, std::vector<float>& out) {
    const std::size_t first = static_cast<std::size_t>(std::llround(layer.start * kRate));
    const std::size_t count = Samples(LayerLength(layer));
    if (first >= out.size()) return;
    const std::size_t n = std::min(count, out.size() - first);

    NoiseSource noise(layer.seed, layer.color);
    Oscillator tone(layer.wave);
    double freq = layer.freq;
    // Uses the full count, not the clipped n, so a layer cut off by the buffer's end still glides
    // at its proper speed.
    const double freqStep = GlideFactor(layer.freq, layer.freqEnd, count);

    const Filter& f = layer.filter;
    Biquad filter;
    double cutoff = f.freq;
    const double cutoffStep = GlideFactor(f.freq, f.freqEnd, count);
    if (f.kind != FilterKind::None) filter.Set(f.kind, cutoff, f.q);

    for (std::size_t i = 0; i < n; ++i) {
        float s = layer.noise ? noise.Next() : tone.Next(freq);
        if (f.kind != FilterKind::None) {
            // Coefficients cost a sine and a cosine, so a sweep refreshes them once per block,
            // while the cutoff itself advances with every sample below.
            if (cutoffStep != 1.0 && i % kSweepBlock == 0) filter.Set(f.kind, cutoff, f.q);
            s = filter.Process(s);
        }
        const double t = static_cast<double>(i) / kRate;
        out[first + i] += static_cast<float>(s * EnvelopeLevel(layer.envelope, layer.gate, t) *
                                             layer.gain);
        freq *= freqStep;
        cutoff *= cutoffStep;
    }
}

// ---- Effects -----------------------------------------------------------------------------

void Distort(const Distortion& d, std::vector<float>& out) {
    if (d.drive <= 0) return;
    const float norm = std::tanh(d.drive);
    for (float& s : out) {
        // The soft curve is divided by tanh(drive) so that an input of 1 still comes out as 1.
        // With drive 2, an input of 0.5 gives about 0.79 soft and exactly 1 hard.
        s = d.hard ? std::clamp(s * d.drive, -1.0f, 1.0f) : std::tanh(s * d.drive) / norm;
    }
}

void AddEcho(const Echo& e, std::vector<float>& out) {
    if (e.delay <= 0) return;
    const std::size_t delay = std::max<std::size_t>(1, Samples(e.delay));
    const std::vector<float> dry = out;
    std::vector<float> wet(out.size(), 0.0f);
    // Each echo reads the untouched dry copy plus the wet signal one delay earlier. With feedback
    // 0.5, a click at 0 returns as 1, 0.5 and 0.25 after one, two and three delays, before the mix
    // is applied.
    for (std::size_t i = delay; i < out.size(); ++i) {
        wet[i] = dry[i - delay] + e.feedback * wet[i - delay];
        out[i] += e.mix * wet[i];
    }
}

// A small room: four damped feedback combs in parallel, then two all-pass diffusers.
class Room {
public:
    explicit Room(double time) {
        static const int combDelays[kCombs] = {1116, 1188, 1277, 1356};
        static const int allPassDelays[kAllPasses] = {556, 441};
        for (int i = 0; i < kCombs; ++i) {
            _combs[i].line.assign(combDelays[i], 0.0f);
            // Gain per trip round the comb, chosen so that the trips made in `time` seconds
            // multiply to 0.001, which is -60 dB. For a time of 1 s, the 1116-sample comb gets
            // about 0.84. Longer lines make fewer trips and so get less gain on each.
            _combs[i].feedback =
                static_cast<float>(std::pow(10.0, -3.0 * combDelays[i] / (time * kRate)));
        }
        for (int i = 0; i < kAllPasses; ++i) _allPasses[i].line.assign(allPassDelays[i], 0.0f);
    }

    float Process(float x) {
        float sum = 0;
        for (Comb& c : _combs) {
            float& slot = c.line[c.at];
            const float y = slot;
            // A one-pole low-pass in the feedback path, so high frequencies die away faster than
            // low ones.
            c.damped = y * 0.8f + c.damped * 0.2f;
            slot = x + c.damped * c.feedback;
            c.at = (c.at + 1) % c.line.size();
            sum += y;
        }
        float y = sum * 0.25f;
        for (AllPass& a : _allPasses) {
            float& slot = a.line[a.at];
            const float delayed = slot;
            slot = y + delayed * 0.5f;
            y = delayed - y * 0.5f;
            a.at = (a.at + 1) % a.line.size();
        }
        return y;
    }

private:
    static constexpr int kCombs = 4;
    static constexpr int kAllPasses = 2;
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float feedback = 0;
        float damped = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::array<Comb, kCombs> _combs;
    std::array<AllPass, kAllPasses> _allPasses;
};

void AddReverb(const Reverb& r, std::vector<float>& out) {
    if (r.time <= 0 || r.mix <= 0) return;
    Room room(r.time);
    for (float& s : out) s += r.mix * room.Process(s);
}

// Seconds the effects ring on after the last layer has ended.
double EffectTail(const Recipe& recipe) {
    double tail = 0;
    if (recipe.echo.delay > 0 && recipe.echo.mix > 0) {
        // Counts the repeats until feedback has brought the echo down to 0.001. Feedback 0.5 needs
        // 10, so a delay of 0.25 s adds 2.5 s; the echo's share is capped at 4 s.
        const double repeats = recipe.echo.feedback > 0
                                   ? std::ceil(std::log(0.001) / std::log(recipe.echo.feedback))
                                   : 1.0;
        tail += std::min(4.0, recipe.echo.delay * repeats);
    }
    if (recipe.reverb.mix > 0) tail += recipe.reverb.time;
    return tail;
}

// A loop's tails (notes held past its end, echoes) sound again over its start, as they
// would when it plays round.
void FoldLoop(double loopLength, std::vector<float>& out) {
    // Taking off half a sample before rounding up amounts to rounding to the nearest sample, so a
    // tiny floating-point excess cannot add one: 0.5 s gives 22050.
    const std::size_t length = std::max<std::size_t>(1, Samples(loopLength - 0.5 / kRate));
    // The modulo lets a tail longer than the loop wrap round several times.
    for (std::size_t i = length; i < out.size(); ++i) out[i % length] += out[i];
    out.resize(length);
}

void Level(const Recipe& recipe, std::vector<float>& out) {
    float scale = recipe.gain;
    if (recipe.peak > 0) {
        float loudest = 0;
        for (float s : out) loudest = std::max(loudest, std::fabs(s));
        // A peak replaces the recipe's gain rather than adding to it: loudest 1.6 with peak 0.8
        // scales by 0.5. A silent mix has nothing to divide by and stays as it is.
        scale = loudest > 0 ? recipe.peak / loudest : 1.0f;
    }
    for (float& s : out) s *= scale;
}

}  // namespace

std::vector<std::int16_t> Render(const Recipe& recipe) {
    // Starting from the loop length keeps the buffer at least that long when the layers end early,
    // leaving silence to fill the loop.
    double end = recipe.loopLength;
    for (const Layer& layer : recipe.layers) {
        end = std::max(end, static_cast<double>(layer.start + LayerLength(layer)));
    }
    std::vector<float> mix(Samples(end + EffectTail(recipe)), 0.0f);
    for (const Layer& layer : recipe.layers) RenderLayer(layer, mix);
    Distort(recipe.distortion, mix);
    AddEcho(recipe.echo, mix);
    AddReverb(recipe.reverb, mix);
    if (recipe.loopLength > 0) FoldLoop(recipe.loopLength, mix);
    Level(recipe, mix);

    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Full scale 1.0 maps to 32767. Louder samples are clamped, because narrowing them to 16
        // bits unclamped would wrap them to the opposite sign.
        const long v = std::lround(static_cast<double>(mix[i]) * 32767.0);
        samples[i] = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
    }
    return samples;
}

}  // namespace platform::audio
