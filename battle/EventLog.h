#pragma once
// User-flow events of the game (app started, level started, location completed, ...), written
// as debug log lines so that a player's path through the game can be read back from the log.
#include <string>

class EventLog {
public:
    EventLog() = delete;

    // Writes "LOG EVENT: " followed by the text.
    static void Log(const std::string& text);
    // Writes "Started App" the first time it is called in this process. The map screen and the
    // battle scene both call it, whichever of them the player reaches first.
    static void Init();

private:
    static bool _started;
};
