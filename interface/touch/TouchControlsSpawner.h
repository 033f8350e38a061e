#pragma once
// Puts the on-screen touch controls into the battle scene when the game runs on a touch
// screen: the object named "Mobile" from the template `controls`. With a mouse there is no such
// object, and the cameras and the army go by the mouse and keys instead (their test for touch
// controls is whether that object exists).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class TouchControlsSpawner : public platform::Component {
public:
    static void Register();

    platform::TemplateRef controls;

    // Before any Start of the scene, so every component that looks for the controls when it
    // starts finds them.
    void Awake() override;
};
