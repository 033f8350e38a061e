#pragma once
// Scatters gold piles around its object when the battle scene starts.
#include "platform/core/Component.h"

class GoldField : public platform::Component {
public:
    static void Register();

    static constexpr int kPileCount = 8;
    static constexpr const char* kPileTemplate = "Game/Gold/Gold0";

    void Start() override;

private:
    bool _isPlayerGold = true;
    float _spread = 20.0f;  // half the side of the square the piles land in
};
