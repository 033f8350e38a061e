#pragma once
// The stars of the victory display: one to all of them, at random, each count as likely.
// They say nothing about the campaign's own stars.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class VictoryStars : public platform::Component {
public:
    static void Register();

    // Runs when the victory display first shows.
    void Start() override;

private:
    std::vector<platform::Ref<platform::GameObject>> _stars;
};
