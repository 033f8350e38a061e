// The renderer's OpenGL 3.3 side: shaders, unit meshes, one instance buffer per frame, the
// optional shadow map, textures and the overlay passes.
#include <epoxy/gl.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <list>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/GLShaders.h"
#include "platform/render/Render.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

// ---- Shaders ------------------------------------------------------------------------------

// Placing the parts. Software GL pays a fixed price for every instance, and thousands of
// limbs are two triangles each: so one instance draws several parts. A mesh's vertex buffer
// holds uPerInstance copies of its unit mesh, each vertex knowing its copy (aSlot), and the
// parts come from a buffer texture starting at texel uFirst: a box or sphere is four texels
// (centre and colour, three axes), a limb two (centre and colour, axis and thickness), since
// every vertex fetches its part again.
//
// A part is its unit mesh placed by its centre and axes. Normals go through the inverse
// transpose, which for three orthogonal axes is each axis over its squared length. A limb is a
// strip along its z axis that turns about it to face the eye (the camera, or the light for the
// shadow map); `across` runs -1..1 over its width so the fragment shader can shade it round.
const char* kPlacement = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in float aSlot;
uniform usamplerBuffer uParts;
uniform int uFirst;
uniform int uCount;
uniform int uPerInstance;
uniform vec3 uEyePos;
uniform vec3 uEyeDir;
uniform int uEyeFar;
vec3 iOrigin, iAxisX, iAxisY, iAxisZ;
float iThickness;
vec4 iColor;

// False for the unused copies of the last instance of a draw.
bool FetchPart() {
    int index = gl_InstanceID * uPerInstance + int(aSlot);
    if (index >= uCount) return false;
    int at = uFirst + index * (LIMB != 0 ? 2 : 4);
    uvec4 t0 = texelFetch(uParts, at);
    iOrigin = uintBitsToFloat(t0.xyz);
    iColor = vec4(t0.w & 255u, (t0.w >> 8) & 255u, (t0.w >> 16) & 255u, t0.w >> 24) / 255.0;
#if LIMB
    vec4 t1 = uintBitsToFloat(texelFetch(uParts, at + 1));
    iAxisZ = t1.xyz;
    iThickness = t1.w;
#else
    iAxisX = uintBitsToFloat(texelFetch(uParts, at + 1).xyz);
    iAxisY = uintBitsToFloat(texelFetch(uParts, at + 2).xyz);
    iAxisZ = uintBitsToFloat(texelFetch(uParts, at + 3).xyz);
#endif
    return true;
}

// Every vertex of an unused copy at one point outside the view: nothing to draw.
const vec4 kNowhere = vec4(2.0, 2.0, 2.0, 1.0);

// Each program is made twice, for limbs and for the other meshes (LIMB 1 or 0): software GL
// would run both sides of a branch for every vertex.
vec3 Place(out vec3 normal, out vec3 facing, out float across) {
#if !LIMB
    normal = iAxisX * (aNormal.x / max(dot(iAxisX, iAxisX), 1e-12))
           + iAxisY * (aNormal.y / max(dot(iAxisY, iAxisY), 1e-12))
           + iAxisZ * (aNormal.z / max(dot(iAxisZ, iAxisZ), 1e-12));
    facing = vec3(0.0);
    across = 2.0;
    return iOrigin + iAxisX * aPos.x + iAxisY * aPos.y + iAxisZ * aPos.z;
#else
    float len = length(iAxisZ);
    vec3 dir = len > 1e-6 ? iAxisZ / len : vec3(0.0, 1.0, 0.0);
    float width = iThickness;
    vec3 toEye = uEyeFar != 0 ? -uEyeDir : normalize(uEyePos - iOrigin);
    vec3 side = cross(dir, toEye);
    float sideLength = length(side);
    side = sideLength > 1e-4 ? side / sideLength : normalize(cross(dir, vec3(0.31, 0.87, 0.38)));
    normal = side;
    facing = cross(side, dir);
    across = aPos.x * 2.0;
    return iOrigin + dir * (aPos.z * (len + width)) + side * (aPos.x * width);
#endif
}
)";

const char* kMeshVertex = R"(
uniform mat4 uViewProj;
uniform vec2 uUVScale;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vFacing;
out float vAcross;
out vec2 vUV;
out vec4 vColor;
void main() {
    if (!FetchPart()) {
        gl_Position = kNowhere;
        return;
    }
    vec3 world = Place(vNormal, vFacing, vAcross);
    vWorld = world;
    vUV = aUV * uUVScale;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Untextured boxes and grounds in a frame without shadows, fog or point lights: each face has
// one normal and one colour, so its light is the same all over it and is worked out once per
// vertex, and a pixel only takes it. Software GL pays for every pixel of the large grounds.
const char* kFlatVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec4 vColor;
void main() {
    if (!FetchPart()) {
        gl_Position = kNowhere;
        vColor = vec4(0.0);
        return;
    }
    vec3 normal, facing;
    float across;
    vec3 world = Place(normal, facing, across);
    float diffuse = max(dot(normalize(normal), uLightDir), 0.0);
    vColor = vec4(iColor.rgb * (uAmbient + uLightColor * diffuse), iColor.a);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kFlatFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Light, shadow and fog shared by the mesh and billboard fragment shaders.
const char* kLightingCommon = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPlaces[4];  // position, range
uniform vec3 uPointColors[4];

// The point lights on a surface: each fades with distance to none at its range.
vec3 PointLights(vec3 world, vec3 n) {
    vec3 sum = vec3(0.0);
#if POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 to = uPointPlaces[i].xyz - world;
        float d = length(to);
        float fall = clamp(1.0 - d / uPointPlaces[i].w, 0.0, 1.0);
        sum += uPointColors[i] * (fall * fall * max(dot(n, to / max(d, 1e-4)), 0.0));
    }
#endif
    return sum;
}

float ShadowAt(vec3 world) {
#if !SHADOWS
    return 1.0;
#else
    vec4 lp = uLightViewProj * vec4(world, 1.0);
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    float depth = p.z - 0.0015;
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, depth));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, depth));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, depth));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, depth));
    return lit * 0.25;
#endif
}

vec3 ApplyFog(vec3 color, vec3 world) {
#if FOG_MODE == 0
    return color;
#else
    float d = length(world - uCameraPos);
#if FOG_MODE == 1
    float keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float keep = exp(-uFogParams.z * d);
#else
    float k = uFogParams.z * d;
    float keep = exp(-k * k);
#endif
    return mix(uFogColor, color, keep);
#endif
}
)";

const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vFacing;
in float vAcross;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if LIMB
    vec3 n = normalize(vNormal * vAcross + vFacing * sqrt(max(1.0 - vAcross * vAcross, 0.0)));
#else
    vec3 n = normalize(vNormal);
#endif
#if TEXTURED
    vec4 base = texture(uTexture, vUV) * vColor;
#else
    vec4 base = vColor;  // the white texture would give the same
#endif
    float diffuse = max(dot(n, uLightDir), 0.0) * ShadowAt(vWorld);
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse + PointLights(vWorld, n));
    fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() {
    if (!FetchPart()) {
        gl_Position = kNowhere;
        return;
    }
    vec3 normal, facing;
    float across;
    gl_Position = uViewProj * vec4(Place(normal, facing, across), 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec3 iCenter;
layout(location = 5) in vec2 iSize;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec3 world = iCenter + uCamRight * (aPos.x * iSize.x) + uCamUp * (aPos.y * iSize.y);
    vWorld = world;
    vUV = aPos.xy + 0.5;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kBillboardFragment = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRound;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUV) * vColor;
    if (uRound != 0) base.a *= smoothstep(0.5, 0.3, length(vUV - 0.5));
    if (base.a < 0.01) discard;
    vec3 color = base.rgb * (uAmbient + uLightColor * 0.6);
    fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

// Heads and bodies are balls (spheres stretched along their three axes). A ball mesh costs
// software GL some two dozen vertices a head; instead each ball is one quad that faces the eye,
// wide enough to cover the ball from any side, and the fragment shader finds where the ray
// through the pixel meets the ball: the same round shape and shading for four vertices.
const char* kBallVertex = R"(
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
flat out vec3 vCentre;
flat out vec3 vInvX;
flat out vec3 vInvY;
flat out vec3 vInvZ;
void main() {
    if (!FetchPart()) {
        gl_Position = kNowhere;
        return;
    }
    float sx = max(dot(iAxisX, iAxisX), 1e-12);
    float sy = max(dot(iAxisY, iAxisY), 1e-12);
    float sz = max(dot(iAxisZ, iAxisZ), 1e-12);
    float radius = 0.5 * sqrt(max(max(sx, sy), sz));
    vec3 toEye = uEyeFar != 0 ? -uEyeDir : uEyePos - iOrigin;
    float eyeDistance = length(toEye);
    toEye = eyeDistance > 1e-6 ? toEye / eyeDistance : vec3(0.0, 0.0, -1.0);
    vec3 side = cross(vec3(0.0, 1.0, 0.0), toEye);
    float sideLength = length(side);
    side = sideLength > 1e-4 ? side / sideLength : vec3(1.0, 0.0, 0.0);
    vec3 up = cross(toEye, side);
    // Seen from near, a ball's outline is a little wider than the ball.
    float widen = uEyeFar != 0 ? 1.0
                : eyeDistance / sqrt(max(eyeDistance * eyeDistance - radius * radius, 1e-6));
    vec3 world = iOrigin + (side * aPos.x + up * aPos.y) * (2.0 * radius * min(widen, 4.0));
    vWorld = world;
    vColor = iColor;
    vCentre = iOrigin;
    // Dot products with these give the ball's own coordinates, where it is the unit sphere.
    vInvX = iAxisX * (2.0 / sx);
    vInvY = iAxisY * (2.0 / sy);
    vInvZ = iAxisZ * (2.0 / sz);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kBallFragment = R"(
in vec3 vWorld;
in vec4 vColor;
flat in vec3 vCentre;
flat in vec3 vInvX;
flat in vec3 vInvY;
flat in vec3 vInvZ;
uniform vec3 uEyePos;
uniform vec3 uEyeDir;
uniform int uEyeFar;
out vec4 fragColor;
void main() {
    vec3 dir = uEyeFar != 0 ? uEyeDir : normalize(vWorld - uEyePos);
    vec3 rel = vWorld - vCentre;
    vec3 p = vec3(dot(rel, vInvX), dot(rel, vInvY), dot(rel, vInvZ));
    vec3 d = vec3(dot(dir, vInvX), dot(dir, vInvY), dot(dir, vInvZ));
    float a = max(dot(d, d), 1e-12);
    float b = dot(p, d);
    float disc = b * b - a * (dot(p, p) - 1.0);
    if (disc < 0.0) discard;
    float t = (-b - sqrt(disc)) / a;  // the near side of the ball
    vec3 local = p + d * t;
    vec3 n = normalize(vInvX * local.x + vInvY * local.y + vInvZ * local.z);
    vec3 hit = vWorld + dir * t;
    float diffuse = max(dot(n, uLightDir), 0.0) * ShadowAt(hit);
    vec3 color = vColor.rgb * (uAmbient + uLightColor * diffuse + PointLights(hit, n));
    fragColor = vec4(ApplyFog(color, hit), vColor.a);
}
)";

// What a set of lit programs is made for. Software GL runs both sides of every branch on every
// pixel, so shadows, fog, point lights and textures that a draw does not use are left out of
// its shaders rather than switched off by a uniform.
struct LitVariant {
    bool shadows = false;
    int fogMode = 0;  // 0 none, then linear, exponential, exponential squared
    bool pointLights = false;

    static constexpr int kCount = 16;
    int Index() const { return (pointLights ? 8 : 0) + (shadows ? 4 : 0) + fogMode; }
};

std::string LitFragment(const char* body, LitVariant variant, bool textured, bool limb = false) {
    return std::string("#version 330 core\n#define SHADOWS ") + (variant.shadows ? "1" : "0") +
           "\n#define POINT_LIGHTS " + (variant.pointLights ? "1" : "0") +
           "\n#define FOG_MODE " + std::to_string(variant.fogMode) + "\n#define TEXTURED " +
           (textured ? "1" : "0") + "\n#define LIMB " + (limb ? "1" : "0") + "\n" +
           kLightingCommon + body;
}

std::string PlacedVertex(const char* body, bool limb) {
    return std::string("#version 330 core\n#define LIMB ") + (limb ? "1" : "0") + "\n" +
           kPlacement + body;
}

// ---- Matrices -----------------------------------------------------------------------------

struct Mat4 {
    float m[16]{};  // column-major
};

// Orthographic view along the light, over a square `radius` around `focus`.
Mat4 LightViewProjection(Vec3 focus, Vec3 lightDir, float radius) {
    Vec3 f = lightDir.Normalized();
    if (f.SqrLength() == 0) f = {0, -1, 0};
    Vec3 r = Vec3::Cross(Vec3::Up(), f);
    if (r.SqrLength() < 1e-6f) r = Vec3::Cross(Vec3::Forward(), f);
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    Vec3 eye = focus - f * (radius * 2);
    const float depth = radius * 4;
    Mat4 m;
    const Vec3 rows[3] = {r * (1 / radius), u * (1 / radius), f * (2 / depth)};
    const float offsets[3] = {-Vec3::Dot(r, eye) / radius, -Vec3::Dot(u, eye) / radius,
                              -Vec3::Dot(f, eye) * 2 / depth - 1};
    for (int row = 0; row < 3; ++row) {
        m.m[0 * 4 + row] = rows[row].x;
        m.m[1 * 4 + row] = rows[row].y;
        m.m[2 * 4 + row] = rows[row].z;
        m.m[3 * 4 + row] = offsets[row];
    }
    m.m[15] = 1;
    return m;
}

// ---- Meshes -------------------------------------------------------------------------------

struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    float slot = 0;  // which copy of the unit mesh (meshes draw several parts an instance)
};

struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    int perInstance = 1;
};

void AddQuad(std::vector<Vertex>& v, std::vector<std::uint16_t>& idx, Vec3 n, Vec3 a, Vec3 b) {
    // Face with outward normal n, spanned by the half-extents a and b.
    auto base = static_cast<std::uint16_t>(v.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        Vec3 p = n * 0.5f + a * (0.5f * c[0]) + b * (0.5f * c[1]);
        v.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}});
    }
    const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint16_t q : quad) idx.push_back(static_cast<std::uint16_t>(base + q));
}

// Faces wind so that the cross product (b - a) x (c - a) of a triangle points out of the mesh.
// In our left-handed world, seen through a camera that looks along +z, such a face runs
// clockwise on the screen: the renderer takes clockwise faces as the front.
void CubeGeometry(std::vector<Vertex>& v, std::vector<std::uint16_t>& idx) {
    const Vec3 X = Vec3::Right(), Y = Vec3::Up(), Z = Vec3::Forward();
    AddQuad(v, idx, X, Z * -1.0f, Y);
    AddQuad(v, idx, X * -1.0f, Z, Y);
    AddQuad(v, idx, Y, X, Z * -1.0f);
    AddQuad(v, idx, Y * -1.0f, X, Z);
    AddQuad(v, idx, Z, X, Y);
    AddQuad(v, idx, Z * -1.0f, X * -1.0f, Y);
}

void SphereGeometry(std::vector<Vertex>& v, std::vector<std::uint16_t>& idx) {
    // Low: heads are a few pixels tall at battle distance, there are thousands, and software
    // GL pays for every triangle. Rings of vertices between the poles, fans at the poles.
    const int rings = 4, segments = 8;
    auto vertex = [&](float theta, float phi) {
        Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        v.push_back({{n.x * 0.5f, n.y * 0.5f, n.z * 0.5f},
                     {n.x, n.y, n.z},
                     {phi / (2 * kPi), 1 - theta / kPi}});
    };
    vertex(0, 0);  // top pole: 0
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            vertex(kPi * static_cast<float>(r) / rings, 2 * kPi * static_cast<float>(s) / segments);
        }
    }
    vertex(kPi, 0);  // bottom pole: last
    auto at = [&](int ring, int s) {
        return static_cast<std::uint16_t>(1 + (ring - 1) * segments + (s % segments));
    };
    const auto bottom = static_cast<std::uint16_t>(v.size() - 1);
    // Each triangle winds so that the cross product of its edges points out (see CubeGeometry).
    for (int s = 0; s < segments; ++s) {
        const std::uint16_t top[3] = {0, at(1, s + 1), at(1, s)};
        idx.insert(idx.end(), top, top + 3);
        const std::uint16_t low[3] = {bottom, at(rings - 1, s), at(rings - 1, s + 1)};
        idx.insert(idx.end(), low, low + 3);
    }
    for (int r = 1; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint16_t quad[6] = {at(r, s), at(r, s + 1), at(r + 1, s),
                                           at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)};
            idx.insert(idx.end(), quad, quad + 6);
        }
    }
}

void PlaneGeometry(std::vector<Vertex>& v, std::vector<std::uint16_t>& idx) {
    // A plane at y = 0 facing up, so its instance's y axis plays no part.
    auto base = static_cast<std::uint16_t>(v.size());
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
        v.push_back({{c[0], 0, c[1]}, {0, 1, 0}, {c[0] + 0.5f, c[1] + 0.5f}});
    }
    const std::uint16_t quad[6] = {0, 2, 1, 0, 3, 2};
    for (std::uint16_t q : quad) idx.push_back(static_cast<std::uint16_t>(base + q));
}

// A limb's strip: across along x, along z; the vertex shader turns it to the eye.
void LimbGeometry(std::vector<Vertex>& v, std::vector<std::uint16_t>& idx) {
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
        v.push_back({{c[0], 0, c[1]}, {0, 0, 0}, {c[0] + 0.5f, c[1] + 0.5f}});
    }
    const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    idx.insert(idx.end(), quad, quad + 6);
}

void QuadGeometry(std::vector<Vertex>& v, std::vector<std::uint16_t>& idx) {
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
        v.push_back({{c[0], c[1], 0}, {0, 0, -1}, {c[0] + 0.5f, c[1] + 0.5f}});
    }
    const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    idx.insert(idx.end(), quad, quad + 6);
}

// `copies`: parts one instance draws (mesh draws); 0 makes a billboard quad, whose instances
// come as attributes 4..6.
Mesh MakeMesh(void (*geometry)(std::vector<Vertex>&, std::vector<std::uint16_t>&), int copies) {
    std::vector<Vertex> unitVertices, vertices;
    std::vector<std::uint16_t> unitIndices, indices;
    geometry(unitVertices, unitIndices);
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        const auto base = static_cast<std::uint16_t>(vertices.size());
        for (Vertex v : unitVertices) {
            v.slot = static_cast<float>(copy);
            vertices.push_back(v);
        }
        for (std::uint16_t i : unitIndices) indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    Mesh mesh;
    mesh.perInstance = std::max(copies, 1);
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{0, 3, offsetof(Vertex, pos)},
                      {1, 3, offsetof(Vertex, normal)},
                      {2, 2, offsetof(Vertex, uv)},
                      {3, 1, offsetof(Vertex, slot)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(a.offset));
    }
    if (copies == 0) {
        for (GLuint a = 4; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(indices.size());
    return mesh;
}

void DeleteMesh(Mesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    mesh = {};
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Points the bound quad's instance attributes at `first` in the bound billboard buffer.
void PointBillboardInstances(std::size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(BillboardInstance));
    const std::size_t base = first * sizeof(BillboardInstance);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(BillboardInstance, center)));
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(BillboardInstance, width)));
    glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(base + offsetof(BillboardInstance, color)));
}

// A texel of the parts buffer: four 32-bit words.
struct Texel {
    float x, y, z;
    union {
        std::uint32_t color;
        float w;
    };
};
static_assert(sizeof(Texel) == 16);

constexpr std::size_t kMeshTexels = 4;
constexpr std::size_t kLimbTexels = 2;

void WriteMesh(Texel* out, const MeshInstance& i) {
    out[0] = {i.origin.x, i.origin.y, i.origin.z, {i.color}};
    out[1] = {i.axisX.x, i.axisX.y, i.axisX.z, {0}};
    out[2] = {i.axisY.x, i.axisY.y, i.axisY.z, {0}};
    out[3] = {i.axisZ.x, i.axisZ.y, i.axisZ.z, {0}};
}

void WriteLimb(Texel* out, const MeshInstance& i) {
    out[0] = {i.origin.x, i.origin.y, i.origin.z, {i.color}};
    out[1] = {i.axisZ.x, i.axisZ.y, i.axisZ.z, {0}};
    out[1].w = 0.5f * (i.axisX.Length() + i.axisY.Length());
}

// ---- Textures -----------------------------------------------------------------------------

GLuint MakeTexture(int width, int height, const unsigned char* rgba, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return tex;
}

// ---- The renderer's state -------------------------------------------------------------------

enum class MeshId { Cube, Limb, Sphere, Plane };

struct MeshDraw {
    MeshId mesh;
    GLuint texture;
    std::size_t first;  // texel of the first part
    std::size_t count;  // parts
    float uvScale[2];
    Vec3 planeOrigin, planeNormal;  // grounds: a point of the plane and its (unit) normal
};

struct BillboardDraw {
    GLuint texture;
    std::size_t first;
    std::size_t count;
    bool round;
};

struct ProgramIds {
    GLuint id = 0;
    GLint viewProj = -1, uvScale = -1, texture = -1, lightDir = -1, lightColor = -1,
          ambient = -1, cameraPos = -1, fogColor = -1, fogParams = -1, lightViewProj = -1,
          shadowMap = -1, shadowTexel = -1, camRight = -1,
          camUp = -1, round = -1, eyePos = -1, eyeDir = -1, eyeFar = -1,
          parts = -1, first = -1, count = -1, perInstance = -1, pointCount = -1,
          pointPlaces = -1, pointColors = -1;

    void Find() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProj = at("uViewProj");
        uvScale = at("uUVScale");
        texture = at("uTexture");
        lightDir = at("uLightDir");
        lightColor = at("uLightColor");
        ambient = at("uAmbient");
        cameraPos = at("uCameraPos");
        fogColor = at("uFogColor");
        fogParams = at("uFogParams");
        lightViewProj = at("uLightViewProj");
        shadowMap = at("uShadowMap");
        shadowTexel = at("uShadowTexel");
        camRight = at("uCamRight");
        camUp = at("uCamUp");
        round = at("uRound");
        eyePos = at("uEyePos");
        eyeDir = at("uEyeDir");
        eyeFar = at("uEyeFar");
        parts = at("uParts");
        first = at("uFirst");
        count = at("uCount");
        perInstance = at("uPerInstance");
        pointCount = at("uPointCount");
        pointPlaces = at("uPointPlaces");
        pointColors = at("uPointColors");
    }
};

constexpr int kShadowMapSize = 2048;
constexpr GLint kShadowUnit = 1;
constexpr GLint kPartsUnit = 2;
// Parts per instance: many for the two-triangle limbs, fewer for the larger meshes.
constexpr int kLimbsPerInstance = 32;
constexpr int kBoxesPerInstance = 16;
constexpr int kSpheresPerInstance = 8;
constexpr int kBallsPerInstance = 32;

// The lit programs of one LitVariant: textured and plain meshes, limbs, balls, billboards.
struct LitPrograms {
    bool tried = false;  // made (or failed to be made) already
    bool ok = false;
    ProgramIds mesh, plainMesh, limbs, balls, billboard;

    std::array<ProgramIds*, 5> All() { return {&mesh, &plainMesh, &limbs, &balls, &billboard}; }
};

struct GLState {
    bool started = false;
    std::array<LitPrograms, LitVariant::kCount> lit;
    ProgramIds flat, depth, limbDepth;
    Mesh cube, limb, sphere, ball, plane, quad;
    GLuint parts = 0, partsTexture = 0, billboardInstances = 0;
    std::size_t partsCapacity = 0, billboardCapacity = 0;  // in bytes
    std::size_t maxTexels = 0;  // what the buffer texture can address
    bool reportedPartLimit = false;
    GLuint white = 0;
    std::map<std::string, GLuint, std::less<>> textures;
    std::set<std::string, std::less<>> reportedTextures;
    GLuint shadowFbo = 0, shadowDepth = 0;

    std::vector<MeshDraw> meshDraws;
    std::vector<const MeshDraw*> drawOrder;  // this frame's scene draws, in the order drawn
    std::vector<BillboardDraw> billboardDraws;
    std::vector<MeshInstance> planeScratch;
    std::vector<PointLightDraw> lights;
    int figures = 0;
    SceneFrame frame;
    RenderStats stats;
    // A list, so that a pass that adds or removes passes while it runs moves none of them;
    // removed ones are only marked until the passes are done.
    struct Overlay {
        int id;
        std::function<void()> pass;
        bool removed = false;
    };
    std::list<Overlay> overlays;
    bool runningOverlays = false;
    int nextOverlayId = 1;
};

GLState& GL() {
    static GLState state;
    return state;
}

const Mesh& MeshOf(MeshId id) {
    auto& gl = GL();
    switch (id) {
        case MeshId::Cube: return gl.cube;
        case MeshId::Limb: return gl.limb;
        case MeshId::Sphere: return gl.sphere;
        case MeshId::Plane: return gl.plane;
    }
    return gl.cube;
}

// Textures load once per name; a file that cannot be read is reported once and drawn white.
GLuint TextureFor(const std::string& name) {
    auto& gl = GL();
    if (name.empty()) return gl.white;
    if (auto it = gl.textures.find(name); it != gl.textures.end()) return it->second;
    const std::string file = Resources::AssetsRoot() + "/textures/" + name;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // images start at the top, GL textures at the bottom
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    GLuint tex = gl.white;
    if (pixels) {
        tex = MakeTexture(w, h, pixels, true);
        stbi_image_free(pixels);
    } else if (gl.reportedTextures.insert(name).second) {
        Log::Error("Texture '" + file + "' cannot be read (" + stbi_failure_reason() +
                   "); drawn white");
    }
    gl.textures[name] = tex;
    return tex;
}

// A fresh store each frame, so the GPU never waits on the last one; grows by half as needed.
void Restore(GLenum target, GLuint buffer, std::size_t& capacity, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) capacity = std::max(bytes, capacity + capacity / 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

template <class Instance>
void Put(GLenum target, std::size_t& at, const std::vector<Instance>& items) {
    if (items.empty()) return;
    glBufferSubData(target, static_cast<GLintptr>(at * sizeof(Instance)),
                    static_cast<GLsizeiptr>(items.size() * sizeof(Instance)), items.data());
    at += items.size();
}

bool MakeShadowMap(std::string& error) {
    auto& gl = GL();
    glGenTextures(1, &gl.shadowDepth);
    glBindTexture(GL_TEXTURE_2D, gl.shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &gl.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gl.shadowDepth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) error = "the shadow map framebuffer is incomplete";
    return ok;
}

// ---- Drawing ------------------------------------------------------------------------------

// What the overlay passes of the last frame may have left set must not clip or mask this
// frame's clear and draws.
void ResetState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void SetEye(const ProgramIds& program, Vec3 position, Vec3 direction, bool far) {
    glUniform3f(program.eyePos, position.x, position.y, position.z);
    glUniform3f(program.eyeDir, direction.x, direction.y, direction.z);
    glUniform1i(program.eyeFar, far ? 1 : 0);
}

// One draw of a run of parts with the program for its mesh kind (a pair: meshes, limbs):
// limbs face the eye and have no back, closed meshes cull theirs.
void DrawRun(const ProgramIds& program, const Mesh& mesh, bool cull, const MeshDraw& d,
             RenderStats& stats) {
    glUseProgram(program.id);
    glBindVertexArray(mesh.vao);
    if (cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glUniform1i(program.first, static_cast<GLint>(d.first));
    glUniform1i(program.count, static_cast<GLint>(d.count));
    glUniform1i(program.perInstance, mesh.perInstance);
    const auto perInstance = static_cast<std::size_t>(mesh.perInstance);
    const auto instances = static_cast<GLsizei>((d.count + perInstance - 1) / perInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, instances);
    ++stats.drawCalls;
}

void DrawParts(const ProgramIds (&pair)[2], const MeshDraw& d, RenderStats& stats) {
    const bool limb = d.mesh == MeshId::Limb;
    DrawRun(pair[limb ? 1 : 0], MeshOf(d.mesh), !limb, d, stats);
}

void BindParts(const ProgramIds& program) {
    glActiveTexture(GL_TEXTURE0 + kPartsUnit);
    glBindTexture(GL_TEXTURE_BUFFER, GL().partsTexture);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.parts, kPartsUnit);
}

void SetLighting(const ProgramIds& p, const CameraView& view, const Mat4& lightViewProj) {
    Vec3 toLight = (RenderSettings::lightDirection * -1.0f).Normalized();
    const Color& lc = RenderSettings::lightColor;
    const Color& ac = RenderSettings::ambientColor;
    float li = RenderSettings::lightIntensity;
    float ai = RenderSettings::ambientIntensity;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProjection);
    glUniform3f(p.lightDir, toLight.x, toLight.y, toLight.z);
    glUniform3f(p.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(p.ambient, ac.r * ai, ac.g * ai, ac.b * ai);
    glUniform3f(p.cameraPos, view.position.x, view.position.y, view.position.z);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(p.fogColor, fc.r, fc.g, fc.b);
    glUniform3f(p.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, lightViewProj.m);
    glUniform1i(p.shadowMap, kShadowUnit);
    glUniform2f(p.shadowTexel, 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    glUniform1i(p.texture, 0);
    static_assert(kMaxPointLights == 4, "the shaders hold four point lights");
    const auto& lights = GL().lights;
    float places[kMaxPointLights][4]{}, colors[kMaxPointLights][3]{};
    const int count = std::min(static_cast<int>(lights.size()), kMaxPointLights);
    for (int i = 0; i < count; ++i) {
        const PointLightDraw& l = lights[static_cast<std::size_t>(i)];
        places[i][0] = l.position.x;
        places[i][1] = l.position.y;
        places[i][2] = l.position.z;
        places[i][3] = l.range;
        colors[i][0] = l.color.r;
        colors[i][1] = l.color.g;
        colors[i][2] = l.color.b;
    }
    glUniform1i(p.pointCount, count);
    glUniform4fv(p.pointPlaces, kMaxPointLights, &places[0][0]);
    glUniform3fv(p.pointColors, kMaxPointLights, &colors[0][0]);
}

// The shadowed area follows what the camera looks at on the ground.
Vec3 ShadowFocus(const CameraView& view) {
    const float reach = RenderSettings::shadowDistance * 0.5f;
    if (view.forward.y < -0.05f) {
        float along = -view.position.y / view.forward.y;
        if (along > 0 && along < RenderSettings::shadowDistance) {
            return view.position + view.forward * along;
        }
    }
    return view.position + view.forward * reach;
}

void DrawShadowPass(const Mat4& lightViewProj, RenderStats& stats) {
    auto& gl = GL();
    glBindFramebuffer(GL_FRAMEBUFFER, gl.shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    const ProgramIds pair[2] = {gl.depth, gl.limbDepth};
    for (const ProgramIds& p : pair) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, lightViewProj.m);
        SetEye(p, {}, RenderSettings::lightDirection.Normalized(), true);
        BindParts(p);
    }
    // The ground takes shadows but casts none.
    for (const MeshDraw& d : gl.meshDraws) {
        if (d.mesh != MeshId::Plane) DrawParts(pair, d, stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The opaque draws in an order that lets software GL's early depth test skip the pixels of what
// lies behind: figures and boxes, then the grounds, the one nearest the eye first (the
// battlefield before the land under it). Depth decides what shows in any order; this only
// spares shading pixels that are covered later.
const std::vector<const MeshDraw*>& OrderSceneDraws(const CameraView& view) {
    auto& gl = GL();
    gl.drawOrder.clear();
    for (const MeshDraw& d : gl.meshDraws) {
        if (d.mesh != MeshId::Plane) gl.drawOrder.push_back(&d);
    }
    const std::size_t grounds = gl.drawOrder.size();
    for (const MeshDraw& d : gl.meshDraws) {
        if (d.mesh == MeshId::Plane) gl.drawOrder.push_back(&d);
    }
    auto away = [&view](const MeshDraw* d) {
        return std::fabs(Vec3::Dot(view.position - d->planeOrigin, d->planeNormal));
    };
    std::stable_sort(gl.drawOrder.begin() + static_cast<std::ptrdiff_t>(grounds),
                     gl.drawOrder.end(),
                     [&](const MeshDraw* a, const MeshDraw* b) { return away(a) < away(b); });
    return gl.drawOrder;
}

// One run of parts in the lit pass. Limbs and untextured boxes and grounds are white: their
// programs sample no texture. `flat`: the frame has no shadows, fog or point lights.
void DrawSceneRun(const MeshDraw& d, const LitPrograms& lit, bool flat, RenderStats& stats) {
    auto& gl = GL();
    glBindTexture(GL_TEXTURE_2D, d.texture);
    if (d.mesh == MeshId::Sphere) {
        // Drawn as balls here; the shadow pass keeps the sphere mesh, whose outline from the
        // light a quad would not give.
        DrawRun(lit.balls, gl.ball, false, d, stats);
        return;
    }
    const bool limb = d.mesh == MeshId::Limb;
    const bool white = d.texture == gl.white;
    const ProgramIds& program = limb             ? lit.limbs
                                : !white         ? lit.mesh
                                : flat ? gl.flat : lit.plainMesh;
    glUseProgram(program.id);
    glUniform2f(program.uvScale, d.uvScale[0], d.uvScale[1]);
    DrawRun(program, MeshOf(d.mesh), !limb, d, stats);
}

void DrawBillboards(const CameraView& view, const Mat4& lightViewProj, const ProgramIds& billboard,
                    RenderStats& stats) {
    auto& gl = GL();
    if (gl.billboardDraws.empty()) return;
    glUseProgram(billboard.id);
    SetLighting(billboard, view, lightViewProj);
    glUniform3f(billboard.camRight, view.right.x, view.right.y, view.right.z);
    glUniform3f(billboard.camUp, view.up.x, view.up.y, view.up.z);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(gl.quad.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.billboardInstances);
    for (const BillboardDraw& d : gl.billboardDraws) {
        PointBillboardInstances(d.first);
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glUniform1i(billboard.round, d.round ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, gl.quad.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(d.count));
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void RunOverlays(int width, int height) {
    auto& gl = GL();
    if (gl.overlays.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.runningOverlays = true;
    for (auto& overlay : gl.overlays) {
        if (!overlay.removed) overlay.pass();
    }
    gl.runningOverlays = false;
    gl.overlays.remove_if([](const auto& overlay) { return overlay.removed; });
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Writes the frame's parts into the mapped buffer, in the order they are drawn, and notes the
// draw of each run. Parts past the room are dropped.
class PartsWriter {
public:
    PartsWriter(Texel* out, std::size_t room, std::vector<MeshDraw>& draws)
        : _out(out), _room(room), _draws(draws) {}

    void Add(MeshId mesh, GLuint texture, const std::vector<MeshInstance>& items,
             float tilesX = 1, float tilesZ = 1) {
        const bool limb = mesh == MeshId::Limb;
        const std::size_t size = limb ? kLimbTexels : kMeshTexels;
        const std::size_t first = _at;
        std::size_t count = 0;
        for (const MeshInstance& i : items) {
            if (_at + size > _room) break;
            limb ? WriteLimb(_out + _at, i) : WriteMesh(_out + _at, i);
            _at += size;
            ++count;
        }
        if (count > 0) _draws.push_back({mesh, texture, first, count, {tilesX, tilesZ}});
    }

private:
    Texel* _out;
    std::size_t _room;
    std::vector<MeshDraw>& _draws;
    std::size_t _at = 0;
};

void UploadParts(const SceneFrame& frame) {
    auto& gl = GL();
    std::size_t meshes = frame.grounds.size() + frame.boxes.size() + frame.spheres.size();
    for (const auto& batch : frame.texturedBoxes) meshes += batch.instances.size();
    std::size_t texels = meshes * kMeshTexels + frame.limbs.size() * kLimbTexels;
    if (texels > gl.maxTexels) {
        if (!gl.reportedPartLimit) {
            Log::Warning("Renderer: a frame of " + std::to_string(texels) +
                         " texels of parts, this GPU holds " + std::to_string(gl.maxTexels) +
                         "; the rest are not drawn");
            gl.reportedPartLimit = true;
        }
        texels = gl.maxTexels;
    }
    if (texels == 0) return;
    Restore(GL_TEXTURE_BUFFER, gl.parts, gl.partsCapacity, texels * sizeof(Texel));
    auto* mapped = static_cast<Texel*>(glMapBufferRange(
        GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(texels * sizeof(Texel)),
        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    if (!mapped) return;
    PartsWriter parts(mapped, texels, gl.meshDraws);
    std::vector<MeshInstance>& plane = gl.planeScratch;
    for (const GroundDraw& g : frame.grounds) {
        plane.assign(1, MeshInstance{g.origin, g.axisX, Vec3::Up(), g.axisZ, g.color});
        const std::size_t before = gl.meshDraws.size();
        parts.Add(MeshId::Plane, TextureFor(g.texture), plane, g.tilesX, g.tilesZ);
        if (gl.meshDraws.size() > before) {
            gl.meshDraws.back().planeOrigin = g.origin;
            gl.meshDraws.back().planeNormal = Vec3::Cross(g.axisZ, g.axisX).Normalized();
        }
    }
    parts.Add(MeshId::Cube, gl.white, frame.boxes);
    parts.Add(MeshId::Limb, gl.white, frame.limbs);
    parts.Add(MeshId::Sphere, gl.white, frame.spheres);
    for (const auto& batch : frame.texturedBoxes) {
        parts.Add(MeshId::Cube, TextureFor(batch.texture), batch.instances);
    }
    glUnmapBuffer(GL_TEXTURE_BUFFER);
    // The texture reads the buffer's new store.
    glBindTexture(GL_TEXTURE_BUFFER, gl.partsTexture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32UI, gl.parts);
}

bool MakeLitPrograms(LitVariant variant, LitPrograms& out, std::string& error) {
    const struct {
        ProgramIds* program;
        std::string vertex, fragment;
    } programs[] = {
        {&out.mesh, PlacedVertex(kMeshVertex, false), LitFragment(kMeshFragment, variant, true)},
        {&out.plainMesh, PlacedVertex(kMeshVertex, false),
         LitFragment(kMeshFragment, variant, false)},
        {&out.limbs, PlacedVertex(kMeshVertex, true),
         LitFragment(kMeshFragment, variant, false, true)},
        {&out.balls, PlacedVertex(kBallVertex, false), LitFragment(kBallFragment, variant, false)},
        {&out.billboard, kBillboardVertex, LitFragment(kBillboardFragment, variant, true)},
    };
    out.tried = true;
    for (const auto& p : programs) {
        p.program->id = LinkProgram(p.vertex, p.fragment, error);
        if (!p.program->id) return false;
        p.program->Find();
    }
    out.ok = true;
    return true;
}

void DeleteLitPrograms(LitPrograms& set) {
    for (ProgramIds* p : set.All()) {
        if (p->id) glDeleteProgram(p->id);
    }
    set = {};
}

// The programs for this frame's shadows, fog and point lights, made the first time they are
// asked for. A set that cannot be made is reported once and the frame is drawn without them.
LitPrograms& LitFor(LitVariant variant) {
    auto& gl = GL();
    LitPrograms& set = gl.lit[static_cast<std::size_t>(variant.Index())];
    if (!set.tried) {
        std::string error;
        if (!MakeLitPrograms(variant, set, error)) {
            Log::Error("Renderer: the shaders for shadows " +
                       std::string(variant.shadows ? "on" : "off") + ", point lights " +
                       (variant.pointLights ? "on" : "off") + " and fog mode " +
                       std::to_string(variant.fogMode) + " cannot be made: " + error);
            DeleteLitPrograms(set);
            set.tried = true;
        }
    }
    return set.ok ? set : gl.lit[0];
}

void UploadBillboards(const SceneFrame& frame) {
    auto& gl = GL();
    std::size_t count = frame.particles.size();
    for (const auto& batch : frame.sprites) count += batch.instances.size();
    if (count == 0) return;
    Restore(GL_ARRAY_BUFFER, gl.billboardInstances, gl.billboardCapacity,
            count * sizeof(BillboardInstance));
    std::size_t at = 0;
    for (const auto& batch : frame.sprites) {
        if (batch.instances.empty()) continue;
        gl.billboardDraws.push_back({TextureFor(batch.texture), at, batch.instances.size(), false});
        Put(GL_ARRAY_BUFFER, at, batch.instances);
    }
    if (!frame.particles.empty()) {
        gl.billboardDraws.push_back({gl.white, at, frame.particles.size(), true});
        Put(GL_ARRAY_BUFFER, at, frame.particles);
    }
}

}  // namespace

// ---- Renderer -------------------------------------------------------------------------------

bool Renderer::Start(std::string* errorOut) {
    auto& gl = GL();
    if (gl.started) return true;
    std::string error;
    auto fail = [&](const std::string& why) {
        if (errorOut) *errorOut = why;
        Log::Error("Renderer: " + why);
        Stop();
        return false;
    };
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
    // The plain set (no shadows, fog or point lights) is made now: any frame can fall back to it.
    if (!MakeLitPrograms(LitVariant{}, gl.lit[0], error)) return fail(error);
    const struct {
        ProgramIds* program;
        std::string vertex, fragment;
    } programs[] = {
        {&gl.flat, PlacedVertex(kFlatVertex, false), kFlatFragment},
        {&gl.depth, PlacedVertex(kDepthVertex, false), kDepthFragment},
        {&gl.limbDepth, PlacedVertex(kDepthVertex, true), kDepthFragment},
    };
    for (const auto& p : programs) {
        p.program->id = LinkProgram(p.vertex, p.fragment, error);
        if (!p.program->id) return fail(error);
        p.program->Find();
    }
    gl.cube = MakeMesh(CubeGeometry, kBoxesPerInstance);
    gl.limb = MakeMesh(LimbGeometry, kLimbsPerInstance);
    gl.sphere = MakeMesh(SphereGeometry, kSpheresPerInstance);
    gl.ball = MakeMesh(QuadGeometry, kBallsPerInstance);
    gl.plane = MakeMesh(PlaneGeometry, 1);
    gl.quad = MakeMesh(QuadGeometry, 0);
    glGenBuffers(1, &gl.parts);
    glGenTextures(1, &gl.partsTexture);
    glGenBuffers(1, &gl.billboardInstances);
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    gl.maxTexels = static_cast<std::size_t>(std::max(texels, 0));
    const unsigned char white[4] = {255, 255, 255, 255};
    gl.white = MakeTexture(1, 1, white, true);
    if (!MakeShadowMap(error)) return fail(error);
    gl.started = true;
    return true;
}

void Renderer::Stop() {
    auto& gl = GL();
    for (LitPrograms& set : gl.lit) DeleteLitPrograms(set);
    for (ProgramIds* p : {&gl.flat, &gl.depth, &gl.limbDepth}) {
        if (p->id) glDeleteProgram(p->id);
        *p = {};
    }
    for (Mesh* m : {&gl.cube, &gl.limb, &gl.sphere, &gl.ball, &gl.plane, &gl.quad}) {
        if (m->vao) DeleteMesh(*m);
    }
    if (gl.parts) glDeleteBuffers(1, &gl.parts);
    if (gl.partsTexture) glDeleteTextures(1, &gl.partsTexture);
    if (gl.billboardInstances) glDeleteBuffers(1, &gl.billboardInstances);
    gl.parts = gl.partsTexture = gl.billboardInstances = 0;
    gl.partsCapacity = gl.billboardCapacity = 0;
    for (auto& [name, tex] : gl.textures) {
        if (tex != gl.white) glDeleteTextures(1, &tex);
    }
    gl.textures.clear();
    if (gl.white) glDeleteTextures(1, &gl.white);
    gl.white = 0;
    if (gl.shadowFbo) glDeleteFramebuffers(1, &gl.shadowFbo);
    if (gl.shadowDepth) glDeleteTextures(1, &gl.shadowDepth);
    gl.shadowFbo = gl.shadowDepth = 0;
    gl.meshDraws.clear();
    gl.billboardDraws.clear();
    gl.started = false;
}

bool Renderer::Started() { return GL().started; }

SceneFrame& Renderer::Frame() { return GL().frame; }

const RenderStats& Renderer::LastStats() { return GL().stats; }

void Renderer::Finish() {
    if (GL().started) glFinish();
}

void Renderer::Upload(const SceneFrame& frame) {
    auto& gl = GL();
    if (!gl.started) return;
    gl.meshDraws.clear();
    gl.billboardDraws.clear();
    gl.figures = frame.figures;
    gl.lights = frame.lights;
    UploadParts(frame);
    UploadBillboards(frame);
}

void Renderer::Draw(const CameraView& view) {
    auto& gl = GL();
    if (!gl.started) return;
    RenderStats stats;
    stats.figures = gl.figures;
    for (const MeshDraw& d : gl.meshDraws) stats.instances += static_cast<int>(d.count);
    for (const BillboardDraw& d : gl.billboardDraws) stats.instances += static_cast<int>(d.count);

    ResetState();
    glDepthFunc(GL_LESS);
    // Back faces of closed meshes are never seen; culling halves the triangles to fill.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const bool shadows = RenderSettings::shadows && RenderSettings::shadowDistance > 0;
    Mat4 lightViewProj = LightViewProjection(ShadowFocus(view), RenderSettings::lightDirection,
                                             std::max(RenderSettings::shadowDistance * 0.6f, 1.0f));
    if (shadows) DrawShadowPass(lightViewProj, stats);

    glViewport(0, 0, view.width, view.height);
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LitVariant variant;
    variant.shadows = shadows;
    variant.fogMode = !RenderSettings::fog ? 0 : 1 + static_cast<int>(RenderSettings::fogMode);
    variant.pointLights = !gl.lights.empty();
    const LitPrograms& lit = LitFor(variant);
    const bool flat = variant.Index() == 0;
    const ProgramIds* programs[] = {&lit.mesh, &lit.plainMesh, &lit.limbs, &lit.balls, &gl.flat};
    for (const ProgramIds* p : programs) {
        glUseProgram(p->id);
        SetLighting(*p, view, lightViewProj);
        SetEye(*p, view.position, view.forward, view.orthographic);
        BindParts(*p);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, gl.shadowDepth);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshDraw* d : OrderSceneDraws(view)) {
        DrawSceneRun(*d, lit, flat, stats);
    }
    glDisable(GL_CULL_FACE);
    DrawBillboards(view, lightViewProj, lit.billboard, stats);
    glBindVertexArray(0);
    gl.stats = stats;
}

void Renderer::RenderWorld() {
    auto& gl = GL();
    if (!gl.started) return;
    const int width = Screen::Width();
    const int height = Screen::Height();
    Camera* camera = Camera::Main();
    const CameraView view = camera ? MakeCameraView(*camera, width, height) : CameraView{};
    gl.frame.Build(camera ? &view : nullptr);
    Upload(gl.frame);
    if (camera) {
        Draw(view);
    } else {
        ResetState();
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.stats = {};
    }
    RunOverlays(width, height);
}

int Renderer::AddOverlayPass(std::function<void()> pass) {
    auto& gl = GL();
    int id = gl.nextOverlayId++;
    gl.overlays.push_back({id, std::move(pass)});
    return id;
}

void Renderer::RemoveOverlayPass(int id) {
    auto& gl = GL();
    for (auto& overlay : gl.overlays) {
        if (overlay.id == id) overlay.removed = true;
    }
    if (!gl.runningOverlays) gl.overlays.remove_if([](const auto& o) { return o.removed; });
}

}  // namespace platform
