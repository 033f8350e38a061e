#pragma once
// A melee weapon that turns bloody: it shows its clean look at start and its bloody one once
// the unit has struck a few times. The two looks are child objects of the weapon; one of them
// is active at a time.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BloodyMesh : public platform::Component {
public:
    static void Register();

    void SetBloody();
    bool IsBloody() const { return _bloody; }

    void Start() override;

private:
    void Show(bool bloody);

    platform::Ref<platform::GameObject> _mesh;        // clean look
    platform::Ref<platform::GameObject> _meshBloody;  // bloody look
    bool _bloody = false;
};
