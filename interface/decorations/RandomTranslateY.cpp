/*
 * Shifts the object once, in Start, along its own up direction by a distance drawn between _min
 * and _max; a tilted object moves aslant.
 */
#include "interface/decorations/RandomTranslateY.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void RandomTranslateY::Register() {
    TypeRegistry::Register<RandomTranslateY>("RandomTranslateY")
        .Field("_min", &RandomTranslateY::_min)
        .Field("_max", &RandomTranslateY::_max);
}

void RandomTranslateY::Start() {
    Transform& t = transform();
    t.SetPosition(t.Position() + t.Up() * Random::Range(_min, _max));
}
