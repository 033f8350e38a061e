#pragma once
// A development aid some scenes carry: inside a development editor it pauses the editor
// shortly after the scene starts, so the first frames can be looked at. Our engine has no such
// editor, so in the built game it does nothing.
#include "platform/core/Component.h"

class InvokePause : public platform::Component {
public:
    static void Register();

    void Start() override;
    // Registered by name for the delayed call.
    void PauseEditor();

private:
    // There is no development editor for this engine; the game never runs inside one.
    static constexpr bool RunsInEditor() { return false; }

    float _timeDelay = 0.2f;
};
