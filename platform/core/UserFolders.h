#pragma once
// The user's own folders by the XDG rules (private to the engine).
#include <string>

namespace platform {

// The game's folder under an XDG base folder: $<xdgVariable>/sticksiege, or
// $HOME/<homeFallback>/sticksiege when the variable is unset or not an absolute path.
std::string GameUserFolder(const char* xdgVariable, const char* homeFallback);

}  // namespace platform
