// Scene lighting settings and the visual components: their registration as scene data and
// the lists the renderer walks each frame.
#include <cmath>
#include <set>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"

namespace platform {

// ---- Settings ---------------------------------------------------------------------------

namespace {
// These constants feed both the initial values below and Reset. The fog distances, fog density and
// shadow distance are plain literals in both places, so a new default for one of those has to be
// written twice.
constexpr Color kAmbientColor{0.75f, 0.8f, 0.9f, 1};
constexpr float kAmbientIntensity = 0.55f;
constexpr Vec3 kLightDirection{-0.35f, -1.0f, 0.45f};
constexpr Color kLightColor{1.0f, 0.96f, 0.88f, 1};
constexpr float kLightIntensity = 0.75f;
constexpr Color kFogColor{0.62f, 0.7f, 0.8f, 1};
}  // namespace

Color RenderSettings::ambientColor = kAmbientColor;
float RenderSettings::ambientIntensity = kAmbientIntensity;
Vec3 RenderSettings::lightDirection = kLightDirection;
Color RenderSettings::lightColor = kLightColor;
float RenderSettings::lightIntensity = kLightIntensity;
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor = kFogColor;
float RenderSettings::fogStartDistance = 60;
float RenderSettings::fogEndDistance = 300;
float RenderSettings::fogDensity = 0.01f;
bool RenderSettings::shadows = false;
float RenderSettings::shadowDistance = 60;

// The settings are statics, so a value set by one scene stays until something writes it again. A
// setting added above needs its line here too, or it would survive a reset.
void RenderSettings::Reset() {
    ambientColor = kAmbientColor;
    ambientIntensity = kAmbientIntensity;
    lightDirection = kLightDirection;
    lightColor = kLightColor;
    lightIntensity = kLightIntensity;
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = kFogColor;
    fogStartDistance = 60;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    shadows = false;
    shadowDistance = 60;
}

// ---- Lists of enabled visuals -----------------------------------------------------------

namespace {

// Each visual type gets its own list, made on first use. The pointers are not owned, so a visual
// has to leave its list before it is destroyed.
template <class T>
std::vector<T*>& ListOf() {
    static std::vector<T*> items;
    return items;
}

// The index is the visual's place in its list, and a negative one means it is not listed.
// Enlisting twice therefore does nothing, and no visual is drawn from two entries.
template <class T>
void Enlist(T* visual, int& index) {
    if (index >= 0) return;
    auto& items = ListOf<T>();
    index = static_cast<int>(items.size());
    items.push_back(visual);
}

// Swaps the last visual into the leaving one's place, so leaving costs the same for any list.
template <class T, class IndexOf>
void Delist(int& index, IndexOf indexOf) {
    if (index < 0) return;
    // With A, B, C listed and A leaving, C moves to place 0, its index becomes 0, and the list is
    // C, B. List order is thus not the order of enabling.
    auto& items = ListOf<T>();
    T* last = items.back();
    items[static_cast<std::size_t>(index)] = last;
    indexOf(last) = index;
    items.pop_back();
    // This has to come last. When the leaving visual is itself the last one, the line that gives
    // the moved visual its new index writes to this same variable, and the visual would otherwise
    // still count as listed.
    index = -1;
}

}  // namespace

// This is the live list, not a copy: enabling or disabling a box during a walk over it can
// invalidate iterators or move an unvisited box into a place already passed.
const std::vector<BoxVisual*>& BoxVisual::All() { return ListOf<BoxVisual>(); }
void BoxVisual::OnEnable() { Enlist(this, _index); }
void BoxVisual::OnDisable() {
    Delist<BoxVisual>(_index, [](BoxVisual* v) -> int& { return v->_index; });
}

const std::vector<GroundVisual*>& GroundVisual::All() { return ListOf<GroundVisual>(); }
void GroundVisual::OnEnable() { Enlist(this, _index); }
void GroundVisual::OnDisable() {
    Delist<GroundVisual>(_index, [](GroundVisual* v) -> int& { return v->_index; });
}

const std::vector<SpriteVisual*>& SpriteVisual::All() { return ListOf<SpriteVisual>(); }
void SpriteVisual::OnEnable() { Enlist(this, _index); }
void SpriteVisual::OnDisable() {
    Delist<SpriteVisual>(_index, [](SpriteVisual* v) -> int& { return v->_index; });
}

const std::vector<PointLight*>& PointLight::All() { return ListOf<PointLight>(); }
void PointLight::OnEnable() { Enlist(this, _index); }
void PointLight::OnDisable() {
    Delist<PointLight>(_index, [](PointLight* v) -> int& { return v->_index; });
}

const std::vector<StickFigure*>& StickFigure::All() { return ListOf<StickFigure>(); }
void StickFigure::OnEnable() { Enlist(this, _index); }
void StickFigure::OnDisable() {
    Delist<StickFigure>(_index, [](StickFigure* v) -> int& { return v->_index; });
}

// ---- Stick figures ----------------------------------------------------------------------

namespace {

// Built once and kept until the program ends, so figures can point at it without owning it.
const LookDefinition& DefaultLook() {
    static const LookDefinition look = [] {
        LookDefinition l;
        l.name = "(default)";
        return l;
    }();
    return look;
}

// A broken look is reported once per name (with the first object that has it), not once per
// figure and frame.
void ReportBrokenLook(const GameObject& object, const std::string& name, const std::string& why) {
    // The set is never emptied, so a name stays silent for the rest of the run even if another
    // object uses it later.
    static std::set<std::string, std::less<>> reported;
    if (!reported.insert(name).second) return;
    Log::Error("StickFigure on '" + object.name + "': look '" + name +
               "' drawn as the default look: " + why);
}

// Crowds idling in step look mechanical; each figure breathes on its own beat.
float IdleOffset(std::uint32_t slot) {
    // The product wraps at 32 bits, and its top 24 bits, which a float holds exactly, become a
    // fraction from 0 up to but not including 1. Slot 1 gives about 0.618 and slot 2 about 0.236,
    // so neighbouring slots land far apart.
    std::uint32_t h = slot * 2654435761u;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

constexpr float kIdleCycleSeconds = 2.5f;
// Least number of frames between two searches of the parents by one figure.
constexpr int kAnimationSearchFrames = 30;

}  // namespace

// Loads only when the name differs from the one last tried, so it is cheap to call every frame.
// Don't keep the returned reference past a change of look, because the figure then lets go of the
// old definition.
const LookDefinition& StickFigure::Look() {
    if (!_look || _lookName != look) {
        // Stored before loading, so a name that fails is not loaded again on each call.
        _lookName = look;
        try {
            _look = LoadLook(look);
        } catch (const LoadError& e) {
            ReportBrokenLook(*gameObject(), look, e.what());
            // A shared pointer without an owner: it never deletes the static default, yet it is
            // not null, so the check above treats the look as loaded.
            _look = std::shared_ptr<const LookDefinition>(std::shared_ptr<void>(), &DefaultLook());
        }
    }
    return *_look;
}

// The animation may sit on the figure's object or on a parent (a unit root with a visual
// child). A figure without one looks again now and then, since components can be added later.
void StickFigure::FindAnimation() {
    // Once either one is found the search ends, so an Animator added later does not replace an
    // Animation already in use.
    if (_animation || _animator) return;
    std::int64_t frame = Time::FrameCount();
    // After a search at frame 100 the next one runs at frame 130 or later.
    if (frame - _animationSearchFrame < kAnimationSearchFrames) return;
    _animationSearchFrame = frame;
    _animator = gameObject()->GetComponentInParent<Animator>();
    if (!_animator) _animation = gameObject()->GetComponentInParent<Animation>();
}

// Tries an Animator first, then an Animation with a current clip, and falls back to idling on game
// time.
StickFigure::PoseSource StickFigure::CurrentPose() {
    FindAnimation();
    PoseSource source;
    if (Animator* animator = _animator.Get()) {
        source.family = PoseFamilyOf(animator->CurrentStateName());
        source.phase = PosePhase(animator->NormalizedTime(), FamilyLoops(source.family));
        return source;
    }
    if (Animation* animation = _animation.Get(); animation && !animation->CurrentClip().empty()) {
        const std::string& clip = animation->CurrentClip();
        source.family = PoseFamilyOf(clip);
        // A stopped clip drops through to the idle pose, except a death, which would otherwise
        // stand up again when it ends.
        if (animation->IsPlaying() || source.family == PoseFamily::Death) {
            const ClipInfo* info = animation->Clip(clip);
            // The clip's own wrap mode wins; the pose family decides only when the clip has no
            // info.
            bool loops = info ? info->wrapMode == WrapMode::Loop : FamilyLoops(source.family);
            float length = animation->Length(clip);
            // Half a second into a two second clip gives 0.25. A clip without length stays at 0
            // instead of dividing by zero.
            float normalized = length > 0 ? animation->Time() / length : 0;
            // A death that has played out stays down.
            if (!animation->IsPlaying()) normalized = 1;
            source.phase = PosePhase(normalized, loops);
            return source;
        }
    }
    source.family = PoseFamily::Idle;
    // At 5 seconds of game time, slot 1 gets 5 / 2.5 + 0.618 = 2.618: two full cycles and 0.618 of
    // the third.
    source.phase = PosePhase(Time::GameTime() / kIdleCycleSeconds + IdleOffset(Slot()), true);
    return source;
}

// ---- Registration -----------------------------------------------------------------------

void RegisterRenderTypes() {
    // The strings are the names scene data uses, so a member can be renamed freely but its string
    // cannot without breaking scenes that set it.
    TypeRegistry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    TypeRegistry::Register<BoxVisual>("BoxVisual")
        .Field("size", &BoxVisual::size)
        .Field("center", &BoxVisual::center)
        .Field("color", &BoxVisual::color)
        .Field("texture", &BoxVisual::texture);
    TypeRegistry::Register<GroundVisual>("GroundVisual")
        .Field("size", &GroundVisual::size)
        .Field("center", &GroundVisual::center)
        .Field("color", &GroundVisual::color)
        .Field("texture", &GroundVisual::texture)
        .Field("tileSize", &GroundVisual::tileSize);
    TypeRegistry::Register<SpriteVisual>("SpriteVisual")
        .Field("texture", &SpriteVisual::texture)
        .Field("color", &SpriteVisual::color)
        .Field("width", &SpriteVisual::width)
        .Field("height", &SpriteVisual::height)
        .Field("center", &SpriteVisual::center)
        .Field("sortingOrder", &SpriteVisual::sortingOrder);
    TypeRegistry::Register<PointLight>("PointLight")
        .Field("color", &PointLight::color)
        .Field("intensity", &PointLight::intensity)
        .Field("range", &PointLight::range);
    // Only the look's name is registered; the definition is loaded when Look is next called.
    TypeRegistry::Register<StickFigure>("StickFigure")
        .Field("look", &StickFigure::look)
        .Field("tint", &StickFigure::tint)
        .Field("material", &StickFigure::material);
}

}  // namespace platform
