#pragma once
// How full a gold miner's bucket looks: the filling moves and grows between an empty and a
// full pose.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class ResourceBucketVisuals : public platform::Component {
public:
    static void Register();

    void Start() override;
    // 0 shows it empty, 1 full; values outside are held to those ends.
    void SetFillPercent(float fraction);

private:
    platform::Ref<platform::GameObject> _fill;
    platform::Vec3 _scaleEmpty;
    platform::Vec3 _scaleFull;
    platform::Vec3 _posEmpty;
    platform::Vec3 _posFull;
};
