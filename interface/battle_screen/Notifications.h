#pragma once
// Opens the battle scene's pausing message window. The title goes only to the log and the
// button label is not used: the OK button's caption is part of the window in the scene.
#include <string>

class Notifications {
public:
    Notifications() = delete;

    static void Show(const std::string& title, const std::string& text,
                     const std::string& label);
};
