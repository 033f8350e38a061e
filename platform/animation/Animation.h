#pragma once
// Animation: legacy clip players and animator state machines. Clip lengths, loop modes and
// animation events are data: a clip set is assets/animations/<clipSet>.json,
//   { "clips": { "Attacking": { "length": 0.8, "loop": false,
//                               "events": [ { "time": 0.4, "function": "OnSwordAttackSound" } ] },
//                ... } }
// and an animator controller is assets/animators/<controller>.json,
//   { "parameters": { "Attacking": false },       bool parameters with their start values
//     "defaultState": "Idle",
//     "states": { "Idle": { "length": 1, "loop": true, "events": [...] }, ... },
//     "transitions": [ { "from": "Any" or a state, "to": "Attack",
//                        "when": { "Attacking": true },   all must hold
//                        "exitTime": 0.9 } ] }        optional: only from this normalised time on
// An event calls a method by name (through the method tables) on the components of the
// animated object, when the clip's time passes the event's time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

enum class WrapMode { Once, Loop, ClampForever };

struct AnimationEventInfo {
    float time = 0;
    std::string function;
};

struct ClipInfo {
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEventInfo> events;
};

// A set of clips loaded from assets/animations; cached by name. Throws LoadError (from
// platform/data/Resources.h) naming the file and field when the file is broken or missing.
class ClipSet {
public:
    static std::shared_ptr<const ClipSet> Load(const std::string& name);
    const ClipInfo* Find(std::string_view clip) const;
    std::vector<ClipInfo> clips;
    std::string file;  // where it was read from, for messages
};

// Legacy clip player.
class Animation : public Component {
public:
    std::string clipSet;       // scene data: which clip set the object uses
    std::string defaultClip;   // played when the component starts, if playAutomatically
    bool playAutomatically = true;
    float speed = 1.0f;

    // Plays a clip from its start and stops the others. A clip that is already playing goes
    // on where it is. Returns false (and logs) for a clip the set does not have.
    bool Play(std::string_view clip);
    // Stops playing; Time() reads 0 and the next Play starts from the start.
    void Stop();
    // Any clip plays. A Once clip stops playing after its length; a loop plays until stopped.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view clip) const;
    const std::string& CurrentClip() const { return _current; }
    // Time into the current clip in seconds.
    float Time() const { return _time; }
    // Sets the time of a clip (the current one if it is playing; kept for its next play).
    void SetTime(std::string_view clip, float seconds);
    float Length(std::string_view clip) const;
    void SetWrapMode(std::string_view clip, WrapMode mode);
    const ClipInfo* Clip(std::string_view clip) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Advance(float seconds);
    void Begin(const ClipInfo& clip);
    WrapMode ModeOf(const ClipInfo& clip) const;
    std::string Describe() const;
    std::shared_ptr<const ClipSet> _clips;
    std::vector<std::pair<std::string, WrapMode>> _wrapOverrides;
    std::vector<std::pair<std::string, float>> _pendingTimes;
    std::string _current;
    const ClipInfo* _clip = nullptr;  // the current clip's data
    WrapMode _mode = WrapMode::Once;  // the current clip's mode, with this player's override
    float _time = 0;
    bool _playing = false;
    bool _justStarted = false;  // the next advance also fires events at the start time
    std::uint32_t _jumps = 0;   // counts starts, stops and time jumps, to end an event walk
};

// Animator state machine (layer 0 only).
class Animator : public Component {
public:
    std::string controller;  // scene data: assets/animators/<controller>.json
    float speed = 1.0f;

    // A parameter the controller lacks is logged (once) and ignored; it reads false.
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    // Plays a state from `normalizedTime` (0: its start) on the given layer (only 0 exists).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    const std::string& CurrentStateName() const { return _state; }
    // Time in the current state divided by its length; loops count on past 1.
    float NormalizedTime() const;
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }

    void Awake() override;
    void Update() override;

    struct Controller;

private:
    void Enter(int state, float seconds);
    bool FireEvents(double from, double to, bool includeFrom);
    void TakeTransition();
    std::shared_ptr<const Controller> _controller;
    std::vector<std::pair<std::string, bool>> _parameters;
    std::string _state;
    int _stateIndex = -1;
    float _time = 0;
    bool _justStarted = false;  // the next advance also fires events at the start time
    std::uint32_t _jumps = 0;   // counts state entries, to end an event walk
};

// Registers the clip player, the animator and the particle systems.
void RegisterAnimationTypes();

}  // namespace platform
