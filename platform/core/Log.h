#pragma once
// The debug log: every diagnostic and user-flow line of the game goes through here.
// Lines go to the console and to a log file in the user's state folder; tests add a
// capturing sink and read the lines back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Sinks receive every line written after they are added. Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Console (stderr) and file lines are the text prefixed by "Warning: " or "Error: " (Info
    // lines have no prefix); sinks receive the text as written.
    //
    // A warning or error identical to an earlier one is folded on the console and in the file:
    // it is written again only at its 10th, 100th, 1000th... time, with " [N times so far]",
    // so a broken file read every frame cannot flood the log. Info lines are never folded
    // (they mark the player's flow, and each one counts). Sinks get every line.
    static void SetConsoleEnabled(bool enabled);
    // Writes " [N times in all]" for each folded line repeated since it was last written.
    static void FlushRepeats();
    // Lines written at `level` since the start or the last ResetCounts, folded ones included.
    static int Count(LogLevel level);
    // Starts the counts afresh, and forgets which lines were seen (none is folded then).
    static void ResetCounts();
    // Opens (appending) the log file; an empty path closes it. Returns false when it cannot open.
    // The file is flushed after every line. A failed open keeps the file already in use.
    static bool OpenFile(const std::string& path);
    // $XDG_STATE_HOME/sticksiege/game.log, or ~/.local/state/sticksiege/game.log.
    static std::string DefaultFilePath();
};

// Collects log lines while it lives; used by tests to check what was written.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view exactLine) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    int _sinkId;
};

}  // namespace platform
