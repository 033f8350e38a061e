#include "platform/core/Log.h"

#include "platform/core/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>


namespace platform {

namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
    // Set by RemoveSink, so a write that already took its list of sinks skips this one.
    bool removed = false;
};

struct LogState {
    // Recursive: a sink may add or remove sinks (LogCapture going out of scope inside a sink)
    // while the write that called it still holds the lock.
    std::recursive_mutex mutex;
    bool consoleEnabled = true;
    std::FILE* file = nullptr;
    std::vector<std::shared_ptr<SinkEntry>> sinks;
    int nextSinkId = 1;
    // Folded lines (prefix and text) by how often each was written, and at which count it
    // was last written out.
    struct Repeat {
        int times = 0;
        int written = 0;
    };
    std::unordered_map<std::string, Repeat> repeats;
    std::array<int, 3> counts = {};
};

// Enough for every distinct problem a battle has; past it the counts start over rather than
// grow without end.
constexpr std::size_t kMaxFoldedLines = 4096;

bool IsPowerOfTen(int n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

// Never destroyed: objects torn down at exit may still log on their way out.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

std::string_view Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "Warning: ";
        case LogLevel::Error:
            return "Error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}


void WriteOut(LogState& state, const std::string& text) {
    // One write per line, so two lines never interleave on the console.
    if (state.consoleEnabled) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    if (state.file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), state.file);
        // Flushed per line: the lines before a crash are the ones we need.
        std::fflush(state.file);
    }
}

// The line as the console and file get it, or empty when it is folded away.
std::string Folded(LogState& state, LogLevel level, const std::string& line) {
    if (level == LogLevel::Info) return line;
    if (state.repeats.size() >= kMaxFoldedLines && !state.repeats.count(line)) {
        state.repeats.clear();
    }
    LogState::Repeat& repeat = state.repeats[line];
    ++repeat.times;
    if (repeat.times == 1 || IsPowerOfTen(repeat.times)) {
        repeat.written = repeat.times;
        return repeat.times == 1
                   ? line
                   : line + " [" + std::to_string(repeat.times) + " times so far]";
    }
    return "";
}

void CloseFile(LogState& state) {
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }

void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }

void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    ++state.counts[static_cast<std::size_t>(level)];
    std::string text;
    text.reserve(line.size() + 10);
    text.append(Prefix(level)).append(line);
    text = Folded(state, level, text);
    if (!text.empty()) WriteOut(state, text + '\n');
    // A copy, because a sink may add or remove sinks while we walk the list.
    std::vector<std::shared_ptr<SinkEntry>> sinks = state.sinks;
    for (const std::shared_ptr<SinkEntry>& entry : sinks) {
        if (!entry->removed) {
            entry->sink(level, line);
        }
    }
}

void Log::FlushRepeats() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (auto& [line, repeat] : state.repeats) {
        if (repeat.times > repeat.written) {
            WriteOut(state, line + " [" + std::to_string(repeat.times) + " times in all]\n");
            repeat.written = repeat.times;
        }
    }
}

int Log::Count(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.counts[static_cast<std::size_t>(level)];
}

void Log::ResetCounts() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.counts = {};
    state.repeats.clear();
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextSinkId++;
    state.sinks.push_back(std::make_shared<SinkEntry>(SinkEntry{id, std::move(sink)}));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = std::find_if(state.sinks.begin(), state.sinks.end(),
                              [id](const auto& entry) { return entry->id == id; });
    if (found != state.sinks.end()) {
        (*found)->removed = true;
        state.sinks.erase(found);
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (path.empty()) {
        CloseFile(state);
        return true;
    }
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;  // fopen below reports the failure that matters
        std::filesystem::create_directories(parent, ignored);
    }
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        // The file in use, if any, stays open: a bad path must not cost us the log.
        return false;
    }
    CloseFile(state);
    state.file = file;
    return true;
}

std::string Log::DefaultFilePath() {
    return GameUserFolder("XDG_STATE_HOME", ".local/state") + "/game.log";
}

LogCapture::LogCapture()
    : _sinkId(Log::AddSink(
          [this](LogLevel, std::string_view line) { _lines.emplace_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_sinkId); }

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(), [fragment](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(std::string_view exactLine) const {
    return static_cast<int>(std::count(_lines.begin(), _lines.end(), exactLine));
}

}  // namespace platform
