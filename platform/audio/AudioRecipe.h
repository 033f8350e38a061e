#pragma once
// Private to the audio: a sound recipe read from assets/sounds/<name>.json and checked, ready
// to render. A sequence (notes on tracks played by instruments) is read into the same plain
// list of layers a one-shot recipe has, one set of instrument layers per note.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

enum class Wave { Sine, Square, Saw, Triangle };
enum class NoiseColor { White, Pink };
enum class FilterKind { None, LowPass, HighPass, BandPass };

struct Filter {
    FilterKind kind = FilterKind::None;
    float freq = 1000;
    float freqEnd = 0;  // 0: no sweep
    float q = 0.707f;
};

// Attack-decay-sustain-release over a held gate, or a click-free rise and an exponential fall
// that reaches -60 dB after `decay` seconds.
struct Envelope {
    bool exponential = false;
    float attack = 0;
    float decay = 0;
    float sustain = 1;
    float release = 0;
};

struct Layer {
    bool noise = false;
    Wave wave = Wave::Sine;
    NoiseColor color = NoiseColor::White;
    float freq = 440;
    float freqEnd = 0;  // 0: no sweep; otherwise an exponential glide over the whole layer
    float start = 0;    // seconds into the clip
    float gate = 0;     // seconds the adsr envelope is held before its release
    float gain = 1;
    Envelope envelope;
    Filter filter;
    std::uint32_t seed = 1;  // noise generator
};

struct Distortion {
    bool hard = false;
    float drive = 0;  // 0: none
};

struct Echo {
    float delay = 0;  // 0: none
    float feedback = 0;
    float mix = 0;
};

struct Reverb {
    float time = 0;  // seconds to fall by 60 dB; 0: none
    float mix = 0;
};

struct Recipe {
    std::vector<Layer> layers;
    Distortion distortion;
    Echo echo;
    Reverb reverb;
    float gain = 1;
    float peak = 0;         // > 0: scaled so that the loudest sample is this (of full scale)
    double loopLength = 0;  // > 0: a loop of exactly this many seconds; tails wrap around
};

// Seconds from the layer's start to the end of its envelope.
inline float LayerLength(const Layer& layer) {
    const Envelope& e = layer.envelope;
    return e.exponential ? e.attack + e.decay : layer.gate + e.release;
}

// Reads and checks the recipe in `file`. Throws LoadError "<file>: <field>: <what is wrong>".
Recipe ReadRecipe(const std::string& file);

// Longest clip a recipe may make, so a typo cannot render an hour of sound.
constexpr double kMaxClipSeconds = 120;

}  // namespace platform::audio
