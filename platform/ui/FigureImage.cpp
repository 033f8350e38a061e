/*
 * Draws a stick figure as flat coloured polygons for use in the UI. The look name loads a
 * LookDefinition, whose idle pose is split into 3D parts; each part is turned by the yaw,
 * flattened and outlined according to its mesh. The outlines are then fitted into the rectangle
 * together and returned from far to near, so a caller must draw them in that order. Outlines stay
 * in world units until Fit, which needs all of them to find the common scale.
 */
#include "platform/ui/FigureImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/data/TemplateFields.h"
#include "platform/render/Render.h"

namespace platform {

namespace {

constexpr int kCirclePoints = 12;
const Color kStringColor{0.88f, 0.82f, 0.71f, 1};

// The picture's camera: the figure turned by `yaw` about its up axis, seen straight on from
// in front, x to the right and y up; depth grows towards the viewer.
struct View {
    float cosYaw = 1, sinYaw = 0;

    // A yaw of 90 degrees (cosine 0, sine 1) takes (0, 0, 1), which faced the viewer, to (1, 0,
    // 0), at the right of the picture.
    Vec3 Turn(Vec3 p) const {
        return {p.x * cosYaw + p.z * sinYaw, p.y, -p.x * sinYaw + p.z * cosYaw};
    }
    Vec2 Flat(Vec3 p) const {
        const Vec3 t = Turn(p);
        return {t.x, t.y};
    }
    float Depth(Vec3 p) const { return Turn(p).z; }
};

// An outline with the depth of its part, kept apart because flattening loses it and the drawing
// order needs it.
struct DepthShape {
    float depth = 0;
    FigureShape shape;
};

// Twice the signed area of the triangle o, a, b: positive for a left turn with y up, zero when the
// points lie on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of a few points (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    // The chain needs the points from left to right, with ties broken by y.
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    // The two chains together can briefly hold more points than came in, so there is room for
    // twice as many.
    std::vector<Vec2> h(2 * p.size());
    std::size_t k = 0;
    // The lower chain: a point that makes no left turn is dropped, which also removes duplicates
    // and points along an edge.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from right to left. The bound t keeps it from removing points of
    // the finished lower chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The last point repeats the first and is cut off. Points all on one line leave just two,
    // which Shapes then discards.
    h.resize(k - 1);
    return h;
}

// Points 30 degrees apart, counter-clockwise from the right; the first is not repeated at the end.
std::vector<Vec2> Circle(Vec2 center, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < kCirclePoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kCirclePoints;
        points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    return points;
}

std::vector<Vec2> BoxOutline(const FigurePart& part, const View& view) {
    std::vector<Vec2> corners;
    // The axes span the box's full edges, so half of each to either side of the origin reaches the
    // eight corners. Their hull is the silhouette from any yaw.
    for (float sx : {-0.5f, 0.5f}) {
        for (float sy : {-0.5f, 0.5f}) {
            for (float sz : {-0.5f, 0.5f}) {
                corners.push_back(view.Flat(part.origin + part.axisX * sx + part.axisY * sy +
                                            part.axisZ * sz));
            }
        }
    }
    return Hull(std::move(corners));
}

// A stick seen from the side: a long hexagon, reaching half its thickness past both ends.
std::vector<Vec2> LimbOutline(const FigurePart& part, const View& view) {
    // The stick runs along axisZ with its origin in the middle, so a and b are its two ends on
    // screen.
    const Vec2 a = view.Flat(part.origin - part.axisZ * 0.5f);
    const Vec2 b = view.Flat(part.origin + part.axisZ * 0.5f);
    const Vec2 ax = view.Flat(part.axisX) - view.Flat(Vec3::Zero());
    const Vec2 ay = view.Flat(part.axisY) - view.Flat(Vec3::Zero());
    Vec2 d{b.x - a.x, b.y - a.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The larger of the two cross-section axes as they appear on screen. It sets the size of the
    // dot and how far the tips reach.
    const float thickness = std::max(std::sqrt(ax.x * ax.x + ax.y * ax.y),
                                     std::sqrt(ay.x * ay.x + ay.y * ay.y));
    // Pointing at the viewer, a stick is a dot.
    if (length < thickness * 0.25f) return Circle({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, thickness * 0.5f);
    d = {d.x / length, d.y / length};
    // The direction d turned a quarter to the left, so that n points across the stick.
    const Vec2 n{-d.y, d.x};
    // Across the stick on screen, as wide as its cross-section shows from here.
    const float half = 0.5f * (std::fabs(ax.x * n.x + ax.y * n.y) + std::fabs(ay.x * n.x + ay.y * n.y));
    const float reach = 0.5f * thickness;
    // From the tip beyond a, along one side to the tip beyond b, and back along the other. A level
    // stick with ends at -2 and 2 and a thickness of 1 has its tips at -2.5 and 2.5.
    return {{a.x - d.x * reach, a.y - d.y * reach}, {a.x + n.x * half, a.y + n.y * half},
            {b.x + n.x * half, b.y + n.y * half},   {b.x + d.x * reach, b.y + d.y * reach},
            {b.x - n.x * half, b.y - n.y * half},   {a.x - n.x * half, a.y - n.y * half}};
}

// Heads are balls, but trunks of long bodies are stretched ones: the outline of the
// ellipsoid is taken round its three main circles.
std::vector<Vec2> SphereOutline(const FigurePart& part, const View& view) {
    // Half axes, as the part's axes span the full diameters.
    const Vec3 axes[3] = {part.axisX * 0.5f, part.axisY * 0.5f, part.axisZ * 0.5f};
    std::vector<Vec2> points;
    for (int a = 0; a < 3; ++a) {
        // The pairs are X with Y, Y with Z and Z with X, one for each main circle.
        const Vec3 u = axes[a], v = axes[(a + 1) % 3];
        for (int i = 0; i < kCirclePoints; ++i) {
            const float t = 6.2831853f * static_cast<float>(i) / kCirclePoints;
            points.push_back(view.Flat(part.origin + u * std::cos(t) + v * std::sin(t)));
        }
    }
    return Hull(std::move(points));
}

Color PaintOf(const FigurePart& part, const LookDefinition& look, Color tint) {
    // The tint colours only the body; weapon and string keep their own colours and take just its
    // alpha, so the whole figure fades together.
    switch (part.paint) {
        case PartPaint::Body:
            return {look.color.r * tint.r, look.color.g * tint.g, look.color.b * tint.b, tint.a};
        case PartPaint::Weapon:
            return {look.weaponColor.r, look.weaponColor.g, look.weaponColor.b, tint.a};
        case PartPaint::String:
            break;
    }
    return {kStringColor.r, kStringColor.g, kStringColor.b, tint.a};
}

// Scales and moves the figure's outlines (world units) into the rectangle.
void Fit(std::vector<DepthShape>& shapes, const Rect& rect) {
    // Starts inside out, so the first point sets both bounds.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const DepthShape& s : shapes) {
        for (Vec2 p : s.shape.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    // The lower limit avoids a division by zero for a figure with no extent in one direction.
    const float width = std::max(hi.x - lo.x, 1e-4f), height = std::max(hi.y - lo.y, 1e-4f);
    const float room = 1 - 2 * FigureImage::kMargin;
    // One scale for both directions keeps the proportions, and the tighter side decides: a figure
    // 1 wide and 2 high in a 100 by 100 rectangle is scaled by 50 times the room, not 100.
    const float scale = std::min(rect.width * room / width, rect.height * room / height);
    const Vec2 from{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const Vec2 to = rect.Center();
    for (DepthShape& s : shapes) {
        for (Vec2& p : s.shape.points) p = {to.x + (p.x - from.x) * scale, to.y + (p.y - from.y) * scale};
    }
}

}  // namespace

std::string FigureImage::LookOf(const TemplatePtr& unit) {
    if (!unit) return {};
    // A unit without a StickFigure look gives an empty name, for which the member Shapes draws
    // nothing.
    return FindTemplateText(*unit, "StickFigure", "look").value_or(std::string{});
}

std::vector<FigureShape> FigureImage::Shapes(const LookDefinition& definition, const Rect& rect,
                                             Color color, float yaw) {
    std::array<FigurePart, kMaxFigureParts> parts;
    const StickPose pose = ComputePose(PoseFamily::Idle, definition.weapon, 0);
    const int count = BuildFigureParts(definition, pose, parts.data());
    const float radians = yaw * 3.14159265f / 180;
    const View view{std::cos(radians), std::sin(radians)};
    std::vector<DepthShape> shapes;
    for (int i = 0; i < count; ++i) {
        const FigurePart& part = parts[static_cast<std::size_t>(i)];
        DepthShape s;
        // One depth for the whole part, taken at its origin. Parts with equal depth keep the order
        // BuildFigureParts gave them, because the sort is stable.
        s.depth = view.Depth(part.origin);
        s.shape.color = PaintOf(part, definition, color);
        switch (part.mesh) {
            case PartMesh::Box: s.shape.points = BoxOutline(part, view); break;
            case PartMesh::Limb: s.shape.points = LimbOutline(part, view); break;
            case PartMesh::Sphere: s.shape.points = SphereOutline(part, view); break;
        }
        // Fewer than three points enclose no area.
        if (s.shape.points.size() >= 3) shapes.push_back(std::move(s));
    }
    // Checked before Fit, where a rectangle of zero width would shrink the figure to a point and a
    // negative one would turn it over.
    if (shapes.empty() || rect.width <= 0 || rect.height <= 0) return {};
    Fit(shapes, rect);
    // Far pieces first, so the near arm and the weapon in it are drawn over the body.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const DepthShape& a, const DepthShape& b) { return a.depth < b.depth; });
    std::vector<FigureShape> result;
    result.reserve(shapes.size());
    for (DepthShape& s : shapes) result.push_back(std::move(s.shape));
    return result;
}

std::vector<FigureShape> FigureImage::Shapes(const Rect& rect) const {
    if (look.empty()) return {};
    try {
        const LookDefinition& definition = *LoadLook(look);
        // Only upright bodies follow the yaw set on the image; the others are shown at the fixed
        // kLongBodyYaw.
        const bool upright =
            definition.body == BodyKind::Humanoid || definition.body == BodyKind::Giant;
        return Shapes(definition, rect, color, upright ? yaw : kLongBodyYaw);
    } catch (const std::exception& e) {
        // Logs a failing look once, not at each call; a different failing look is logged anew.
        if (_warnedLook != look) {
            _warnedLook = look;
            Log::Error("FigureImage on '" + name() + "': " + e.what());
        }
        return {};
    }
}

}  // namespace platform
