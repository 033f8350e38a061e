#pragma once
// Moves its object steadily by `_direction` units per second of game time, along the world's
// axes or its own.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

enum class MoveSpace { World, Self };

template <>
struct platform::EnumNames<MoveSpace> {
    static const std::vector<std::string>& Get() {
        static const std::vector<std::string> names{"World", "Self"};
        return names;
    }
};

class MoveTransform : public platform::Component {
public:
    static void Register();
    void Update() override;
    void SetSpeed(platform::Vec3 direction) { _direction = direction; }

private:
    platform::Vec3 _direction;  // units per second
    MoveSpace _space = MoveSpace::Self;
};
