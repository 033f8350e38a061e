#pragma once
// The one shared random generator of the game.
// Range rules: the integer range excludes its upper bound; the float range and Value()
// include both ends. Tests can seed it, or script the exact values the next draws return
// and read back the order in which draws were made.
// Until Seed() is called the generator starts from a fresh seed of each process; the same
// seed gives the same sequence on every machine. Game logic draws on the main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Random {
public:
    enum class DrawKind { IntRange, FloatRange, Value };
    struct Draw {
        DrawKind kind;
        double min;
        double max;
        double result;
    };

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty
    // (such a draw is recorded but uses neither the generator nor the script).
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included; a reversed range draws between its two ends.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    static float Value();

    static void Seed(std::uint64_t seed);

    // Scripted mode: each draw returns the next value of the script as it stands (an int
    // range returns it as an integer). A value outside the draw's range, or a draw after the
    // script ran out, throws std::logic_error so a test sees the unexpected draw; an int range
    // also rejects a value that is not a whole number. A rejected value leaves the script.
    // The generator does not advance while scripted.
    static void Script(std::vector<double> values);
    static void EndScript();
    static bool IsScripted();
    static std::size_t ScriptRemaining();

    // Every draw is recorded while recording is on (tests turn it on and off), scripted or
    // not; a rejected draw is not. Turning recording off keeps the draws made so far.
    static void SetRecording(bool on);
    static const std::vector<Draw>& Draws();
    static void ClearDraws();
};

}  // namespace platform
