// Procedural poses of stick figures: clip names pick a family of poses, the phase in the clip
// sets the joint angles, and forward kinematics turns the angles into boxes and spheres.
#include <cmath>

#include "platform/render/Render.h"

namespace platform {
namespace {

// Phases count whole cycles, so one unit of phase is a full turn in radians.
constexpr float kTwoPi = 2 * kPi;

// A text shorter than the prefix compares unequal, because substr stops at the end of the text.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Holds 0 before edge0 and 1 after edge1, and is level at both, so moves chained at a shared edge
// join without a jerk. The edges must differ, as their distance is the divisor. Smooth(0.4, 0.6,
// 0.5) gives t = 0.5 and returns 0.5.
float Smooth(float edge0, float edge1, float x) {
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A bump from 0 to 1 and back around `center`, `width` wide on each side.
float Pulse(float x, float center, float width) {
    // One `width` from the center the bump is down to about 0.37 and two widths away to 0.02. It
    // never quite reaches 0.
    float d = (x - center) / width;
    return std::exp(-d * d);
}

// Repeats each whole phase, so a looping clip joins its own start. An offset of 0.25 runs a
// quarter cycle ahead and 0.5 turns the sign round.
float Wave(float phase, float offset = 0) { return std::sin(kTwoPi * (phase + offset)); }

// Sword, shield, gun or bow held at rest: the arms carry the weapon.
void HoldWeapon(WeaponKind weapon, StickPose& p) {
    // Index 0 is the left arm and 1 the right, in degrees. Only the joints the weapon needs are
    // written, so a pose sets its free arms first and calls this afterwards.
    switch (weapon) {
        case WeaponKind::Sword:
            p.shoulder[1] = 25;
            p.elbow[1] = 45;
            break;
        case WeaponKind::Shield:
            p.shoulder[0] = 40;
            p.elbow[0] = 60;
            break;
        case WeaponKind::Gun:
            p.shoulder[0] = 40;
            p.elbow[0] = 55;
            p.shoulder[1] = 30;
            p.elbow[1] = 70;
            break;
        case WeaponKind::Bow:
            p.shoulder[0] = 20;
            p.elbow[0] = 15;
            break;
        case WeaponKind::None:
            break;
    }
}

// Everything that moves here comes from one sine, so phases 0 and 1 give the same pose and the
// loop has no seam.
StickPose IdlePose(WeaponKind weapon, float phase) {
    StickPose p;
    float breath = Wave(phase);
    p.lean = 3 + 1.5f * breath;
    p.hip[0] = 6;
    p.hip[1] = -4;
    p.knee[0] = p.knee[1] = 6;
    p.shoulder[0] = p.shoulder[1] = 8 + 3 * breath;
    p.elbow[0] = p.elbow[1] = 12;
    // Must follow the arm defaults above, which would otherwise overwrite the hold.
    HoldWeapon(weapon, p);
    // Stride and gait move quadrupeds, spiders and machines; a humanoid's legs use only hip and
    // knee. A stride of 2 gives a slight shift of the legs and stays below the 5 from which a
    // machine starts to bob.
    p.stride = 2;
    p.gait = phase;
    return p;
}

// Legs swing in opposition and each arm swings against the leg on its side. At phase 0.25 the left
// hip is at 38 and the right at -38, while the left shoulder is at -23 and the right at 47.
StickPose RunningPose(WeaponKind weapon, float phase) {
    StickPose p;
    float s = Wave(phase);
    p.lean = 14;
    p.hip[0] = 38 * s;
    p.hip[1] = -38 * s;
    // The knee folds most while its leg swings through under the body.
    p.knee[0] = 12 + 55 * Mathf::Clamp01(Wave(phase, 0.25f));
    // Half a cycle after the left knee: this one peaks at 12 + 55 = 67 degrees at phase 0.5, where
    // the right hip passes 0 on its way forward. The clamp keeps the knee at 12 while the leg
    // moves back.
    p.knee[1] = 12 + 55 * Mathf::Clamp01(Wave(phase, 0.75f));
    p.shoulder[0] = 12 - 35 * s;
    p.shoulder[1] = 12 + 35 * s;
    p.elbow[0] = p.elbow[1] = 70;
    // A gun fixes both arms and a shield only the left one. With a sword or bow both arms keep
    // swinging.
    if (weapon == WeaponKind::Gun) HoldWeapon(weapon, p);
    if (weapon == WeaponKind::Shield) {
        p.shoulder[0] = 45;
        p.elbow[0] = 60;
    }
    p.gait = phase;
    p.stride = 28;
    return p;
}

// A stance with the left foot forward, for blows and shots.
void Stance(StickPose& p) {
    // Sets the legs alone; the caller adds lean and arms.
    p.hip[0] = 22;
    p.knee[0] = 18;
    p.hip[1] = -16;
    p.knee[1] = 10;
}

StickPose AttackPose(WeaponKind weapon, float phase) {
    StickPose p;
    Stance(p);
    // Only the sword case keeps these values for the left arm, since the other cases set both
    // joints themselves.
    p.shoulder[0] = 20;
    p.elbow[0] = 30;
    switch (weapon) {
        case WeaponKind::Sword: {
            // Wind up over the head, strike down in front with the blade levelled, recover to
            // the guard the idle pose holds (so a looping attack has no seam).
            float raise = Smooth(0.0f, 0.4f, phase);
            // The three ramps meet at 0.4 and 0.6, so each part of the blow is complete before the
            // next begins.
            float strike = Smooth(0.4f, 0.6f, phase);
            float recover = Smooth(0.6f, 1.0f, phase);
            // The right shoulder goes 25, 160, 10, 25 at phases 0, 0.4, 0.6 and 1. The factors 135
            // - 150 + 15 add up to 0, and so do those of elbow, wrist and lean. Keep the sums at 0
            // when changing one, or the loop will jump.
            p.shoulder[1] = 25 + 135 * raise - 150 * strike + 15 * recover;
            p.elbow[1] = 45 - 25 * raise + 25 * recover;
            p.wrist = 90 - 50 * strike + 50 * recover;
            p.lean = -4 * raise + 22 * strike - 18 * recover;
            break;
        }
        case WeaponKind::Bow:
            p.shoulder[0] = 90;
            p.elbow[0] = 0;
            // The draw grows until 0.65, is held until 0.7 and is gone by 0.75. AddWeapon pulls
            // the string to the right hand by this same value, so string and elbow move together.
            p.bowDraw = Smooth(0.05f, 0.65f, phase) * (1 - Smooth(0.7f, 0.75f, phase));
            p.shoulder[1] = 88;
            p.elbow[1] = 20 + 130 * p.bowDraw;
            p.lean = 2;
            break;
        case WeaponKind::Gun:
            // The kick peaks early, at phase 0.12: the shoulders drop from 82 to 72 and from 78 to
            // 64, and the lean goes from 6 to 0.
            p.recoil = Pulse(phase, 0.12f, 0.06f);
            p.shoulder[0] = 82 - 10 * p.recoil;
            p.elbow[0] = 20;
            p.shoulder[1] = 78 - 14 * p.recoil;
            p.elbow[1] = 50;
            p.lean = 6 - 6 * p.recoil;
            break;
        case WeaponKind::Shield: {
            // At the peak the left arm is level and nearly straight: shoulder 90, elbow 10, lean
            // 20.
            float bash = Pulse(phase, 0.45f, 0.15f);
            p.shoulder[0] = 45 + 45 * bash;
            p.elbow[0] = 60 - 50 * bash;
            p.shoulder[1] = 15;
            p.elbow[1] = 30;
            p.lean = 6 + 14 * bash;
            break;
        }
        case WeaponKind::None: {
            // The right arm shoots out from a bent guard: at the peak the shoulder is at 90 and
            // the elbow has opened from 100 to 5.
            float punch = Pulse(phase, 0.45f, 0.15f);
            p.shoulder[1] = 50 + 40 * punch;
            p.elbow[1] = 100 - 95 * punch;
            p.shoulder[0] = 50;
            p.elbow[0] = 100;
            p.lean = 8 + 10 * punch;
            break;
        }
    }
    // Multi-legged bodies lunge with the same rhythm.
    p.stride = 10 * Pulse(phase, 0.45f, 0.15f);
    // The gait stands still where its wave is 1 for one group of legs and -1 for the other, so
    // only the pulse in stride moves them.
    p.gait = 0.25f;
    // BuildMachine slides its barrel by the recoil whatever the weapon is, so every attack needs
    // this kick. For a gun the pulse is the same and nothing changes.
    p.recoil = std::max(p.recoil, Pulse(phase, 0.12f, 0.06f));
    return p;
}

StickPose ReloadPose(WeaponKind weapon, float phase) {
    // Phase 0 freezes the breathing. With a bow, the left arm keeps the hold that comes from here.
    StickPose p = IdlePose(weapon, 0);
    if (weapon == WeaponKind::Bow) {
        // Reach over the shoulder for an arrow.
        float reach = Pulse(phase, 0.45f, 0.22f);
        // At phase 0.45 the upper arm points up at 160 degrees with the elbow folded to 130, which
        // brings the hand behind the head.
        p.shoulder[1] = 20 + 140 * reach;
        p.elbow[1] = 20 + 110 * reach;
    } else {
        p.shoulder[0] = p.shoulder[1] = 35;
        p.elbow[1] = 70;
        // The clamp leaves two strokes per clip, in phases 0 to 0.25 and 0.5 to 0.75. The elbow
        // folds from 70 to 110 in each and rests at 70 between them.
        p.elbow[0] = 70 + 40 * Mathf::Clamp01(Wave(phase * 2));
    }
    p.lean = 10;
    return p;
}

StickPose ThrowPose(WeaponKind weapon, float phase) {
    StickPose p;
    Stance(p);
    // Of this hold only the left elbow lasts, as the lines below set both shoulders and the right
    // elbow.
    HoldWeapon(weapon, p);
    float back = Smooth(0.0f, 0.45f, phase);
    float throwing = Smooth(0.45f, 0.65f, phase);
    // The throwing arm swings back and up behind the head, then over the top and forward.
    p.shoulder[1] = 10 + 190 * back - 140 * throwing;
    // The elbow folds from 20 to 80 during the backswing and is back at 20 at phase 0.65, when the
    // shoulder has come from 200 down to 60.
    p.elbow[1] = 20 + 60 * back - 60 * throwing;
    p.shoulder[0] = 30 + 40 * back - 30 * throwing;
    p.lean = -10 * back + 30 * throwing - 15 * Smooth(0.65f, 1.0f, phase);
    return p;
}

// The weapon plays no part, and from phase 0.75 on the pose no longer changes, so a finished clip
// can be held.
StickPose DeathPose(float phase) {
    StickPose p;
    float fall = Smooth(0.1f, 0.75f, phase);
    // The knees give way first and then ease to 30 percent as the body tips over: the final knee
    // angle is 50 * 0.3 = 15.
    float buckle = Smooth(0.0f, 0.3f, phase) * (1 - 0.7f * fall);
    // Only a share from 0 to 1 is stored here; Settle turns the finished parts by it, by an angle
    // that depends on the body.
    p.fall = fall;
    p.knee[0] = p.knee[1] = 50 * buckle;
    p.hip[0] = p.hip[1] = 20 * buckle;
    p.lean = 15 * buckle;
    // The arms fly up as the body goes over, and end flung out beyond the head.
    float fling = Smooth(0.05f, 0.5f, phase);
    p.shoulder[0] = 20 + 140 * fling;
    p.shoulder[1] = 30 + 145 * fling;
    p.elbow[0] = p.elbow[1] = 20 * (1 - fall);
    p.wrist = 90 - 90 * fall;  // the sword ends lying along the arm
    // Shortens the legs of a quadruped and lowers the knees of a spider; the humanoid build does
    // not read it.
    p.crouch = fall;
    return p;
}

StickPose CrouchPose(WeaponKind weapon, float phase) {
    StickPose p;
    // Down on the right knee, the left foot planted in front.
    p.hip[0] = 80;
    // The shin hangs at hip minus knee, 80 - 85 = -5 degrees, so it stands nearly upright under a
    // nearly level thigh. The right shin, at -5 - 95 = -100, lies back along the ground.
    p.knee[0] = 85;
    p.hip[1] = -5;
    p.knee[1] = 95;
    p.lean = 12 + 1.5f * Wave(phase);
    p.shoulder[0] = p.shoulder[1] = 20;
    p.elbow[0] = p.elbow[1] = 40;
    HoldWeapon(weapon, p);
    // Guns and bows are aimed while kneeling, so both arms replace the hold set just above. Sword
    // and shield keep it.
    if (weapon == WeaponKind::Gun || weapon == WeaponKind::Bow) {
        p.shoulder[0] = 80;
        p.elbow[0] = 15;
        p.shoulder[1] = 75;
        p.elbow[1] = 55;
    }
    p.crouch = 0.6f;
    return p;
}

// ---- Forward kinematics -------------------------------------------------------------------

// Direction at `degrees` from straight down towards forward, in the figure's side plane.
Vec3 Swing(float degrees, float outward = 0) {
    // 0 degrees is straight down, 90 forward, 180 up, and negative angles point back. `outward` is
    // a sideways share added before normalizing: 0.12 tilts a limb by about 7 degrees and shortens
    // nothing.
    float a = degrees * kDegToRad;
    return Vec3{outward, -std::cos(a), std::sin(a)}.Normalized();
}

// Appends parts to an array that belongs to the caller and must have room for kMaxFigureParts.
// Each part is a middle point and three axes that carry its full sizes, not half sizes.
class PartWriter {
public:
    explicit PartWriter(FigurePart* out) : _out(out) {}

    // A box from `a` to `b`, `width` across the figure and `depth` the other way.
    void Limb(Vec3 a, Vec3 b, float width, float depth, PartPaint paint = PartPaint::Body) {
        Vec3 axis = b - a;
        Vec3 dir = axis.Normalized();
        // Two equal ends give no direction, and the cross products below would then be zero too.
        if (dir.SqrLength() == 0) dir = Vec3::Up();
        // A limb that runs along Right, such as the short bar across the sword fist, has no usable
        // cross product with it, so Forward takes over as the reference.
        Vec3 side = Vec3::Cross(dir, Vec3::Right()).SqrLength() > 1e-4f
                        ? Vec3::Right()
                        : Vec3::Forward();
        // Two cross products give axes at right angles to the limb and to each other. For a limb
        // in the side plane x comes out as Right, which is why `width` is measured across the
        // figure.
        Vec3 y = Vec3::Cross(dir, side).Normalized();
        Vec3 x = Vec3::Cross(y, dir).Normalized();
        // Keeps a limb of no length as a tiny part with a usable axis, so the number of parts
        // stays the same.
        if (axis.SqrLength() == 0) axis = dir * 1e-4f;
        Add(PartMesh::Limb, paint, (a + b) * 0.5f, x * width, y * depth, axis);
    }

    void Ball(Vec3 center, Vec3 size, PartPaint paint = PartPaint::Body) {
        // Sizes are full diameters along the figure's own axes.
        Add(PartMesh::Sphere, paint, center, Vec3::Right() * size.x, Vec3::Up() * size.y,
            Vec3::Forward() * size.z);
    }

    void Block(Vec3 center, Vec3 x, Vec3 y, Vec3 z, PartPaint paint) {
        Add(PartMesh::Box, paint, center, x, y, z);
    }

    int Count() const { return _count; }
    FigurePart* Parts() const { return _out; }

private:
    void Add(PartMesh mesh, PartPaint paint, Vec3 o, Vec3 x, Vec3 y, Vec3 z) {
        // Parts beyond the limit are dropped without notice, which keeps writes inside the
        // caller's array and Count at what was really stored.
        if (_count >= kMaxFigureParts) return;
        _out[_count++] = {mesh, paint, o, x, y, z};
    }

    FigurePart* _out;
    int _count = 0;
};

// Joint positions of one arm. The unit direction of the forearm is kept because blade and gun
// barrel are aimed by it.
struct Arm {
    Vec3 shoulder, elbow, hand, foreDir;
};

// The angles add up along the arm: raise 25, bend 45 and lean 3 put the upper arm at 28 degrees
// and the forearm at 73. `length` is the whole arm, half for each piece. A negative `outward`
// leads to the left, and the forearm takes half of it.
Arm BuildArm(Vec3 shoulder, float raise, float bend, float lean, float outward, float length) {
    Arm arm;
    arm.shoulder = shoulder;
    arm.elbow = shoulder + Swing(raise + lean, outward) * (length * 0.5f);
    arm.foreDir = Swing(raise + bend + lean, outward * 0.5f);
    arm.hand = arm.elbow + arm.foreDir * (length * 0.5f);
    return arm;
}

// Needs both arms finished, since weapons hang on the hands. The number of parts depends on the
// weapon alone, never on the pose.
void AddWeapon(const LookDefinition& look, const StickPose& pose, const Arm& left,
               const Arm& right, PartWriter& w) {
    const float h = look.size;
    switch (look.weapon) {
        case WeaponKind::Sword: {
            // The blade stands off the fist at a right angle to the forearm.
            // The blade turns from the forearm in the side plane by the wrist angle.
            Vec3 across = Vec3::Cross(right.foreDir, Vec3::Right()).Normalized();
            // With a level forearm `across` points up, so a wrist of 90 holds the blade upright,
            // 40 tips it forward and 0 lays it along the arm.
            float wrist = pose.wrist * kDegToRad;
            Vec3 bladeDir =
                (right.foreDir * std::cos(wrist) + across * std::sin(wrist)).Normalized();
            // A forearm pointing straight sideways has no `across`, and the sum above can then
            // vanish.
            if (bladeDir.SqrLength() < 1e-6f) bladeDir = Vec3::Forward();
            Vec3 tip = right.hand + bladeDir * (0.5f * h);
            w.Limb(right.hand + bladeDir * (0.04f * h), tip, 0.012f * h, 0.045f * h,
                   PartPaint::Weapon);
            w.Limb(right.hand + Vec3::Right() * (-0.06f * h),
                   right.hand + Vec3::Right() * (0.06f * h), 0.025f * h, 0.025f * h,
                   PartPaint::Weapon);
            break;
        }
        case WeaponKind::Bow: {
            // An arc in the side plane bulging forward from the left hand.
            const float r = 0.42f * h;
            // The circle's center lies one radius behind the hand, so the arc bulges out to the
            // hand itself.
            Vec3 center = left.hand - Vec3::Forward() * r;
            Vec3 pts[4];
            // Angles up from forward: pts[0] is the lower tip of the bow and pts[3] the upper.
            const float angles[4] = {-48, -16, 16, 48};
            for (int i = 0; i < 4; ++i) {
                float a = angles[i] * kDegToRad;
                pts[i] = center + Vec3::Forward() * (r * std::cos(a)) +
                         Vec3::Up() * (r * std::sin(a));
            }
            const float t = 0.025f * h;
            for (int i = 0; i < 3; ++i) w.Limb(pts[i], pts[i + 1], t, t, PartPaint::Weapon);
            // The string bends at its middle, pulled back to the drawing hand; always two
            // pieces, so a figure keeps its number of parts from pose to pose.
            const float s = 0.008f * h;
            Vec3 rest = (pts[0] + pts[3]) * 0.5f;
            // A draw of 0 leaves the string straight between the tips and 1 puts its middle in the
            // right hand.
            Vec3 nock = rest + (right.hand - rest) * Mathf::Clamp01(pose.bowDraw);
            w.Limb(pts[3], nock, s, s, PartPaint::String);
            w.Limb(nock, pts[0], s, s, PartPaint::String);
            break;
        }
        case WeaponKind::Gun: {
            Vec3 aim = right.foreDir;
            // The sideways part goes, so the barrel points straight ahead although the arm is
            // turned outward.
            aim = Vec3{0, aim.y, aim.z}.Normalized();
            if (aim.SqrLength() == 0) aim = Vec3::Forward();
            // The butt lies 0.12 of the size behind the hand, and 0.24 at full recoil. The length
            // is constant, so the whole gun slides back.
            Vec3 start = right.hand - aim * (0.12f * h * (1 + pose.recoil));
            w.Limb(start, start + aim * (0.55f * h), 0.035f * h, 0.06f * h, PartPaint::Weapon);
            break;
        }
        case WeaponKind::Shield: {
            float leanRad = pose.lean * kDegToRad;
            // `up` is the same direction as the spine and `fwd` is at right angles to it, so the
            // plate tilts with the torso.
            Vec3 up{0, std::cos(leanRad), std::sin(leanRad)};
            Vec3 fwd{0, -std::sin(leanRad), std::cos(leanRad)};
            Vec3 center = left.hand + fwd * (0.04f * h);
            w.Block(center, Vec3::Right() * (0.34f * h), up * (0.44f * h), fwd * (0.035f * h),
                    PartPaint::Weapon);
            break;
        }
        case WeaponKind::None:
            break;
    }
}

// Builds from the pelvis outwards: legs, torso, head, arms, then the weapon that needs the hands.
// The ten body parts come in the same order in every pose.
void BuildHumanoid(const LookDefinition& look, const StickPose& pose, PartWriter& w) {
    const float h = look.size;
    const LookProportions& pr = look.proportions;
    const float t = pr.thickness * h;
    const float legHalf = pr.legLength * h * 0.5f;
    const float hipSpread = 0.05f * h;
    // Hips at height 0; the planting step lifts the figure onto the ground afterwards.
    Vec3 pelvis{0, 0, 0};
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? -hipSpread : hipSpread;
        Vec3 hip = pelvis + Vec3{x, 0, 0};
        Vec3 knee = hip + Swing(pose.hip[side]) * legHalf;
        // The knee angle is subtracted, so a positive one folds the shin backwards.
        Vec3 foot = knee + Swing(pose.hip[side] - pose.knee[side]) * legHalf;
        w.Limb(hip, knee, t, t);
        w.Limb(knee, foot, t, t);
    }
    float lean = pose.lean * kDegToRad;
    // A positive lean tips the spine forward; neck, head and shoulders are all placed along it.
    Vec3 spine{0, std::cos(lean), std::sin(lean)};
    Vec3 neck = pelvis + spine * (pr.torsoLength * h);
    w.Limb(pelvis, neck, t * 1.4f, t * 1.4f);
    float head = pr.headSize * h;
    w.Ball(neck + spine * (head * 0.5f + t * 0.4f), {head * 0.85f, head, head * 0.9f});

    Vec3 shoulder = neck - spine * (0.03f * h);
    const float armLength = pr.armLength * h;
    // The arms mirror each other through the signs of the shoulder offset and of `outward`.
    Arm left = BuildArm(shoulder + Vec3{-0.04f * h, 0, 0}, pose.shoulder[0], pose.elbow[0],
                        pose.lean, -0.12f, armLength);
    Arm right = BuildArm(shoulder + Vec3{0.04f * h, 0, 0}, pose.shoulder[1], pose.elbow[1],
                         pose.lean, 0.12f, armLength);
    for (const Arm* arm : {&left, &right}) {
        w.Limb(arm->shoulder, arm->elbow, t * 0.9f, t * 0.9f);
        w.Limb(arm->elbow, arm->hand, t * 0.9f, t * 0.9f);
    }
    AddWeapon(look, pose, left, right, w);
}

// The middle of the trunk is the origin, and legs, neck and tail start from its two ends.
void BuildQuadruped(const LookDefinition& look, const StickPose& pose, PartWriter& w) {
    const float h = look.size;
    const LookProportions& pr = look.proportions;
    const float t = pr.thickness * h;
    const float half = pr.bodyLength * h * 0.5f;
    // A full crouch shortens both leg pieces by 35 percent, on top of the deeper bend below.
    const float legHalf = pr.legLength * h * 0.5f * (1 - 0.35f * pose.crouch);
    // Only 30 percent of the lean reaches the back: a lean of 20 pitches it by 6 degrees.
    float pitch = pose.lean * 0.3f * kDegToRad;
    Vec3 along{0, std::sin(pitch), std::cos(pitch)};
    Vec3 front = along * half;
    Vec3 rear = along * -half;
    w.Ball({0, 0, 0}, {0.26f * h, 0.26f * h, pr.bodyLength * h * 1.15f});
    // Legs: front left, front right, hind left, hind right; trotting pairs move together.
    const float offsets[4] = {0, 0.5f, 0.5f, 0};
    const Vec3 roots[4] = {front, front, rear, rear};
    for (int i = 0; i < 4; ++i) {
        float swing = pose.stride * Wave(pose.gait, offsets[i]);
        // The bend starts at 20 and peaks a quarter cycle before the swing does, while the leg
        // travels forward. Running with stride 28 adds up to 22.4 and a full crouch 60.
        float bend = 20 + pose.stride * 0.8f * Mathf::Clamp01(Wave(pose.gait, offsets[i] + 0.25f)) +
                     60 * pose.crouch;
        bool frontLeg = i < 2;
        Vec3 root = roots[i] + Vec3{(i % 2 == 0 ? -1.0f : 1.0f) * 0.09f * h, 0, 0};
        // Front and hind legs fold in opposite ways. With no swing and a bend of 20, a front leg
        // runs at -6 then 12 degrees and a hind leg at 10 then -10.
        Vec3 knee = root + Swing(swing + (frontLeg ? -bend * 0.3f : bend * 0.5f)) * legHalf;
        Vec3 hoof = knee + Swing(swing + (frontLeg ? bend * 0.6f : -bend * 0.5f)) * legHalf;
        w.Limb(root, knee, t, t);
        w.Limb(knee, hoof, t * 0.8f, t * 0.8f);
    }
    // The head dips in an attack (the lean pulses) and the neck rises in front.
    float neckAngle = (55 - pose.lean * 1.5f) * kDegToRad;
    // The neck angle is measured up from forward: 55 degrees at no lean, 25 at a lean of 20.
    Vec3 neckDir{0, std::sin(neckAngle), std::cos(neckAngle)};
    Vec3 headPos = front + neckDir * (pr.torsoLength * h);
    w.Limb(front, headPos, t * 1.6f, t * 1.6f);
    float head = pr.headSize * h;
    w.Ball(headPos + Vec3::Forward() * (head * 0.3f), {head * 0.6f, head * 0.6f, head * 1.1f});
    Vec3 tail = rear + Vec3{0, -0.05f * h, -0.25f * h} +
                Vec3::Right() * (0.03f * h * Wave(pose.gait));
    w.Limb(rear, tail, t * 0.6f, t * 0.6f);
}

void BuildSpider(const LookDefinition& look, const StickPose& pose, PartWriter& w) {
    const float h = look.size;
    const LookProportions& pr = look.proportions;
    const float t = pr.thickness * h;
    const float body = pr.bodyLength * h;
    // Together with the curl of the feet below, a full fall leaves them at 0.5 * 0.4 = 0.2 of
    // their usual distance.
    const float span = pr.armLength * h * (1 - 0.5f * pose.fall);
    w.Ball({0, 0, 0}, {body * 0.7f, body * 0.45f, body * 0.7f});
    w.Ball({0, body * 0.15f, -body * 0.75f}, {body * 0.9f, body * 0.7f, body});
    float head = pr.headSize * h;
    w.Ball({0, 0, body * 0.45f}, {head, head * 0.8f, head});
    const float kneeHeight = pr.legLength * h * (1 - 0.5f * pose.crouch);
    for (int i = 0; i < 8; ++i) {
        int pair = i / 2;
        float sideSign = i % 2 == 0 ? -1.0f : 1.0f;
        // Alternating groups of four legs step together.
        float group = (pair + i) % 2 == 0 ? 0.0f : 0.5f;
        // Measured from forward, the pairs stand at 35, 70, 105 and 140 degrees, and the stride
        // swings them around that. Group 0 holds legs 0, 3, 4 and 7, so neighbours on a side and
        // partners in a pair step in turn.
        float yaw = (35 + 35 * pair + pose.stride * Wave(pose.gait, group)) * kDegToRad;
        // A share of the knee height, applied to the knee alone: stride 28 raises it by up to 11
        // percent while the foot keeps its height.
        float lift = pose.stride * 0.004f * Mathf::Clamp01(Wave(pose.gait, group + 0.25f));
        if (pair == 0) lift += pose.stride * 0.02f;  // the front pair rears in attacks
        Vec3 out{sideSign * std::sin(yaw), 0, std::cos(yaw)};
        Vec3 root = out * (body * 0.3f);
        Vec3 knee = out * (span * 0.45f) + Vec3::Up() * (kneeHeight * (1 + lift));
        // Dying legs curl in under the body.
        Vec3 foot = out * (span * (1 - 0.6f * pose.fall)) + Vec3::Up() * (-kneeHeight * 0.35f);
        w.Limb(root, knee, t, t);
        w.Limb(knee, foot, t * 0.8f, t * 0.8f);
    }
}

void BuildMachine(const LookDefinition& look, const StickPose& pose, PartWriter& w) {
    const float h = look.size;
    const LookProportions& pr = look.proportions;
    const float length = pr.bodyLength * h;
    const float width = 0.7f * h;
    const float hull = pr.torsoLength * h;
    const float wheel = pr.legLength * h;
    // Four small bobs per gait cycle, and only above stride 5, so an idle machine stands still. An
    // attack may pass 5, but its fixed gait of 0.25 makes the wave zero.
    float bob = 0.01f * h * Wave(pose.gait * 4) * (pose.stride > 5 ? 1.0f : 0.0f);
    // Hull, turret and barrel share the bob through this center, while the wheels stay down with
    // their lowest point at 0.
    Vec3 hullCenter{0, wheel * 0.6f + hull * 0.5f + bob, 0};
    w.Block(hullCenter, Vec3::Right() * width, Vec3::Up() * hull, Vec3::Forward() * length,
            PartPaint::Body);
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -0.5f : 0.5f) * width;
        float z = (i < 2 ? 0.32f : -0.32f) * length;
        w.Ball({x, wheel * 0.5f, z}, {0.15f * h, wheel, wheel}, PartPaint::Weapon);
    }
    float turret = pr.headSize * h;
    Vec3 turretCenter = hullCenter + Vec3::Up() * (hull * 0.5f + turret * 0.35f);
    w.Block(turretCenter, Vec3::Right() * (turret * 1.3f), Vec3::Up() * (turret * 0.7f),
            Vec3::Forward() * (turret * 1.4f), PartPaint::Body);
    float barrel = pr.armLength * h;
    float elevation = (4 + pose.lean * 0.3f) * kDegToRad;
    Vec3 aim{0, std::sin(elevation), std::cos(elevation)};
    // Full recoil pulls the barrel back by a fifth of its length.
    Vec3 start = turretCenter + aim * (turret * 0.4f - 0.2f * barrel * pose.recoil);
    float thick = pr.thickness * h;
    w.Limb(start, start + aim * barrel, thick, thick, PartPaint::Weapon);
}

// The mean of width and depth stands in for the diameter.
float LimbThickness(const FigurePart& p) { return 0.5f * (p.axisX.Length() + p.axisY.Length()); }

// Turns every part about the feet (death falls) and lifts the figure so that its lowest point
// rests on the ground. A held weapon does not count (it may dip into the ground: better than a
// figure floating on its sword); a machine's wheels do.
void Settle(const StickPose& pose, BodyKind body, FigurePart* parts, int count) {
    const bool holds = body == BodyKind::Humanoid || body == BodyKind::Giant;
    // The turn comes before the search for the lowest point, because it changes which part is
    // lowest. Spiders are not turned; their legs curl in instead.
    if (pose.fall > 0) {
        Quat turn = Quat::Identity();
        if (body == BodyKind::Humanoid || body == BodyKind::Giant) {
            // The pivot is the origin the parts were built around, for a humanoid the pelvis; the
            // lift below then sets the turned body on the ground.
            turn = Quat::AngleAxis(-88 * pose.fall, Vec3::Right());  // onto the back
        } else if (body == BodyKind::Quadruped) {
            turn = Quat::AngleAxis(85 * pose.fall, Vec3::Forward());  // onto the side
        } else if (body == BodyKind::Machine) {
            turn = Quat::AngleAxis(-18 * pose.fall, Vec3::Right());
        }
        for (int i = 0; i < count; ++i) {
            FigurePart& p = parts[i];
            // The axes must turn with the middle point, or the parts would move round without
            // tilting.
            p.origin = turn * p.origin;
            p.axisX = turn * p.axisX;
            p.axisY = turn * p.axisY;
            p.axisZ = turn * p.axisZ;
        }
    }
    // Starts far above the figure so that the first counted part replaces it.
    float lowest = 1e30f;
    for (int i = 0; i < count; ++i) {
        const FigurePart& p = parts[i];
        if (holds && p.paint != PartPaint::Body) continue;
        float reach = 0;
        switch (p.mesh) {
            case PartMesh::Box:
                // The half height of a tilted box: each full axis adds half of its vertical share.
                reach = 0.5f * (std::fabs(p.axisX.y) + std::fabs(p.axisY.y) + std::fabs(p.axisZ.y));
                break;
            case PartMesh::Limb:  // round, with ends that reach half its thickness further
                // An upright limb 0.4 long and 0.06 thick reaches 0.23 below its middle, a level
                // one only 0.03.
                reach = 0.5f * (std::fabs(p.axisZ.y) + LimbThickness(p));
                break;
            case PartMesh::Sphere:
                // The exact half height of an ellipsoid, also when it is turned.
                reach = 0.5f * std::sqrt(p.axisX.y * p.axisX.y + p.axisY.y * p.axisY.y +
                                         p.axisZ.y * p.axisZ.y);
                break;
        }
        lowest = std::min(lowest, p.origin.y - reach);
    }
    // Everything moves by the same amount, weapon included. A kneeling figure sinks through this
    // step, as its legs reach less far below the hips.
    for (int i = 0; i < count; ++i) parts[i].origin.y -= lowest;
}

}  // namespace

// Matches the start of the name, with case: "CrouchWalk" is a crouch, and an empty or unknown name
// is idle. No prefix begins another, so the order of the tests does not matter.
PoseFamily PoseFamilyOf(std::string_view clip) {
    if (StartsWith(clip, "Crouch")) return PoseFamily::Crouch;
    if (StartsWith(clip, "Run") || StartsWith(clip, "Walk")) return PoseFamily::Running;
    if (StartsWith(clip, "Attack")) return PoseFamily::Attacking;
    if (StartsWith(clip, "Reload")) return PoseFamily::Reload;
    if (StartsWith(clip, "ThrowGrenade")) return PoseFamily::ThrowGrenade;
    if (StartsWith(clip, "Death") || StartsWith(clip, "Die")) return PoseFamily::Death;
    return PoseFamily::Idle;
}

// The three exceptions play once and then stay in their last pose. A family added later loops
// unless it is listed here.
bool FamilyLoops(PoseFamily family) {
    return family != PoseFamily::Death && family != PoseFamily::Reload &&
           family != PoseFamily::ThrowGrenade;
}

float PosePhase(float normalizedTime, bool loops) {
    // Infinity or NaN would otherwise spread through the sines into every part.
    if (!std::isfinite(normalizedTime)) return 0;
    if (!loops) return Mathf::Clamp01(normalizedTime);
    // Rounding down also wraps negative times forward: -0.25 becomes 0.75, and 2.25 becomes 0.25.
    float phase = normalizedTime - std::floor(normalizedTime);
    // A tiny negative time can round to exactly 1, which belongs to the start of the next cycle.
    return phase >= 1 ? 0 : phase;
}

StickPose ComputePose(PoseFamily family, WeaponKind weapon, float phase) {
    // Callers may pass a phase that did not come from PosePhase; the ramps and waves are laid out
    // for 0 to 1.
    phase = Mathf::Clamp01(phase);
    switch (family) {
        case PoseFamily::Idle: return IdlePose(weapon, phase);
        case PoseFamily::Running: return RunningPose(weapon, phase);
        case PoseFamily::Attacking: return AttackPose(weapon, phase);
        case PoseFamily::Reload: return ReloadPose(weapon, phase);
        case PoseFamily::ThrowGrenade: return ThrowPose(weapon, phase);
        case PoseFamily::Death: return DeathPose(phase);
        case PoseFamily::Crouch: return CrouchPose(weapon, phase);
    }
    // Reached only by a value outside the listed families.
    return IdlePose(weapon, phase);
}

// `out` needs room for kMaxFigureParts, and the return value tells how many were filled. The
// builders place parts around their own origin, so Settle has to run last, once all are written,
// to bring the figure to ground height 0.
int BuildFigureParts(const LookDefinition& look, const StickPose& pose, FigurePart* out) {
    PartWriter writer(out);
    switch (look.body) {
        case BodyKind::Humanoid:
        case BodyKind::Giant: BuildHumanoid(look, pose, writer); break;
        case BodyKind::Quadruped: BuildQuadruped(look, pose, writer); break;
        case BodyKind::Spider: BuildSpider(look, pose, writer); break;
        case BodyKind::Machine: BuildMachine(look, pose, writer); break;
    }
    Settle(pose, look.body, out, writer.Count());
    return writer.Count();
}

}  // namespace platform
