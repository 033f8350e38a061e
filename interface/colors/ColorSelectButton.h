#pragma once
// One colour swatch of the colour selection scene; its ring shows while its colour is chosen.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ColorSelectButton : public platform::Component {
public:
    static void Register();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bound to the swatch.
    void OnPress();
    void RefreshSelected();

private:
    int _index = 0;
    platform::Ref<platform::GameObject> _selectGraphic;
};
