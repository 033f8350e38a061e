// Gathering one frame: every enabled visual becomes instances of a unit mesh in world space,
// and the camera becomes a view-projection matrix. Nothing here needs a GPU.
#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "platform/animation/Particles.h"
#include "platform/core/Time.h"
#include "platform/core/WorldState.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"

namespace platform {
namespace {

// The object's rotation and scale as three scaled axes: local to world without a quaternion
// product per vector.
struct Basis {
    Vec3 position, x, y, z;

    // The scale stretches along the object's own axes, before the rotation. Unrotated with scale.x
    // of 2, a local x of 0.5 lands 1 unit along Right from the position.
    static Basis Of(Vec3 position, Quat rotation, Vec3 scale) {
        return {position, rotation * Vec3::Right() * scale.x, rotation * Vec3::Up() * scale.y,
                rotation * Vec3::Forward() * scale.z};
    }
    // Leaves the position out, so it suits the axes of a piece, while Point suits its origin.
    Vec3 Direction(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 Point(Vec3 v) const { return position + Direction(v); }
};

// Finds the batch by a linear search, or appends an empty one. The reference points into the
// vector, so it must be used before the next batch is added. A batch emptied by Clear is found
// again here and its memory reused.
template <class Instance>
TexturedBatch<Instance>& BatchFor(std::vector<TexturedBatch<Instance>>& batches,
                                  const std::string& texture, int sortingOrder = 0) {
    for (auto& batch : batches) {
        if (batch.texture == texture && batch.sortingOrder == sortingOrder) return batch;
    }
    batches.push_back({texture, {}, sortingOrder});
    return batches.back();
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Clamping comes first so that a channel above 1 stays at 255 instead of wrapping round. 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Cheap, well-mixed bits from an emitter and a particle number: the particle's direction is
// the same every frame without being stored.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    // Unsigned arithmetic wraps by definition, and the mixing relies on it. The offset on b keeps
    // the pair (0, 0) from giving 0, which the steps below would leave at 0.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1: the largest is 16777215 / 16777216.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777216.0f; }

// What is remembered of a particle system between frames; its particles are worked out afresh from
// this and the clock.
struct EmitterTrack {
    double lastEmit = 0;  // the last moment the system was seen emitting
    std::int64_t seenFrame = 0;
};

// One table for the whole process, shared by every SceneFrame and keyed by component slot and
// generation.
std::unordered_map<std::uint64_t, EmitterTrack>& EmitterTracks() {
    static std::unordered_map<std::uint64_t, EmitterTrack> tracks;
    return tracks;
}

// The six planes of a view-projection's clip volume, each (normal, offset) with the normal
// pointing inwards and of unit length, so a point's signed distance is dot(normal, p) + offset.
struct Frustum {
    float planes[6][4]{};

    static Frustum Of(const CameraView& view) {
        const float* m = view.viewProjection;
        // The matrix is column-major, so element i of row r sits at i * 4 + r.
        auto row = [m](int r, int i) { return m[i * 4 + r]; };
        Frustum f;
        for (int p = 0; p < 6; ++p) {
            const int axis = p / 2;
            const float sign = p % 2 == 0 ? 1.0f : -1.0f;
            float len2 = 0;
            for (int i = 0; i < 4; ++i) {
                // A point is inside the clip volume when -w <= x <= w, and likewise for y and z,
                // which gives w + x >= 0 and w - x >= 0. For p = 3 the axis is 1 and the sign -1,
                // so the plane is w - y >= 0, the top of the view.
                f.planes[p][i] = row(3, i) + sign * row(axis, i);
                if (i < 3) len2 += f.planes[p][i] * f.planes[p][i];
            }
            const float len = std::sqrt(len2);
            // The offset is divided along with the normal; otherwise the distances in Sees would
            // not be in world units and could not be compared with a radius.
            for (float& v : f.planes[p]) v = len > 0 ? v / len : v;
        }
        return f;
    }

    // False only when the whole ball is outside one of the planes.
    bool Sees(Vec3 c, float radius) const {
        // A ball just beyond a corner of the volume can pass all six tests. That costs a needless
        // draw but does not lose anything visible.
        for (const auto& q : planes) {
            if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -radius) return false;
        }
        return true;
    }
};

constexpr float kParticleConeCos = 0.82f;  // about 35 degrees around the emitter's up axis
// Already packed as PackColor does it, red lowest: red 224, green 210, blue 180, opaque. Neither
// look nor tint changes it.
constexpr std::uint32_t kStringColor = 0xffb4d2e0u;

}  // namespace

std::uint32_t PackColor(Color c) {
    // Each byte is widened before its shift, because a plain byte would become a signed int and
    // alpha shifted by 24 would reach the sign bit. Opaque red packs to 0xff0000ff.
    return static_cast<std::uint32_t>(ToByte(c.r)) |
           static_cast<std::uint32_t>(ToByte(c.g)) << 8 |
           static_cast<std::uint32_t>(ToByte(c.b)) << 16 |
           static_cast<std::uint32_t>(ToByte(c.a)) << 24;
}

Color CoveredColor(Color body, Color material) {
    // With material.a at 0.25, a body red of 0.12 under a material red of 1 becomes 0.12 + 0.88 *
    // 0.25 = 0.34. The result keeps the body's alpha, since the material's alpha means coverage
    // and not opacity.
    const float k = std::clamp(material.a, 0.0f, 1.0f);
    return {body.r + (material.r - body.r) * k, body.g + (material.g - body.g) * k,
            body.b + (material.b - body.b) * k, body.a};
}

Color UnpackColor(std::uint32_t rgba) {
    // Undoes PackColor up to rounding: 0.5 was stored as 128 and comes back as about 0.502.
    auto part = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xffu) / 255.0f; };
    return {part(0), part(8), part(16), part(24)};
}

// ---- SceneFrame ---------------------------------------------------------------------------

void SceneFrame::Clear() {
    boxes.clear();
    limbs.clear();
    spheres.clear();
    // These batches stay even when their texture is no longer used, so whoever walks them must
    // expect empty ones, as DrawCount does.
    for (auto& batch : texturedBoxes) batch.instances.clear();
    grounds.clear();
    particles.clear();
    // A batch no sprite used last frame goes, so orders that keep changing do not pile up.
    std::erase_if(sprites, [](const auto& batch) { return batch.instances.empty(); });
    // Must come after the erase above: emptied first, every batch would look unused and be thrown
    // away with its memory.
    for (auto& batch : sprites) batch.instances.clear();
    lights.clear();
    figures = 0;
}

void SceneFrame::AddFigure(const LookDefinition& look, const StickPose& pose, Vec3 position,
                           Quat rotation, Vec3 scale, Color tint, Color material) {
    // BuildFigureParts gets only a pointer, so the number of pieces it writes must not exceed
    // kMaxFigureParts.
    FigurePart parts[kMaxFigureParts];
    const int count = BuildFigureParts(look, pose, parts);
    const Basis basis = Basis::Of(position, rotation, scale);
    // The material covers the look's colour first and the tint multiplies the result, so a tint
    // still shows on a fully covered body. The weapon takes neither.
    const Color body = Multiply(CoveredColor(look.color, material), tint);
    // Indexed by PartPaint, so the order here must match that enum.
    const std::uint32_t paints[] = {PackColor(body), PackColor(look.weaponColor), kStringColor};
    for (int i = 0; i < count; ++i) {
        const FigurePart& p = parts[i];
        MeshInstance instance{basis.Point(p.origin), basis.Direction(p.axisX),
                              basis.Direction(p.axisY), basis.Direction(p.axisZ),
                              paints[static_cast<int>(p.paint)]};
        switch (p.mesh) {
            case PartMesh::Box: boxes.push_back(instance); break;
            case PartMesh::Limb: limbs.push_back(instance); break;
            case PartMesh::Sphere: spheres.push_back(instance); break;
        }
    }
    ++figures;
}

// The centre is in world space and the size already includes the object's scale. The axes carry
// the full edge lengths because the mesh is a unit box.
void SceneFrame::AddBox(Vec3 center, Quat rotation, Vec3 size, Color color,
                        const std::string& texture) {
    MeshInstance instance{center, rotation * Vec3::Right() * size.x, rotation * Vec3::Up() * size.y,
                          rotation * Vec3::Forward() * size.z, PackColor(color)};
    if (texture.empty()) {
        boxes.push_back(instance);
    } else {
        BatchFor(texturedBoxes, texture).instances.push_back(instance);
    }
}

// Without a view nothing is culled. With one, only figures and particles are tested; grounds,
// boxes and sprites are gathered wherever they are.
void SceneFrame::Build(const CameraView* view) {
    Clear();
    std::optional<Frustum> frustum;
    if (view) frustum = Frustum::Of(*view);
    for (GroundVisual* ground : GroundVisual::All()) {
        const Transform& t = ground->transform();
        Basis basis = Basis::Of(t.Position(), t.Rotation(), t.LossyScale());
        GroundDraw draw;
        draw.origin = basis.Point(ground->center);
        draw.axisX = basis.x * ground->size.x;
        draw.axisZ = basis.z * ground->size.z;
        draw.color = PackColor(ground->color);
        draw.texture = ground->texture;
        // A tile size of zero or less counts as one world unit, which keeps the divisions below
        // defined.
        float tile = ground->tileSize > 0 ? ground->tileSize : 1.0f;
        // Measured on the scaled axis, so enlarging the object adds repeats instead of stretching
        // the texture. An extent of 200 at scale 1 with tiles of 4 gives 50.
        draw.tilesX = draw.axisX.Length() / tile;
        draw.tilesZ = draw.axisZ.Length() / tile;
        grounds.push_back(std::move(draw));
    }
    for (BoxVisual* box : BoxVisual::All()) {
        const Transform& t = box->transform();
        Vec3 scale = t.LossyScale();
        Quat rotation = t.Rotation();
        // The offset is scaled, then rotated, then moved, the same order as Basis::Point.
        Vec3 center = t.Position() + rotation * Vec3::Scale(box->center, scale);
        AddBox(center, rotation, Vec3::Scale(box->size, scale), box->color, box->texture);
    }
    for (StickFigure* figure : StickFigure::All()) {
        const LookDefinition& look = figure->Look();
        const Transform& t = figure->transform();
        const Vec3 position = t.Position();
        const Vec3 scale = t.LossyScale();
        if (frustum) {
            // A ball around the figure in any pose: half its height above its feet, and as
            // wide as it is tall, for a raised weapon or a long body lying down.
            const float reach = look.size * std::max({std::fabs(scale.x), std::fabs(scale.y),
                                                      std::fabs(scale.z)});
            // For a size of 1.8 at scale 1 the ball is centred 0.9 above the feet with radius 1.8.
            // Testing before the pose is computed spares unseen figures that work.
            if (!frustum->Sees(position + Vec3::Up() * (reach * 0.5f), reach)) continue;
        }
        StickFigure::PoseSource source = figure->CurrentPose();
        StickPose pose = ComputePose(source.family, look.weapon, source.phase);
        AddFigure(look, pose, position, t.Rotation(), scale, figure->tint, figure->material);
    }
    for (SpriteVisual* sprite : SpriteVisual::All()) {
        const Transform& t = sprite->transform();
        Vec3 scale = t.LossyScale();
        // The offset turns with the object, though the quad itself faces the camera.
        BillboardInstance instance{t.Position() + t.Rotation() * Vec3::Scale(sprite->center, scale),
                                   sprite->width * scale.x, sprite->height * scale.y,
                                   PackColor(sprite->color)};
        BatchFor(sprites, sprite->texture, sprite->sortingOrder).instances.push_back(instance);
    }
    // Stable, so batches of one order stay in the order their sprites first came.
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    AddLights(view);
    AddParticles();
    if (frustum) {
        // AddParticles knows nothing of the view, so its output is filtered here. Unseen particles
        // still count towards their system's cap, and turning the camera does not change which
        // ones are chosen.
        std::erase_if(particles, [&](const BillboardInstance& p) {
            return !frustum->Sees(p.center, 0.5f * std::max(p.width, p.height));
        });
    }
}

void SceneFrame::AddLights(const CameraView* view) {
    for (PointLight* light : PointLight::All()) {
        // Dark lights are dropped before the limit is applied, so they cannot take a place from a
        // shining one.
        if (light->intensity <= 0 || light->range <= 0) continue;
        const Color& c = light->color;
        const float k = light->intensity;
        // The intensity is multiplied in as floats, so a channel may exceed 1.
        lights.push_back({light->transform().Position(), {c.r * k, c.g * k, c.b * k, 1},
                          light->range});
    }
    const auto most = static_cast<std::size_t>(kMaxPointLights);
    if (lights.size() <= most) return;
    if (view) {
        const Vec3 eye = view->position;
        // Squared distances sort the same as distances and need no root. Being stable, the sort
        // leaves equally distant lights in enabling order.
        std::stable_sort(lights.begin(), lights.end(), [eye](const auto& a, const auto& b) {
            return (a.position - eye).SqrLength() < (b.position - eye).SqrLength();
        });
    }
    // Without a view there was no sort, so the first ones enabled are kept.
    lights.resize(most);
}

// Particles are not stored. A system emits at its rate, so its particles are taken as born on
// the grid k / rate of game time, the newest at the last moment it emitted; a particle's place
// follows from its age and a direction drawn from its number k, the same in every frame. The
// newest ones, as many as the system holds, are drawn.
void SceneFrame::AddParticles() {
    auto& tracks = EmitterTracks();
    const double now = Time::GameTime();
    const std::int64_t frame = Time::FrameCount();
    for (Component* c : internal::State().components) {
        // Matches the exact type only; a class derived from ParticleSystem is passed over.
        if (!c || typeid(*c) != typeid(ParticleSystem)) continue;
        auto* system = static_cast<ParticleSystem*>(c);
        if (!system->IsActiveAndEnabled()) continue;
        // Slot 3 with generation 5 gives 0x0000000300000005. The generation keeps a new component
        // in a reused slot from inheriting the old one's track.
        std::uint64_t key = static_cast<std::uint64_t>(system->Slot()) << 32 | system->Generation();
        auto [it, fresh] = tracks.try_emplace(key);
        EmitterTrack& track = it->second;
        // While the system emits, this follows the clock. Once it stops the value freezes, so no
        // newer particles appear and the existing ones age and fade out. A system first seen while
        // silent starts from now.
        if (fresh || system->IsEmitting()) track.lastEmit = now;
        // Set before the early exit below, so a system with nothing to draw this frame keeps its
        // track.
        track.seenFrame = frame;
        int cap = std::min(system->ParticleCount(), system->maxParticles);
        const float rate = system->emissionRate;
        const float life = system->startLifetime;
        if (cap <= 0 || rate <= 0 || life <= 0) continue;
        const Transform& t = system->transform();
        const Vec3 origin = t.Position();
        const Quat rotation = t.Rotation();
        const Color color = system->startColor;
        // At rate 10 and a last emission at 2.34 the newest number is 23, born at 2.3.
        const auto newest = static_cast<std::int64_t>(std::floor(track.lastEmit * rate));
        // Walks from the newest back in time until the cap is used up or a particle has outlived
        // its life. With that rate, now at 2.34 and a life of 0.3, numbers 23, 22 and 21 are drawn
        // at ages 0.04, 0.14 and 0.24, and number 20 at 0.34 ends the loop.
        for (std::int64_t k = newest; cap > 0; --k) {
            double age = now - static_cast<double>(k) / rate;
            if (age >= life) break;  // older ones are older still
            std::uint32_t bits = Mix(system->Slot(), static_cast<std::uint32_t>(k));
            // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's
            // cap. A draw of 0.5 gives 0.91, about 24 degrees from the axis.
            float cosT = 1 - Unit(bits) * (1 - kParticleConeCos);
            // Rounding could push the difference slightly below zero, and its root would then be
            // NaN.
            float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
            // Mixed a second time so that the turn around the axis does not depend on the tilt;
            // the same bits for both would line the particles up on a spiral.
            float phi = 2 * kPi * Unit(Mix(bits, 7));
            Vec3 dir = rotation * Vec3{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
            float a = static_cast<float>(age);
            float fade = 1 - a / life;
            // Uses the emitter's present position and rotation, so particles already in the air
            // move and turn along with it.
            particles.push_back({origin + dir * (system->startSpeed * a), system->startSize,
                                 system->startSize,
                                 PackColor({color.r, color.g, color.b, color.a * fade})});
            --cap;
        }
    }
    // Forgets systems not met in this frame, whether destroyed or disabled, so the table does not
    // grow. One enabled again later starts as fresh.
    std::erase_if(tracks, [frame](const auto& entry) { return entry.second.seenFrame != frame; });
}

int SceneFrame::DrawCount() const {
    // Each ground is a draw of its own, while every other list or batch counts once if it holds
    // anything.
    int count = static_cast<int>(grounds.size());
    count += !boxes.empty();
    count += !limbs.empty();
    count += !spheres.empty();
    count += !particles.empty();
    for (const auto& batch : texturedBoxes) count += !batch.instances.empty();
    for (const auto& batch : sprites) count += !batch.instances.empty();
    return count;
}

// ---- Camera ------------------------------------------------------------------------------

CameraView MakeCameraView(const Camera& camera, int width, int height) {
    CameraView view;
    const Transform& t = camera.transform();
    Quat rotation = t.Rotation();
    view.position = t.Position();
    view.right = rotation * Vec3::Right();
    view.up = rotation * Vec3::Up();
    view.forward = rotation * Vec3::Forward();
    view.background = camera.backgroundColor;
    view.orthographic = camera.orthographic;
    view.width = width;
    view.height = height;
    // A window of zero height gets an aspect of 1 instead of a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const float n = camera.nearClip;
    const float f = camera.farClip;
    // Rows of the projection applied to camera space (x right, y up, z forward).
    float sx, sy, zScale, zOffset, wFromZ, wConst;
    if (camera.orthographic) {
        // The orthographic size is half the visible height: a point that far above the centre
        // lands on clip y = 1.
        sy = 1 / camera.orthographicSize;
        sx = sy / aspect;
        // Maps the near plane to -1 and the far plane to 1. With n = 1 and f = 3 the scale is 1
        // and the offset -2.
        zScale = 2 / (f - n);
        zOffset = -(f + n) / (f - n);
        wFromZ = 0;
        wConst = 1;
    } else {
        // The field of view is the vertical one, in degrees; at 90 the factor is 1.
        sy = 1 / std::tan(camera.fieldOfView * kDegToRad * 0.5f);
        sx = sy / aspect;
        // The same range after the division by w: with n = 1 and f = 3 the scale is 2 and the
        // offset -3, so depth 1 gives -1 and depth 3 gives (6 - 3) / 3 = 1.
        zScale = (f + n) / (f - n);
        zOffset = -2 * f * n / (f - n);
        // Clip w becomes the depth in front of the camera, so dividing by it shrinks distant
        // things.
        wFromZ = 1;
        wConst = 0;
    }
    const Vec3 p = view.position;
    const Vec3 rows[4] = {view.right * sx, view.up * sy, view.forward * zScale,
                          view.forward * wFromZ};
    // Subtracts the camera's position along each axis, which merges the view and projection steps
    // into one matrix.
    const float offsets[4] = {-Vec3::Dot(view.right, p) * sx, -Vec3::Dot(view.up, p) * sy,
                              -Vec3::Dot(view.forward, p) * zScale + zOffset,
                              -Vec3::Dot(view.forward, p) * wFromZ + wConst};
    for (int r = 0; r < 4; ++r) {
        view.viewProjection[0 * 4 + r] = rows[r].x;
        view.viewProjection[1 * 4 + r] = rows[r].y;
        view.viewProjection[2 * 4 + r] = rows[r].z;
        view.viewProjection[3 * 4 + r] = offsets[r];
    }
    return view;
}

Vec3 CameraView::WorldToScreen(Vec3 world) const {
    const float* m = viewProjection;
    float clip[4];
    for (int r = 0; r < 4; ++r) {
        clip[r] = m[r] * world.x + m[4 + r] * world.y + m[8 + r] * world.z + m[12 + r];
    }
    // Keeps the division finite for a point in the camera's own plane.
    float w = std::fabs(clip[3]) > 1e-9f ? clip[3] : 1e-9f;
    // Clip -1..1 becomes 0..width, so x = 0 on a screen 800 wide gives 400. The third value is the
    // distance along forward. It is negative behind the camera, where a perspective view mirrors x
    // and y, so callers should check it first.
    return {(clip[0] / w * 0.5f + 0.5f) * static_cast<float>(width),
            (clip[1] / w * 0.5f + 0.5f) * static_cast<float>(height),
            Vec3::Dot(forward, world - position)};
}

}  // namespace platform
