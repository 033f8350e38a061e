#pragma once
// Asks the store-review prompt, shortly after its scene starts, to come up by its rules: after
// two launches, an hour after the first and at most once an hour.
#include "platform/core/Component.h"

class Review : public platform::Component {
public:
    static void Register();

    // Game seconds after the start; the request waits while the game is paused.
    static constexpr float kDelay = 0.01f;

    void Start() override;
    void AskForReview();
};
