#pragma once
// Registers the component types of the local services (the interstitial overlay and the
// review panel) so their templates can name them. Safe to call more than once.
namespace platform {

void RegisterServiceTypes();

}  // namespace platform
