#include "platform/core/UserFolders.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

// XDG base folders must be absolute; a relative value is ignored as if unset.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return "";
    return value;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
}

}  // namespace

std::string GameUserFolder(const char* xdgVariable, const char* homeFallback) {
    std::string base = AbsoluteEnv(xdgVariable);
    if (base.empty()) base = HomeFolder() + "/" + homeFallback;
    return base + "/sticksiege";
}

}  // namespace platform
