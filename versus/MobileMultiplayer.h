#pragma once
// The touch controls of the versus scene, on the object named "Mobile multiplayer" (whose
// existence tells the other versus code that touch controls are there): four camera buttons
// that act while held, the touch deploy mode and the kind of tap in box-selection mode. The
// buttons hide until both players are in, after the battle has ended and while the settings
// menu is open.
#include <string>
#include <string_view>

#include "interface/touch/CameraPad.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class MobileMultiplayer : public platform::Component {
public:
    static void Register();

    static inline bool camEnabled = true;
    static inline bool deployMode = false;
    static inline bool selectionModeMove = false;

    // Pictures (resource paths) of the selection-kind button.
    std::string moveUnits;
    std::string selectUnits;

    void Start() override;
    void Update() override;

    // "right", "left", "up" or "down", exactly; any other text is ignored.
    void moveCameraButtonDown(std::string_view direction);
    void moveCameraButtonUp(std::string_view direction);
    void switchSelectionMode();
    void toggleDeployMode();

    // Whether the touch buttons show.
    static bool ButtonsShown(bool bothPlayersPresent, bool battleEnded, bool settingsMenuOpen);

private:
    void PanCamera();

    CameraPad _cameraPad;
    platform::Ref<platform::GameObject> _buttonsGroup;
    platform::Ref<platform::GameObject> _selectionModeButton;
};
