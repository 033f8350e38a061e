/*
 * Draws one random index when the component starts and shows the stars up to and including it,
 * hiding the rest: with three stars, a draw of 1 shows the first two.
 */
#include "interface/battle_screen/VictoryStars.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void VictoryStars::Register() {
    TypeRegistry::Register<VictoryStars>("VictoryStars").Field("_stars", &VictoryStars::_stars);
}

void VictoryStars::Start() {
    const int count = static_cast<int>(_stars.size());
    const int last = Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
        GameObject* star = _stars[i].Get();
        if (!star) continue;
        star->SetActive(false);
        star->SetActive(i <= last);
    }
}
