/*
 * Turns the object a little on each update, with the sign reversed: speed 90 over 0.1 seconds
 * gives -9 degrees about y.
 */
#include "interface/decorations/SimpleRotation.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SimpleRotation::Register() {
    TypeRegistry::Register<SimpleRotation>("SimpleRotation")
        .Field("speed", &SimpleRotation::speed);
}

void SimpleRotation::Update() {
    const float degrees = -speed * Time::DeltaTime();
    transform().SetLocalRotation(transform().LocalRotation() * Quat::Euler(0, degrees, 0));
}
