#pragma once
// A picture of a stick figure, drawn from its look in the widget's rectangle: the unit buttons
// show each unit kind as it looks in the field, so a new kind gets its picture from its data
// alone. It is an Image, so whatever tints or fades an image (greying, locking) does the same
// to the figure; the colour multiplies the body, as a figure's tint does in the field, and its
// alpha fades the whole picture. Without a look it draws as a plain Image.
//
// Scene data: "FigureImage": { "look": "Knight", "yaw": 35, "color", "raycastTarget" }
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Resources.h"
#include "platform/ui/UI.h"

namespace platform {

struct LookDefinition;

// One flat piece of the picture: a convex outline in canvas units, counter-clockwise or not.
struct FigureShape {
    std::vector<Vec2> points;
    Color color;
};

class FigureImage : public Image {
public:
    static constexpr float kMargin = 0.04f;  // of the rectangle, kept free on every side

    std::string look;  // assets/looks/<look>.json; empty draws the Image
    // Degrees an upright figure is turned from facing the viewer: turned a little, both arms
    // and the weapon stand apart from the body.
    float yaw = 35;
    // Four- and eight-legged bodies and machines are long and low: they read from the side.
    static constexpr float kLongBodyYaw = 80;

    // The look of the first stick figure in a unit template (its root, then its children);
    // empty when it has none.
    static std::string LookOf(const TemplatePtr& unit);

    // The pieces of `definition` standing in its idle pose, fitted into `rect` (centred, its
    // proportions kept) and listed back to front, in colours tinted by `color`.
    static std::vector<FigureShape> Shapes(const LookDefinition& definition, const Rect& rect,
                                           Color color, float yaw);
    // The same for this widget's look; empty when it has none or it cannot be read (logged
    // once).
    std::vector<FigureShape> Shapes(const Rect& rect) const;

private:
    mutable std::string _warnedLook;
};

}  // namespace platform
