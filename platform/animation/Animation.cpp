/*
 * Plays one named clip at a time on a component and fires the clip's events as its time passes
 * them. Awake loads the clip set, Start may begin the default clip, and Update feeds scaled frame
 * time to Advance, which moves the time first and then walks the events. Event handlers may call
 * back into the player, so starts, stops and time jumps raise a shared counter that tells a
 * running walk to end. Wrap modes and times set for clips that are not playing are kept by name
 * until needed.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/AnimationData.h"
#include "platform/animation/Particles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

// The returned pointer goes into the list, so it holds only until the list next changes.
template <class Value>
const Value* FindByName(const std::vector<std::pair<std::string, Value>>& list,
                        std::string_view name) {
    for (const auto& [key, value] : list) {
        if (key == name) return &value;
    }
    return nullptr;
}

// Overwrites an existing entry instead of adding a second, so a name occurs once and FindByName's
// first match is the current value.
template <class Value>
void SetByName(std::vector<std::pair<std::string, Value>>& list, std::string_view name,
               Value value) {
    for (auto& [key, v] : list) {
        if (key == name) {
            v = value;
            return;
        }
    }
    list.emplace_back(std::string(name), value);
}

// A time set from outside, brought inside the clip: loops wrap, the others stop at the end.
float FitIntoClip(float seconds, const ClipInfo& clip, WrapMode mode) {
    // For a clip of 0.8 seconds, a time of 2.0 becomes 0.4 in a loop (two full passes removed) and
    // 0.8 in the other modes.
    seconds = std::max(0.0f, seconds);
    if (mode == WrapMode::Loop) return animation::WrapIntoPass(seconds, clip.length);
    return std::min(seconds, clip.length);
}

}  // namespace

// ---- Animation --------------------------------------------------------------------------

std::string Animation::Describe() const {
    return "Animation on '" + (gameObject() ? gameObject()->name : std::string("?")) + "'";
}

void Animation::Awake() {
    if (!clipSet.empty()) _clips = ClipSet::Load(clipSet);
}

void Animation::Start() {
    // A clip that is already playing when Start runs is not replaced by the default one.
    if (playAutomatically && !defaultClip.empty() && !_playing) Play(defaultClip);
}

const ClipInfo* Animation::Clip(std::string_view clip) const {
    return _clips ? _clips->Find(clip) : nullptr;
}

float Animation::Length(std::string_view clip) const {
    const ClipInfo* info = Clip(clip);
    return info ? info->length : 0.0f;
}

WrapMode Animation::ModeOf(const ClipInfo& clip) const {
    const WrapMode* mode = FindByName(_wrapOverrides, clip.name);
    return mode ? *mode : clip.wrapMode;
}

bool Animation::Play(std::string_view clip) {
    if (!_clips) {
        Log::Error(Describe() + " has no clip set, cannot play '" + std::string(clip) + "'");
        return false;
    }
    const ClipInfo* info = _clips->Find(clip);
    if (!info) {
        Log::Error(Describe() + ": clip set '" + clipSet + "' has no clip '" + std::string(clip) +
                   "'");
        return false;
    }
    // A finished Once clip has _playing false, so it does not stop here and starts over.
    if (_playing && _current == clip) return true;
    Begin(*info);
    return true;
}

// The clip must belong to _clips: _clip keeps a bare pointer to it, and the shared set keeps the
// data alive.
void Animation::Begin(const ClipInfo& clip) {
    _current = clip.name;
    _clip = &clip;
    _mode = ModeOf(clip);
    _time = 0;
    // A time stored by SetTime is used for one play and then erased. It is fitted here, not when
    // stored, because the wrap mode may have changed in between.
    auto pending = std::find_if(_pendingTimes.begin(), _pendingTimes.end(),
                                [&](const auto& p) { return p.first == clip.name; });
    if (pending != _pendingTimes.end()) {
        _time = FitIntoClip(pending->second, clip, _mode);
        _pendingTimes.erase(pending);
    }
    _playing = true;
    _justStarted = true;
    ++_jumps;
}

// _current and _clip stay set, so CurrentClip still names the stopped clip.
void Animation::Stop() {
    _playing = false;
    _justStarted = false;
    _time = 0;
    ++_jumps;
}

bool Animation::IsPlaying() const { return _playing; }

bool Animation::IsPlaying(std::string_view clip) const { return _playing && _current == clip; }

void Animation::SetTime(std::string_view clip, float seconds) {
    const ClipInfo* info = Clip(clip);
    if (!info) {
        Log::Error(Describe() + ": SetTime of unknown clip '" + std::string(clip) + "'");
        return;
    }
    if (IsPlaying(clip)) {
        // A jump: the events between the old and the new time do not fire.
        _time = FitIntoClip(seconds, *info, _mode);
        // Without this, an event lying exactly at the new time would still fire after a jump made
        // right after Play.
        _justStarted = false;
        ++_jumps;
        return;
    }
    SetByName(_pendingTimes, clip, seconds);
}

void Animation::SetWrapMode(std::string_view clip, WrapMode mode) {
    if (!Clip(clip)) {
        Log::Error(Describe() + ": SetWrapMode of unknown clip '" + std::string(clip) + "'");
        return;
    }
    SetByName(_wrapOverrides, clip, mode);
    // The cached mode must follow the override, or the current clip would keep its old mode until
    // its next Begin.
    if (_current == clip) _mode = mode;
}

void Animation::Update() { Advance(platform::Time::DeltaTime() * speed); }

void Animation::Advance(float seconds) {
    // A paused game (or a speed of 0) holds the clip where it is, start events included.
    if (!_playing || !_clip || !(seconds > 0)) return;
    const ClipInfo& clip = *_clip;
    const bool loop = _mode == WrapMode::Loop;
    const float from = _time;
    // A loop's end time is left unwrapped so the event walk can see the pass boundary. With length
    // 0.8, from 0.7 and a step of 0.3, it is 1.0: an event at 0.1 counts as 0.9 and fires, while
    // _time becomes 0.2.
    const double to = loop ? double(from) + seconds : std::min(from + seconds, clip.length);
    const bool includeFrom = std::exchange(_justStarted, false);
    // The new time holds before the events run, so a handler reads it and may change it.
    _time = loop ? animation::WrapIntoPass(to, clip.length) : static_cast<float>(to);
    // ClampForever stays playing at its end. Once is cleared before the events run, so a handler
    // that plays the same clip again really restarts it.
    if (_mode == WrapMode::Once && _time >= clip.length) _playing = false;
    if (!gameObject()) return;
    // A handler that calls Play for another clip, Stop, or SetTime on the playing clip changes
    // _jumps, and the old clip's remaining events are then dropped.
    const std::uint32_t jumps = _jumps;
    animation::FirePassedEvents(clip, loop, from, to, includeFrom, [&](const auto& event) {
        animation::SendAnimationEvent(*gameObject(), _clips->file, clip.name, event.function);
        return _jumps == jumps;
    });
}

// Each entry pairs a string with a member pointer, so renaming a member leaves the registered name
// as it was.
void RegisterAnimationTypes() {
    TypeRegistry::Register<Animation>("Animation")
        .Field("clipSet", &Animation::clipSet)
        .Field("defaultClip", &Animation::defaultClip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed);
    TypeRegistry::Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
    TypeRegistry::Register<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled);
}

}  // namespace platform
