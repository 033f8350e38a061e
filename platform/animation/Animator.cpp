/*
 * Runs a state machine over animation clips, one state at a time on a single layer. Awake loads
 * the controller and enters its default state; from then on Update moves the time on, fires the
 * events it passed and takes at most one transition, in that order. Play and transitions both
 * switch state through Enter, whose jump counter lets a Play made by an event handler cut the
 * running Update short. SetBool only stores a value, which counts when transitions are next
 * tested.
 */
#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

std::string Describe(const Animator& a) {
    return "Animator on '" + (a.gameObject() ? a.gameObject()->name : std::string("?")) + "'";
}

// An empty list holds, leaving the state and exit time to decide. The first part of a condition is
// an index into parameters and is not checked here, so both must come from the same controller.
bool ConditionsHold(const Animator::Controller::Transition& t,
                    const std::vector<std::pair<std::string, bool>>& parameters) {
    return std::all_of(t.when.begin(), t.when.end(), [&](const auto& condition) {
        return parameters[condition.first].second == condition.second;
    });
}

// Scene code sets parameters every frame: a wrong name is reported once, not every frame.
void LogUnknownParameter(const Animator& a, const std::string& file, std::string_view parameter) {
    animation::LogErrorOnce({file, parameter}, [&] {
        const std::string name(parameter);
        if (file.empty()) {
            return Describe(a) + " has no controller, parameter '" + name + "' is ignored";
        }
        return Describe(a) + ": controller " + file + " has no parameter '" + name + "'";
    });
}

}  // namespace

void Animator::Awake() {
    if (controller.empty()) return;
    _controller = Controller::Load(controller);
    // A copy for this animator, so SetBool leaves the controller's defaults alone. FindParameter's
    // indexes are used on it, so its order must stay the controller's.
    _parameters = _controller->parameters;
    Enter(_controller->defaultState, 0);
}

void Animator::SetBool(std::string_view parameter, bool value) {
    const int index = _controller ? _controller->FindParameter(parameter) : -1;
    if (index < 0) {
        LogUnknownParameter(*this, _controller ? _controller->file : std::string(), parameter);
        return;
    }
    _parameters[index].second = value;
}

bool Animator::GetBool(std::string_view parameter) const {
    const int index = _controller ? _controller->FindParameter(parameter) : -1;
    if (index < 0) {
        LogUnknownParameter(*this, _controller ? _controller->file : std::string(), parameter);
        return false;
    }
    return _parameters[index].second;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0) {
        Log::Error(Describe(*this) + ": layer " + std::to_string(layer) +
                   " does not exist (only layer 0)");
        return;
    }
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        Log::Error(Describe(*this) + (_controller ? ": controller " + _controller->file +
                                                        " has no state '"
                                                  : " has no controller, cannot play '") +
                   std::string(state) + "'");
        return;
    }
    const ClipInfo& info = _controller->states[index];
    // On a 2 second clip, 1.5 gives 3 s: a loop starts halfway through its second pass, the other
    // modes are cut to 2 s, the end. Negative values start at 0.
    float seconds = std::max(0.0f, normalizedTime) * info.length;
    if (info.wrapMode != WrapMode::Loop) seconds = std::min(seconds, info.length);
    Enter(index, seconds);
}

float Animator::NormalizedTime() const {
    if (!_controller || _stateIndex < 0) return 0;
    return _time / _controller->states[_stateIndex].length;
}

// The jump counts even when the same state is entered again, which comparing state indexes would
// miss. _justStarted makes the next Update include events lying exactly on the start time.
void Animator::Enter(int state, float seconds) {
    _stateIndex = state;
    _state = _controller->states[state].name;
    _time = seconds;
    _justStarted = true;
    ++_jumps;
}

void Animator::Update() {
    if (!_controller || _stateIndex < 0) return;
    const float seconds = platform::Time::DeltaTime() * speed;
    // A paused game (or a speed of 0) holds the state machine, transitions included.
    if (!(seconds > 0)) return;
    const ClipInfo& state = _controller->states[_stateIndex];
    const double from = _time;
    // Loops run on past their length (normalised time counts the passes); the rest stop at
    // their end.
    const double to = state.wrapMode == WrapMode::Loop
                          ? from + seconds
                          : std::min(from + seconds, double(state.length));
    // Stored before the handlers run: one that calls Play sets _time anew, and a later store would
    // overwrite it. _justStarted is likewise cleared before the walk, so a flag set by that Play
    // lasts until the next frame.
    _time = static_cast<float>(to);
    if (!FireEvents(from, to, std::exchange(_justStarted, false))) return;
    TakeTransition();
}

bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const ClipInfo& state = _controller->states[_stateIndex];
    if (!gameObject()) return true;
    const std::uint32_t jumps = _jumps;
    // A handler that plays another state ends this state's walk and this frame's transitions.
    return animation::FirePassedEvents(
        state, state.wrapMode == WrapMode::Loop, from, to, includeFrom, [&](const auto& event) {
            animation::SendAnimationEvent(*gameObject(), _controller->file, state.name,
                                          event.function);
            return _jumps == jumps;
        });
}

// The first match in the controller's order wins, so the order of the list is its priority.
void Animator::TakeTransition() {
    for (const Controller::Transition& t : _controller->transitions) {
        if (t.from == Controller::kAny) {
            if (t.to == _stateIndex) continue;  // "Any" does not restart the state it is in
        } else if (t.from != _stateIndex) {
            continue;
        }
        // A negative exit time means no wait. With 0.9 on a 2 second clip the way opens at 1.8 s,
        // and in a loop it stays open on later passes, since normalised time grows past 1.
        if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) continue;
        if (!ConditionsHold(t, _parameters)) continue;
        Enter(t.to, 0);
        return;
    }
}

}  // namespace platform
