#pragma once
// The Attack and Defend order buttons of the player's army. The button of the current order
// is the highlighted one and cannot be pressed again; the look follows the army's order as of
// the start or the last press here.
// The location's order flag is applied once, when this component starts. The battle scene keeps
// it on an object of its own beside the deploy interface, outside the buttons' group: it starts
// when the deploy interface first shows, and the first battle's hints can still show the
// buttons later.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

class UnitActionsButtons : public platform::Component {
public:
    static void Register();

    void Start() override;

    // Bound to the two buttons.
    void OnSelectAttack();
    void OnSelectDefense();
    void UpdateButtons();

private:
    void SetButton(bool selected, const platform::Ref<platform::Image>& image,
                   const platform::Ref<platform::Button>& button,
                   const platform::Ref<platform::GameObject>& circle) const;

    platform::Color _colorSelected{1, 0.85f, 0.3f, 1};
    platform::Color _colorSelectable{1, 1, 1, 1};
    platform::Ref<platform::Image> _imageAttack;
    platform::Ref<platform::Image> _imageDefense;
    platform::Ref<platform::Button> _buttonAttack;
    platform::Ref<platform::Button> _buttonDefnse;
    platform::Ref<platform::GameObject> _circleAttack;
    platform::Ref<platform::GameObject> _circleDefense;
    platform::Ref<platform::GameObject> _showUnitActionsBackground;
};
