#pragma once
// The 3D renderer. Scene objects carry visuals (boxes, ground planes, stick figures, sprites);
// every frame the renderer gathers them, with the particles of the particle systems, into a
// SceneFrame of instances and draws it with the main camera: one directional light, ambient
// light, fog and an optional shadow map from RenderSettings, and a few point lights. The frame
// leaves out the figures and particles outside the camera's view.
//
// Stick figures are drawn from look definitions, assets/looks/<name>.json:
//   { "body": "humanoid",            humanoid, giant, quadruped, spider or machine
//     "size": 1.8,                   standing height in world units
//     "color": [0.1, 0.1, 0.1],      body colour (the figure's tint multiplies it)
//     "weapon": "sword",             none, sword, bow, gun or shield
//     "weaponColor": [0.6, 0.6, 0.65],
//     "proportions": { "legLength": 0.47, "torsoLength": 0.3, "armLength": 0.4,
//                      "headSize": 0.14, "thickness": 0.05, "bodyLength": 0.9 } }
// Every key is optional; proportions are fractions of the size and default by body kind.
// Their pose comes from the object's Animation (current clip and time) or Animator (state and
// normalised time): the clip name picks a family of procedural poses (PoseFamilyOf).
//
// All figures share three instanced draws (of limbs, of boxes and of spheres), so the number
// of draw calls does not grow with the number of units.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Animation;
class Animator;
class Camera;

// ---- Scene lighting ---------------------------------------------------------------------

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Light, fog and shadows of whatever is drawn; they belong to the process, like time scale.
class RenderSettings {
public:
    static Color ambientColor;
    static float ambientIntensity;
    static Vec3 lightDirection;  // the way the light travels (towards the ground)
    static Color lightColor;
    static float lightIntensity;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogStartDistance;  // linear fog
    static float fogEndDistance;
    static float fogDensity;        // exponential fogs
    // A single shadow map around the camera's view: costly on software GL, so off by default.
    static bool shadows;
    static float shadowDistance;

    // Back to the defaults (tests).
    static void Reset();
};

// ---- Looks and poses ------------------------------------------------------------------

enum class BodyKind { Humanoid, Giant, Quadruped, Spider, Machine };
enum class WeaponKind { None, Sword, Bow, Gun, Shield };

struct LookProportions {
    float legLength = 0.47f;    // hip height
    float torsoLength = 0.30f;  // hips to neck
    float armLength = 0.40f;
    float headSize = 0.14f;     // head diameter
    float thickness = 0.05f;    // limbs
    float bodyLength = 0.9f;    // trunk of four- and eight-legged bodies and of machines

    // The usual build of each body kind, before a look's own values.
    static LookProportions For(BodyKind body);
};

struct LookDefinition {
    std::string name;
    BodyKind body = BodyKind::Humanoid;
    float size = 1.8f;
    Color color{0.12f, 0.12f, 0.12f, 1};
    WeaponKind weapon = WeaponKind::None;
    Color weaponColor{0.62f, 0.62f, 0.66f, 1};
    LookProportions proportions;
};

// The look assets/looks/<name>.json, cached by file. Throws LoadError (platform/data/Resources.h)
// naming the file and the field when it is missing or broken.
std::shared_ptr<const LookDefinition> LoadLook(const std::string& name);
void ClearLookCache();

enum class PoseFamily { Idle, Running, Attacking, Reload, ThrowGrenade, Death, Crouch };

// "Running" and "Walk*" run, "Attack*" attack, "Crouch*" crouch, "Death"/"Die*" die,
// "Reload*", "ThrowGrenade"; every other name idles.
PoseFamily PoseFamilyOf(std::string_view clip);
// Phase in a clip from its normalised time: looping clips wrap, the others hold their end.
float PosePhase(float normalizedTime, bool loops);
bool FamilyLoops(PoseFamily family);

// Joint angles of a figure at one moment, in degrees.
struct StickPose {
    float lean = 0;  // torso (or trunk) pitched forward
    float fall = 0;  // 0 upright .. 1 lying down (death)
    // [0] left, [1] right. Thighs swing forward from hanging straight down; knees bend back.
    float hip[2]{};
    float knee[2]{};
    // Upper arms raise forward from hanging down (180: straight up); elbows bend forward.
    float shoulder[2]{};
    float elbow[2]{};
    float gait = 0;    // multi-legged bodies: position in the walk cycle, 0..1
    float stride = 0;  // multi-legged bodies: leg swing
    float crouch = 0;  // multi-legged bodies and machines: how far the body sinks, 0..1
    float wrist = 90;   // a sword's angle from the forearm (90: at right angles, 0: along it)
    float bowDraw = 0;  // 0 slack .. 1 fully drawn
    float recoil = 0;   // guns and machine barrels: 0..1 kick
};

StickPose ComputePose(PoseFamily family, WeaponKind weapon, float phase);

// Limbs are sticks: drawn as strips that turn to face the eye and are shaded round, two
// triangles each, since software GL pays for every triangle of thousands of figures.
enum class PartMesh : std::uint8_t { Box, Limb, Sphere };
enum class PartPaint : std::uint8_t { Body, Weapon, String };

// One piece of a figure: a unit box, a limb or a unit-diameter sphere whose centre and three
// axes are given (an axis's length is the piece's size along it; a limb runs along its z axis,
// as thick as its x and y axes, and reaches half its thickness past its two ends).
struct FigurePart {
    PartMesh mesh = PartMesh::Box;
    PartPaint paint = PartPaint::Body;
    Vec3 origin, axisX, axisY, axisZ;
};

constexpr int kMaxFigureParts = 32;

// The pieces of a figure in its own space (world units, facing +z, standing on y = 0 with
// its lowest point on the ground). Returns how many were written to `out`.
int BuildFigureParts(const LookDefinition& look, const StickPose& pose, FigurePart* out);

// ---- Visual components (scene data) -----------------------------------------------------

// A box in one colour, or with a texture on each face.
class BoxVisual : public Component {
public:
    Vec3 size{1, 1, 1};  // local units; the object's scale applies on top
    Vec3 center;         // offset of the box's middle from the object, local
    Color color;
    std::string texture;  // file under assets/textures/; empty for colour only

    static const std::vector<BoxVisual*>& All();  // enabled ones, in enabling order
    void OnEnable() override;
    void OnDisable() override;

private:
    int _index = -1;
};

// A large flat ground (the object's local x-z plane), coloured or tiled with a texture.
class GroundVisual : public Component {
public:
    Vec3 size{200, 0, 200};  // extent along local x and z; y is ignored
    Vec3 center;
    Color color{0.36f, 0.55f, 0.25f, 1};
    std::string texture;
    float tileSize = 4;  // world units covered by one repeat of the texture

    static const std::vector<GroundVisual*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    int _index = -1;
};

// A camera-facing quad with a texture (or a plain colour).
class SpriteVisual : public Component {
public:
    std::string texture;
    Color color;
    float width = 1;
    float height = 1;
    Vec3 center;
    // Sprites are drawn from the lowest order up, so a higher one covers a lower one where
    // they overlap; within one order they are drawn by picture, as they come.
    int sortingOrder = 0;

    static const std::vector<SpriteVisual*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    int _index = -1;
};

// A light shining from its object's position on the boxes, grounds and figures near it: the
// whole `intensity` of `color` at the light, fading to none at `range` world units. A frame
// uses the kMaxPointLights nearest the camera.
class PointLight : public Component {
public:
    Color color{1.0f, 0.62f, 0.3f, 1};
    float intensity = 1;
    float range = 8;

    static const std::vector<PointLight*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    int _index = -1;
};

constexpr int kMaxPointLights = 4;

// A stick figure standing at its object's origin, facing the object's forward axis.
class StickFigure : public Component {
public:
    std::string look;       // assets/looks/<look>.json
    Color tint{1, 1, 1, 1};  // multiplies the look's body colour (the sides' colours)
    // The paint the body is made of: its alpha says how much of the look's own body colour it
    // covers (0, the default: none; 1: all). The tint multiplies the result.
    Color material{1, 1, 1, 0};

    // The look in use; a missing or broken look is logged once and drawn as the default.
    const LookDefinition& Look();
    // The clip family and the phase in it (0..1) the figure is drawn in now.
    struct PoseSource {
        PoseFamily family = PoseFamily::Idle;
        float phase = 0;
    };
    PoseSource CurrentPose();

    static const std::vector<StickFigure*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindAnimation();
    std::shared_ptr<const LookDefinition> _look;
    std::string _lookName;  // the name _look was resolved for
    Ref<Animation> _animation;
    Ref<Animator> _animator;
    std::int64_t _animationSearchFrame = -1000;
    int _index = -1;
};

// ---- Frame building (no GPU needed) ------------------------------------------------------

// RGBA, 8 bits each, red in the lowest byte.
std::uint32_t PackColor(Color c);
Color UnpackColor(std::uint32_t rgba);
// A figure's body colour under a material that covers `material.a` of it (before the tint).
Color CoveredColor(Color body, Color material);

// One instance of a unit mesh placed in the world.
struct MeshInstance {
    Vec3 origin, axisX, axisY, axisZ;
    std::uint32_t color = 0xffffffffu;
};

struct BillboardInstance {
    Vec3 center;
    float width = 1, height = 1;
    std::uint32_t color = 0xffffffffu;
};

template <class Instance>
struct TexturedBatch {
    std::string texture;
    std::vector<Instance> instances;
    int sortingOrder = 0;  // sprites: batches are drawn in this order
};

struct PointLightDraw {
    Vec3 position;
    Color color;  // times the intensity
    float range = 1;
};

struct GroundDraw {
    Vec3 origin, axisX, axisZ;  // centre and full extents of the plane
    std::uint32_t color = 0xffffffffu;
    std::string texture;
    float tilesX = 1, tilesZ = 1;  // texture repeats along the two extents
};

struct CameraView;

// Everything one frame draws. Clear keeps the memory, so steady frames do not allocate.
class SceneFrame {
public:
    std::vector<MeshInstance> boxes;    // untextured boxes, and the block pieces of figures
    std::vector<MeshInstance> limbs;    // figure limbs and weapons
    std::vector<MeshInstance> spheres;  // heads and bodies
    std::vector<TexturedBatch<MeshInstance>> texturedBoxes;  // one batch per texture
    std::vector<GroundDraw> grounds;
    std::vector<BillboardInstance> particles;
    std::vector<TexturedBatch<BillboardInstance>> sprites;  // by sorting order
    std::vector<PointLightDraw> lights;  // at most kMaxPointLights
    int figures = 0;

    void Clear();
    // Gathers the enabled visuals of active objects and the live particles. With a view, the
    // figures and particles it cannot see are left out, and the lights nearest it are kept.
    void Build(const CameraView* view = nullptr);
    void AddFigure(const LookDefinition& look, const StickPose& pose, Vec3 position,
                   Quat rotation, Vec3 scale, Color tint, Color material = Color{1, 1, 1, 0});
    void AddBox(Vec3 center, Quat rotation, Vec3 size, Color color, const std::string& texture);
    // Instanced draws this frame needs (batches with instances, grounds, particles).
    int DrawCount() const;

private:
    void AddParticles();
    void AddLights(const CameraView* view);
};

// The camera's view of the world: what the shaders and the picking of pixels need.
struct CameraView {
    float viewProjection[16]{};  // column-major, world to clip space
    Vec3 position, right, up, forward;
    bool orthographic = false;
    Color background;
    int width = 0, height = 0;
    // Screen point (pixels, origin bottom-left) and depth in front, as Camera does it.
    Vec3 WorldToScreen(Vec3 world) const;
};
CameraView MakeCameraView(const Camera& camera, int width, int height);

// ---- The GPU side ----------------------------------------------------------------------

struct RenderStats {
    int drawCalls = 0;  // of the scene (shadow pass included), overlays not counted
    int instances = 0;
    int figures = 0;
};

class Renderer {
public:
    // Needs a current OpenGL 3.3 core context (the window's). Returns false, with the reason
    // in `error`, when the shaders or buffers cannot be made.
    static bool Start(std::string* error = nullptr);
    static void Stop();
    static bool Started();

    // One frame: builds the frame from the scene, uploads it and draws it with the main
    // camera (the background only, without one), then runs the overlay passes.
    static void RenderWorld();
    // The steps of RenderWorld, apart, for measuring.
    static SceneFrame& Frame();
    static void Upload(const SceneFrame& frame);
    static void Draw(const CameraView& view);
    static const RenderStats& LastStats();
    // Waits until the GPU has drawn everything asked of it so far (for measuring).
    static void Finish();

    // Passes drawn after the 3D scene each frame, in the order added (the 2D interface):
    // depth test off, alpha blending on, viewport the whole screen. Returns an id.
    static int AddOverlayPass(std::function<void()> pass);
    static void RemoveOverlayPass(int id);
};

// Registers Camera, BoxVisual, GroundVisual, SpriteVisual, PointLight and StickFigure with the
// type registry.
void RegisterRenderTypes();

}  // namespace platform
