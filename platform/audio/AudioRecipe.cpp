/*
 * Turns a JSON recipe into a checked Recipe: a flat list of layers plus the effects on the whole.
 * ReadRecipe parses the file and a RecipeReader walks the document, filling in defaults for
 * optional fields and throwing LoadError with the field's path at the first wrong value. A plain
 * sound reads its layers straight into the result; a sequence first reads instruments, then the
 * tracks that name them, and at last copies instrument layers out for each note. The seed has to
 * be read before any layer, and the length check comes last, when every layer has its place.
 */
#include "platform/audio/AudioRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/data/PlanParser.h"
#include "platform/data/Resources.h"

namespace platform::audio {
namespace {

using Json = plan::Json;
using Keys = std::initializer_list<std::string_view>;

constexpr float kMaxSeconds = static_cast<float>(kMaxClipSeconds);
constexpr float kMinHz = 20;
constexpr float kMaxHz = 20000;

// Builds the path shown in errors: "layers[0]" and "gain" give "layers[0].gain", and at the top
// level the key stands alone.
std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string Index(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// One layer of an instrument: its frequencies are either its own (a drum) or multiples of
// the note it plays.
struct InstrumentLayer {
    Layer layer;
    bool relative = false;
    float ratio = 1;
    // 0 means no ratioEnd was given; the allowed range starts above it.
    float ratioEnd = 0;
};

using Instrument = std::vector<InstrumentLayer>;

// One note (or chord) on a track: when it starts and how long it is held, in beats.
struct NoteEvent {
    std::vector<float> freqs;  // empty: a hit ("x") of an instrument with its own frequencies
    float beat = 0;
    float beats = 0;
    // Counted from 1, leaving out bars, for error messages.
    int step = 0;
};

class RecipeReader {
public:
    explicit RecipeReader(std::string file) : _file(std::move(file)) {}

    Recipe Read(const Json& doc) {
        if (!doc.is_object()) Fail("", "expected an object");
        const std::string type = Word(doc, "type", "", {"sound", "sequence"}, "sound");
        Recipe recipe;
        if (type == "sound") {
            CheckKeys(doc, "", {"type", "layers", "seed", "gain", "peak", "distortion", "echo",
                                "reverb"});
            // Must come before the layers: LayerSeed mixes this value into each of them.
            _seed = Seed(doc);
            ReadLayers(doc, recipe);
        } else {
            CheckKeys(doc, "", {"type", "tempo", "beats", "loop", "instruments", "tracks", "seed",
                                "gain", "peak", "distortion", "echo", "reverb"});
            _seed = Seed(doc);
            ReadSequence(doc, recipe);
        }
        ReadEffects(doc, recipe);
        CheckLength(recipe);
        return recipe;
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
        throw LoadError(_file + ": " + (where.empty() ? std::string() : where + ": ") + message);
    }

    // ---- Values ----------------------------------------------------------------------------

    void CheckKeys(const Json& j, const std::string& where, Keys allowed) const {
        for (const auto& item : j.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) != allowed.end()) continue;
            std::string list;
            for (std::string_view k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(Join(where, item.key()), "unknown key; expected one of: " + list);
        }
    }

    const Json& Object(const Json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected an object");
        return j;
    }

    std::optional<float> OptionalNumber(const Json& j, std::string_view key,
                                        const std::string& where, float lo, float hi) const {
        auto it = j.find(key);
        if (it == j.end()) return std::nullopt;
        const std::string field = Join(where, key);
        if (!it->is_number()) Fail(field, "expected a number");
        const double v = it->get<double>();
        if (!(v >= lo && v <= hi)) {
            Fail(field, "expected a number from " + Num(lo) + " to " + Num(hi) + ", not " +
                            Num(static_cast<float>(v)));
        }
        return static_cast<float>(v);
    }

    // The fallback is not checked against the range. Callers rely on this to mark a field as not
    // given: freqEnd falls back to 0 although 20 is its lowest legal value.
    float Number(const Json& j, std::string_view key, const std::string& where, float lo,
                 float hi, float fallback) const {
        return OptionalNumber(j, key, where, lo, hi).value_or(fallback);
    }

    float RequiredNumber(const Json& j, std::string_view key, const std::string& where, float lo,
                         float hi) const {
        auto v = OptionalNumber(j, key, where, lo, hi);
        if (!v) Fail(Join(where, key), "missing");
        return *v;
    }

    // Without a fallback the key is required. The result is one of the allowed words, so callers
    // can test for some of them and treat the rest as the last case.
    std::string Word(const Json& j, std::string_view key, const std::string& where, Keys allowed,
                     std::optional<std::string_view> fallback) const {
        auto it = j.find(key);
        const std::string field = Join(where, key);
        if (it == j.end()) {
            if (!fallback) Fail(field, "missing");
            return std::string(*fallback);
        }
        std::string list;
        for (std::string_view k : allowed) {
            list += (list.empty() ? "\"" : "\", \"") + std::string(k);
        }
        list += "\"";
        if (!it->is_string()) Fail(field, "expected one of " + list);
        const std::string value = it->get<std::string>();
        if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
            Fail(field, "\"" + value + "\" is not one of " + list);
        }
        return value;
    }

    std::uint32_t Seed(const Json& doc) const {
        auto it = doc.find("seed");
        if (it == doc.end()) return 1;
        // Read as 64 bits so that both limits are tested before narrowing. A number written as 1.0
        // is not an integer here and is refused.
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
            it->get<std::int64_t>() > 0x7fffffff) {
            Fail("seed", "expected a whole number from 0 to 2147483647");
        }
        return static_cast<std::uint32_t>(it->get<std::int64_t>());
    }

    // A different, fixed noise for every layer, so two noise layers are not the same hiss.
    std::uint32_t LayerSeed() {
        // The count goes up with every call, so a layer's noise depends on its place in the
        // reading order: the same document gives the same seeds, while a layer put in front shifts
        // those after it. The arithmetic is unsigned and wraps by rule.
        std::uint32_t h = _seed * 2654435761u + (++_layerCount) * 40503u + 0x9e3779b9u;
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        return h == 0 ? 1 : h;
    }

    // ---- Layers ----------------------------------------------------------------------------

    void ReadLayers(const Json& doc, Recipe& recipe) {
        auto it = doc.find("layers");
        if (it == doc.end()) Fail("layers", "missing");
        if (!it->is_array() || it->empty()) Fail("layers", "expected a list of layers");
        for (std::size_t i = 0; i < it->size(); ++i) {
            recipe.layers.push_back(ReadLayer((*it)[i], Index("layers", i), false).layer);
        }
    }

    // Reads one layer for a sound or, with inInstrument, a template that PlaceNote copies later.
    // The type is read first because it decides which keys are allowed. An instrument layer may
    // not give a duration: the length of the note sets its gate.
    InstrumentLayer ReadLayer(const Json& j, const std::string& where, bool inInstrument) {
        Object(j, where);
        const bool noise = Word(j, "type", where, {"tone", "noise"}, std::nullopt) == "noise";
        if (noise) {
            CheckKeys(j, where, inInstrument
                                    ? Keys{"type", "color", "start", "gain", "envelope", "filter"}
                                    : Keys{"type", "color", "start", "duration", "gain",
                                           "envelope", "filter"});
        } else {
            CheckKeys(j, where, inInstrument
                                    ? Keys{"type", "wave", "freq", "freqEnd", "ratio", "ratioEnd",
                                           "start", "gain", "envelope", "filter"}
                                    : Keys{"type", "wave", "freq", "freqEnd", "start", "duration",
                                           "gain", "envelope", "filter"});
        }
        InstrumentLayer out;
        Layer& layer = out.layer;
        layer.noise = noise;
        layer.seed = LayerSeed();
        layer.start = Number(j, "start", where, 0, kMaxSeconds, 0);
        layer.gain = Number(j, "gain", where, 0, 4, 1);
        if (noise) {
            layer.color = Word(j, "color", where, {"white", "pink"}, "white") == "pink"
                              ? NoiseColor::Pink
                              : NoiseColor::White;
        } else {
            ReadTone(j, where, inInstrument, out);
        }
        auto env = j.find("envelope");
        if (env == j.end()) Fail(Join(where, "envelope"), "missing");
        layer.envelope = ReadEnvelope(*env, Join(where, "envelope"));
        // Comes after the envelope, whose attack and decay give the gate when no duration is set.
        ReadDuration(j, where, layer);
        auto filter = j.find("filter");
        if (filter != j.end()) layer.filter = ReadFilter(*filter, Join(where, "filter"));
        return out;
    }

    void ReadTone(const Json& j, const std::string& where, bool inInstrument,
                  InstrumentLayer& out) const {
        const std::string wave = Word(j, "wave", where, {"sine", "square", "saw", "triangle"},
                                      "sine");
        out.layer.wave = wave == "square" ? Wave::Square
                         : wave == "saw"  ? Wave::Saw
                         : wave == "triangle" ? Wave::Triangle
                                              : Wave::Sine;
        const bool hasFreq = j.contains("freq");
        const bool hasRatio = j.contains("ratio") || j.contains("ratioEnd");
        if (hasFreq && hasRatio) {
            Fail(Join(where, "ratio"), "a layer has its own freq or plays a ratio of the note, "
                                       "not both");
        }
        if (j.contains("freqEnd") && !hasFreq) Fail(Join(where, "freqEnd"), "needs a freq");
        // Outside an instrument there is no note to follow, so a missing freq is an error here.
        // Inside one, freq makes the layer keep its own pitch whatever note is played.
        if (!inInstrument || hasFreq) {
            out.layer.freq = RequiredNumber(j, "freq", where, kMinHz, kMaxHz);
            out.layer.freqEnd = Number(j, "freqEnd", where, kMinHz, kMaxHz, 0);
            return;
        }
        // With neither freq nor ratio the layer plays the note itself, at ratio 1. A ratio of 2
        // turns A4 at 440 Hz into 880 Hz.
        out.relative = true;
        out.ratio = Number(j, "ratio", where, 0.0625f, 16, 1);
        out.ratioEnd = Number(j, "ratioEnd", where, 0.0625f, 16, 0);
    }

    // The type has no default, because it decides which keys are legal: an exp envelope takes no
    // sustain or release and must state its decay, while an adsr one can leave out all but its
    // type.
    Envelope ReadEnvelope(const Json& j, const std::string& where) const {
        Object(j, where);
        Envelope e;
        e.exponential = Word(j, "type", where, {"adsr", "exp"}, std::nullopt) == "exp";
        if (e.exponential) {
            CheckKeys(j, where, {"type", "attack", "decay"});
            e.attack = Number(j, "attack", where, 0, 10, 0.002f);
            e.decay = RequiredNumber(j, "decay", where, 0.001f, 30);
        } else {
            CheckKeys(j, where, {"type", "attack", "decay", "sustain", "release"});
            e.attack = Number(j, "attack", where, 0, 10, 0.005f);
            e.decay = Number(j, "decay", where, 0, 10, 0);
            e.sustain = Number(j, "sustain", where, 0, 1, 1);
            // Some release always: a note cut off dead clicks.
            e.release = Number(j, "release", where, 0.002f, 10, 0.05f);
        }
        return e;
    }

    void ReadDuration(const Json& j, const std::string& where, Layer& layer) const {
        const Envelope& e = layer.envelope;
        auto d = OptionalNumber(j, "duration", where, 0.001f, kMaxSeconds);
        if (d && e.exponential) {
            Fail(Join(where, "duration"), "an exp envelope sets its own length; only an adsr "
                                          "envelope is held for a duration");
        }
        // Without a duration the gate closes when attack and decay are over: 0.01 and 0.2 give
        // 0.21 s. For an instrument layer PlaceNote overwrites it.
        layer.gate = d.value_or(e.attack + e.decay);
    }

    Filter ReadFilter(const Json& j, const std::string& where) const {
        Object(j, where);
        CheckKeys(j, where, {"type", "freq", "freqEnd", "q"});
        Filter f;
        const std::string type =
            Word(j, "type", where, {"lowpass", "highpass", "bandpass"}, std::nullopt);
        f.kind = type == "lowpass"    ? FilterKind::LowPass
                 : type == "highpass" ? FilterKind::HighPass
                                      : FilterKind::BandPass;
        f.freq = RequiredNumber(j, "freq", where, kMinHz, kMaxHz);
        f.freqEnd = Number(j, "freqEnd", where, kMinHz, kMaxHz, 0);
        f.q = Number(j, "q", where, 0.1f, 30, f.kind == FilterKind::BandPass ? 1.0f : 0.707f);
        return f;
    }

    // ---- Effects ---------------------------------------------------------------------------

    void ReadEffects(const Json& doc, Recipe& recipe) const {
        if (doc.contains("gain") && doc.contains("peak")) {
            Fail("peak", "set either gain or peak, not both");
        }
        recipe.gain = Number(doc, "gain", "", 0, 4, 1);
        recipe.peak = Number(doc, "peak", "", 0.01f, 1, 0);
        if (auto it = doc.find("distortion"); it != doc.end()) {
            Object(*it, "distortion");
            CheckKeys(*it, "distortion", {"type", "drive"});
            recipe.distortion.hard =
                Word(*it, "type", "distortion", {"soft", "hard"}, "soft") == "hard";
            recipe.distortion.drive = RequiredNumber(*it, "drive", "distortion", 1, 50);
        }
        if (auto it = doc.find("echo"); it != doc.end()) {
            Object(*it, "echo");
            CheckKeys(*it, "echo", {"delay", "feedback", "mix"});
            recipe.echo.delay = RequiredNumber(*it, "delay", "echo", 0.01f, 2);
            recipe.echo.feedback = Number(*it, "feedback", "echo", 0, 0.9f, 0.3f);
            recipe.echo.mix = Number(*it, "mix", "echo", 0, 1, 0.3f);
        }
        if (auto it = doc.find("reverb"); it != doc.end()) {
            Object(*it, "reverb");
            CheckKeys(*it, "reverb", {"time", "mix"});
            recipe.reverb.time = RequiredNumber(*it, "time", "reverb", 0.05f, 10);
            recipe.reverb.mix = Number(*it, "mix", "reverb", 0, 1, 0.25f);
        }
    }

    // Finds the latest end among the layers and the loop. A sequence of rests alone adds no
    // layers, yet with loop set it still has the length of its loop and does not count as empty.
    void CheckLength(const Recipe& recipe) const {
        double end = recipe.loopLength;
        for (const Layer& layer : recipe.layers) {
            end = std::max(end, static_cast<double>(layer.start + LayerLength(layer)));
        }
        if (end > kMaxClipSeconds) {
            Fail("", "the sound would last " + Num(static_cast<float>(end)) +
                         " s; a clip lasts at most " + Num(kMaxSeconds) + " s");
        }
        if (end <= 0) Fail("", "the sound lasts no time");
    }

    // ---- Sequences -------------------------------------------------------------------------

    struct Track {
        // Points into _instruments, which is filled before the first track is read and not changed
        // afterwards.
        const Instrument* instrument = nullptr;
        std::string instrumentName;
        std::vector<NoteEvent> notes;
        float beats = 0;  // length of the pattern
        float gain = 1;
        // Path of the pattern, kept because PlaceNote can still find an error in it after the
        // reading is done.
        std::string where;
    };

    // Runs in a fixed order: instruments, because tracks are checked against them; then all
    // tracks, because the longest sets the default length; then the placing, which needs that
    // length. At tempo 120 a beat lasts 0.5 s, so a loop of 8 beats is 4 s long.
    void ReadSequence(const Json& doc, Recipe& recipe) {
        const float tempo = RequiredNumber(doc, "tempo", "", 20, 400);
        const float secondsPerBeat = 60.0f / tempo;
        bool loop = false;
        if (auto it = doc.find("loop"); it != doc.end()) {
            if (!it->is_boolean()) Fail("loop", "expected true or false");
            loop = it->get<bool>();
        }
        ReadInstruments(doc);
        auto tracks = doc.find("tracks");
        if (tracks == doc.end()) Fail("tracks", "missing");
        if (!tracks->is_array() || tracks->empty()) Fail("tracks", "expected a list of tracks");
        std::vector<Track> read;
        float longest = 0;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            read.push_back(ReadTrack((*tracks)[i], Index("tracks", i)));
            longest = std::max(longest, read.back().beats);
        }
        // Patterns shorter than this repeat, longer ones are cut off.
        const float beats = Number(doc, "beats", "", 1.0f / 64, 4096, longest);
        for (const Track& track : read) PlaceTrack(track, beats, secondsPerBeat, recipe);
        if (loop) recipe.loopLength = beats * secondsPerBeat;
    }

    Track ReadTrack(const Json& j, const std::string& where) const {
        Object(j, where);
        CheckKeys(j, where, {"instrument", "step", "pattern", "gain"});
        Track track;
        track.where = Join(where, "pattern");
        track.instrumentName = InstrumentName(j, where);
        track.instrument = &_instruments.at(track.instrumentName);
        // In beats: 0.25 puts four tokens in one beat.
        const float step = Number(j, "step", where, 1.0f / 64, 16, 1);
        track.gain = Number(j, "gain", where, 0, 4, 1);
        auto pattern = j.find("pattern");
        if (pattern == j.end()) Fail(track.where, "missing");
        if (!pattern->is_string()) Fail(track.where, "expected a string of notes");
        track.notes = ReadPattern(pattern->get<std::string>(), step, track.where, track.beats);
        return track;
    }

    void ReadInstruments(const Json& doc) {
        auto it = doc.find("instruments");
        if (it == doc.end()) Fail("instruments", "missing");
        if (!it->is_object() || it->empty()) {
            Fail("instruments", "expected an object of named instruments");
        }
        for (const auto& item : it->items()) {
            const std::string where = "instruments." + item.key();
            const Json& layers = item.value();
            if (!layers.is_array() || layers.empty()) Fail(where, "expected a list of layers");
            Instrument instrument;
            for (std::size_t i = 0; i < layers.size(); ++i) {
                instrument.push_back(ReadLayer(layers[i], Index(where, i), true));
            }
            _instruments[item.key()] = std::move(instrument);
        }
    }

    std::string InstrumentName(const Json& t, const std::string& where) const {
        auto it = t.find("instrument");
        const std::string field = Join(where, "instrument");
        if (it == t.end()) Fail(field, "missing");
        if (!it->is_string()) Fail(field, "expected an instrument name");
        const std::string name = it->get<std::string>();
        if (!_instruments.contains(name)) Fail(field, "no instrument named \"" + name + "\"");
        return name;
    }

    // Tokens, one per step: a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (a hit of an
    // instrument with its own frequencies), "." (rest) or "-" (hold what sounds one step
    // more). "|" marks bars and takes no step.
    std::vector<NoteEvent> ReadPattern(const std::string& text, float step,
                                       const std::string& where, float& beats) const {
        // With step 0.5, "C4 - . x" gives C4 at beat 0 held for 1 beat, a rest, and a hit at beat
        // 1.5 for 0.5; the pattern is 2 beats long.
        std::vector<NoteEvent> notes;
        std::istringstream in(text);
        std::string token;
        int index = 0;
        bool holding = false;
        while (in >> token) {
            if (token == "|") continue;
            const std::string at = "step " + std::to_string(index + 1) + " (\"" + token + "\")";
            if (token == "-") {
                // holding is true only after a note or hit with no rest since, so notes is not
                // empty when back() is called below.
                if (!holding) Fail(where, at + ": nothing sounds to hold");
                notes.back().beats += step;
            } else if (token == ".") {
                holding = false;
            } else {
                NoteEvent note;
                // Multiplied from the index, not added up step by step, so rounding errors do not
                // build up along a long pattern.
                note.beat = static_cast<float>(index) * step;
                note.beats = step;
                note.step = index + 1;
                if (token != "x") note.freqs = ReadChord(token, where, at);
                notes.push_back(std::move(note));
                holding = true;
            }
            ++index;
        }
        // A pattern of bars or blanks alone would have length 0, and the repeat loop in PlaceTrack
        // would then never advance.
        if (index == 0) Fail(where, "expected at least one step");
        beats = static_cast<float>(index) * step;
        return notes;
    }

    std::vector<float> ReadChord(const std::string& token, const std::string& where,
                                 const std::string& at) const {
        std::vector<float> freqs;
        std::size_t begin = 0;
        // The equal sign matters for a trailing "+": in "C4+" begin reaches 3, the size, and the
        // empty name that follows is refused. With a plain less-than it would pass as C4.
        while (begin <= token.size()) {
            std::size_t end = token.find('+', begin);
            if (end == std::string::npos) end = token.size();
            const std::string name = token.substr(begin, end - begin);
            auto freq = NoteFrequency(name);
            if (!freq) {
                Fail(where, at + ": \"" + name + "\" is not a note (like C4, F#3, Bb2), a "
                               "chord (C4+E4+G4), \"x\", \".\" or \"-\"");
            }
            freqs.push_back(*freq);
            begin = end + 1;
        }
        return freqs;
    }

    // Equal temperament, A4 = 440 Hz.
    static std::optional<float> NoteFrequency(const std::string& name) {
        // Semitones above C, where each octave starts, so A and B are the highest of their octave
        // and not the lowest.
        static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
        int semitone = semitones[name[0] - 'A'];
        std::size_t i = 1;
        if (name[i] == '#') {
            ++semitone;
            ++i;
        } else if (name[i] == 'b') {
            --semitone;
            ++i;
        }
        // Exactly one digit must remain. The size is tested first, so a name such as "C#" is
        // refused before its missing octave is looked at.
        if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
        // A4 gives 12 * 5 + 9 = 69, so 440 Hz; C4 gives 60, about 261.6 Hz. A flat or sharp may
        // cross the octave: Cb4 is 59, the same as B3.
        const int midi = 12 * (name[i] - '0' + 1) + semitone;
        return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    }

    // Repeats the track's notes until the sequence is full and turns each note into the
    // instrument's layers at the note's time and pitch.
    void PlaceTrack(const Track& track, float beats, float secondsPerBeat, Recipe& recipe) {
        // A pattern of 4 beats in a sequence of 10 starts at 0, 4 and 8, and the last pass is cut
        // at beat 10.
        for (float offset = 0; offset < beats; offset += track.beats) {
            for (const NoteEvent& note : track.notes) {
                const float beat = offset + note.beat;
                // Notes are in order of time, so the rest of this pass lies beyond the end too.
                // The tolerance keeps out a note that belongs at the end but was rounded to just
                // before it. A note that starts earlier keeps its full length, even past the end.
                if (beat >= beats - 1e-4f) break;
                PlaceNote(track, note, beat * secondsPerBeat, note.beats * secondsPerBeat, recipe);
            }
        }
    }

    void PlaceNote(const Track& track, const NoteEvent& note, float start, float length,
                   Recipe& recipe) {
        // A hit has no pitch, but the loop below must run once for it. The 0 is never used as a
        // frequency, because a relative layer is refused first.
        const std::vector<float> hit{0.0f};
        // Places each instrument layer once per note of the chord: C4+E4+G4 on two layers adds
        // six. A layer with its own freq is repeated too, at the same pitch.
        for (float freq : note.freqs.empty() ? hit : note.freqs) {
            for (const InstrumentLayer& part : *track.instrument) {
                if (part.relative && note.freqs.empty()) {
                    Fail(track.where, "step " + std::to_string(note.step) +
                                          " (\"x\"): instrument \"" + track.instrumentName +
                                          "\" plays the pitch of a note; give a note");
                }
                Layer layer = part.layer;
                // The layer's own start stays as a delay within the note: 0.1 s in a note at 2 s
                // begins at 2.1 s.
                layer.start += start;
                layer.gate = length;
                layer.gain *= track.gain;
                // A new seed for every copy, so repeated hits do not carry the same noise.
                layer.seed = LayerSeed();
                if (part.relative) {
                    layer.freq = freq * part.ratio;
                    // A glide follows the note as well: A4 with ratio 1 and ratioEnd 0.5 goes from
                    // 440 to 220 Hz. Without ratioEnd the 0 is passed on as not given.
                    layer.freqEnd = part.ratioEnd > 0 ? freq * part.ratioEnd : 0;
                }
                recipe.layers.push_back(layer);
            }
        }
    }

    std::string _file;
    std::uint32_t _seed = 1;
    std::uint32_t _layerCount = 0;
    std::map<std::string, Instrument> _instruments;
};

}  // namespace

// A new reader for each call starts the layer count at 0, so reading the same file again gives the
// same seeds.
Recipe ReadRecipe(const std::string& file) {
    const Json doc = plan::ParseJsonFile(file);
    return RecipeReader(file).Read(doc);
}

}  // namespace platform::audio
