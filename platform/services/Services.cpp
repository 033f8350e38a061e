/*
 * Registers InterstitialOverlay and ReviewPrompt with the type registry through their own Register
 * methods.
 */
#include "platform/services/Services.h"

#include "platform/services/InterstitialOverlay.h"
#include "platform/services/ReviewPrompt.h"

namespace platform {

void RegisterServiceTypes() {
    InterstitialOverlay::Register();
    ReviewPrompt::Register();
}

}  // namespace platform
