#pragma once
// Private to the animation service: the animator controller as read from its file, and the
// event walk that clip players and state machines share.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"

namespace platform {

struct Animator::Controller {
    static constexpr int kAny = -1;  // "from": "Any"

    struct Transition {
        int from = kAny;
        int to = 0;
        std::vector<std::pair<int, bool>> when;  // parameter index, value it must have
        float exitTime = -1;                     // normalised; below 0 when not given
    };

    std::string file;
    std::vector<std::pair<std::string, bool>> parameters;  // with their start values
    std::vector<ClipInfo> states;
    int defaultState = 0;
    std::vector<Transition> transitions;  // in file order: the first that holds wins

    // Loads assets/animators/<name>.json; cached by name. Throws LoadError naming the file
    // and the field.
    static std::shared_ptr<const Controller> Load(const std::string& name);
    int FindState(std::string_view state) const;
    int FindParameter(std::string_view parameter) const;
};

namespace animation {

// Calls fire(event) for each event the time passes going from `from` to `to`, both in seconds
// since the clip started (a loop's times run on past its length, each pass firing its events
// again). An event at `from` itself fires only with `includeFrom` (a clip that just started).
// Stops early, returning false, as soon as fire returns false.
template <class Fire>
bool FirePassedEvents(const ClipInfo& clip, bool loop, double from, double to, bool includeFrom,
                      Fire&& fire) {
    if (clip.events.empty() || to < from) return true;
    const double length = clip.length;
    const double firstPass = loop ? std::floor(from / length) : 0;
    const double lastPass = loop ? std::floor(to / length) : 0;
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEventInfo& event : clip.events) {
            const double at = pass * length + event.time;
            const bool passed = at > from || (includeFrom && at == from);
            if (passed && at <= to && !fire(event)) return false;
        }
    }
    return true;
}

// Time into a loop's current pass.
inline float WrapIntoPass(double seconds, float length) {
    return static_cast<float>(seconds - std::floor(seconds / length) * length);
}

// Runs the method named by an animation event on every component of `object` whose class
// registers it. When none does, logs once per (file, clip, function) and drops the call.
void SendAnimationEvent(GameObject& object, const std::string& file, const std::string& clip,
                        const std::string& function);

// True the first time these key parts are met. Faults in shared data (an event nobody
// handles, a parameter the controller lacks) are logged once, not once per unit and frame;
// checking costs no allocation, so a battle full of them stays fast.
bool FirstTime(std::initializer_list<std::string_view> key);

template <class Describe>
void LogErrorOnce(std::initializer_list<std::string_view> key, Describe&& describe) {
    if (FirstTime(key)) Log::Error(describe());
}

}  // namespace animation
}  // namespace platform
