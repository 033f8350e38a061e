#pragma once
// Opens the game's web pages in the desktop's browser. Only links named in the link settings
// (assets/settings/links.json: { "links": { "<name>": "https://..." } }) are opened, and only
// https ones; the player's own text is never a link. The page goes to the desktop's handler
// (xdg-open) started directly, without a shell, so no character of a link is interpreted.
#include <functional>
#include <map>
#include <string>

namespace platform {

class Links {
public:
    Links() = delete;

    // Opens the link named `name`. False, with the reason in the log, when the settings have
    // no such link, it is not https, or the handler cannot be started.
    static bool Open(const std::string& name);
    // The link settings; a broken file is logged with its file and field and reads as empty.
    static const std::map<std::string, std::string>& All();
    // Reads one settings file. Throws LoadError naming the file and the field when broken.
    static std::map<std::string, std::string> Read(const std::string& file);
    static bool IsHttps(const std::string& url);

    // Tests: where opened links go instead of the desktop's handler (empty: the handler).
    static void SetOpener(std::function<bool(const std::string& url)> opener);
    static void Reset();
};

}  // namespace platform
