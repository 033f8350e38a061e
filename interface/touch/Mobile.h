#pragma once
// The touch controls of single-player battles, on the scene object named "Mobile" (whose
// presence tells the free camera that touch controls are in use): four hold-to-move buttons
// that pan the main camera, the picture of the selection-mode button, and the deploy mode that
// locks the touch camera while the player places units. The button group hides whenever play
// is not running: start panel, victory, game over or settings menu.
//
// The three modes are statics: a mode left on in one battle is still on in the next.
#include <string>
#include <string_view>

#include "interface/touch/CameraPad.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Mobile : public platform::Component {
public:
    static void Register();

    // Touch camera (turning, pinching, direction buttons) active.
    static inline bool camEnabled = true;
    static inline bool deployMode = false;
    // The selection-mode button shows the move picture.
    static inline bool selectionModeMove = false;

    // Pictures (resource paths) of the selection-mode button.
    std::string moveUnits;
    std::string selectUnits;

    void Start() override;
    void Update() override;

    // "right", "left", "up" or "down", exactly; any other text is ignored.
    void moveCameraButtonDown(std::string_view direction);
    void moveCameraButtonUp(std::string_view direction);
    void switchSelectionMode();
    // Also called by the army's selection-mode toggle: the two modes exclude each other.
    void toggleDeployMode();

    bool MovingRight() const { return _cameraPad.right; }
    bool MovingLeft() const { return _cameraPad.left; }
    bool MovingUp() const { return _cameraPad.up; }
    bool MovingDown() const { return _cameraPad.down; }

private:
    void PanCamera();
    void ShowButtonsWhilePlaying();
    static bool PlayRunning();

    CameraPad _cameraPad;
    platform::Ref<platform::GameObject> _buttonsGroup;
    platform::Ref<platform::GameObject> _selectionModeButton;
};
