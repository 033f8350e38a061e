#include "platform/services/Links.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/services/SettingsFile.h"

namespace platform {
namespace {

std::optional<std::map<std::string, std::string>>& Loaded() {
    static std::optional<std::map<std::string, std::string>> loaded;
    return loaded;
}

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

// The handler runs in a grandchild, so nothing is left waiting to be reaped; the link is one
// argument of execv, never a command line.
// The arguments are made before the fork: the child of a process with threads may only make
// async-signal-safe calls.
// The desktop's link handler as found on PATH, or nothing: a missing handler must be told
// apart from a started one, since the handler runs detached and its failure is never heard.
std::string FindDesktopHandler() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool OpenWithDesktopHandler(const std::string& url) {
    std::string program = FindDesktopHandler();
    if (program.empty()) {
        Log::Warning("Links: no xdg-open on PATH, the desktop cannot open links");
        return false;
    }
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::fork() == 0) {
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}

std::string SettingsFile() { return Resources::AssetsRoot() + "/settings/links.json"; }

}  // namespace

bool Links::IsHttps(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    for (char c : url) {
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::map<std::string, std::string> Links::Read(const std::string& file) {
    const nlohmann::json links = ReadSettingsSection(file, "links", "name");
    std::map<std::string, std::string> result;
    for (const auto& [name, url] : links.items()) {
        if (!url.is_string()) throw LoadError(file + ": links." + name + ": expected a text");
        if (!IsHttps(url.get<std::string>())) {
            throw LoadError(file + ": links." + name + ": expected an https link");
        }
        result[name] = url.get<std::string>();
    }
    return result;
}

const std::map<std::string, std::string>& Links::All() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    loaded.emplace();
    try {
        *loaded = Read(SettingsFile());
    } catch (const LoadError& e) {
        Log::Error(std::string("Links: ") + e.what());
    }
    return *loaded;
}

bool Links::Open(const std::string& name) {
    const auto& all = All();
    auto it = all.find(name);
    if (it == all.end()) {
        Log::Warning("Links: no link named '" + name + "' in " + SettingsFile());
        return false;
    }
    if (!IsHttps(it->second)) return false;
    const bool opened = Opener() ? Opener()(it->second) : OpenWithDesktopHandler(it->second);
    if (!opened) Log::Warning("Links: could not start the browser for '" + name + "'");
    return opened;
}

void Links::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

void Links::Reset() {
    Loaded().reset();
    Opener() = nullptr;
}

}  // namespace platform
