#pragma once
// The locks of the unit panel: a unit button below its unlock level, or beyond the troop kinds
// that the mission offers, shows the locked picture at half alpha, loses its price and can no
// longer be pressed. Until level 10 the buttons of entries 8 and 9 stay hidden whatever their
// unlock levels say.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class UnitsSelectUI : public platform::Component {
public:
    static void Register();

    // The scene's unit panel, set when the component starts.
    static inline platform::Ref<UnitsSelectUI> Instance;

    static constexpr platform::Color kLockedColor{1, 1, 1, 0.5f};
    // Up to this level the two late entries below are kept out of the panel.
    static constexpr int kLateUnitsHiddenUpToLevel = 9;
    static constexpr int kFirstLateUnit = 8;
    static constexpr int kSecondLateUnit = 9;

    void Start() override;

    // Hides every object of _unitsSelect; a scene binding may call it.
    void DisableAllSelectUI();

private:
    void CheckSceneData() const;
    std::size_t OfferedUnitCount() const;
    void Lock(platform::GameObject& button) const;

    std::vector<platform::Ref<platform::GameObject>> _unitsButtons;
    std::vector<int> _unitUnlockLevel;
    std::string _lockedSprite;
    std::vector<platform::Ref<platform::GameObject>> _unitsSelect;
};
