#include "platform/data/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/UserFolders.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------------------------
// The in-memory store: tests, and any run that must leave the player's file alone.

class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<PreferenceValue> Get(const std::string& key) const override {
        auto found = _values.find(key);
        if (found == _values.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void Set(const std::string& key, const PreferenceValue& value) override {
        _values.insert_or_assign(key, value);
    }
    void Delete(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }

private:
    std::map<std::string, PreferenceValue> _values;
};

// ---------------------------------------------------------------------------------------------
// The SQLite file store.

// Only one game process uses a store (the lock file sees to that), so the wait is only for a
// tool that has the file open; writes run on the frame thread, and a victory must not freeze
// the game for seconds while it waits.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    // No declared type, so SQLite keeps each value exactly as bound. NULL is how SQLite
    // stores a NaN float.
    " value"
    ") WITHOUT ROWID";

// The files SQLite keeps next to the store. A leftover journal or WAL belongs to the file it
// sits beside: left behind, SQLite would replay it into the fresh store.
const std::vector<std::string> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// The file is there but is not a store we can read; the caller moves it aside.
class NotAStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when a use of it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

// One game process per store: two would each write back what they read and lose the other's
// progress. The lock is an flock on a file beside the store, so it goes with the process
// however that ends (a crash or a kill leaves no stale lock behind).
class StoreLock {
public:
    explicit StoreLock(const std::string& path) : _fd(::open((path + ".lock").c_str(),
                                                             O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (_fd < 0) {
            throw PreferenceError("Preference store " + path + ": cannot open its lock file " +
                                  path + ".lock: " + std::strerror(errno));
        }
        if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(_fd);
            if (error == EWOULDBLOCK) {
                throw PreferenceError("Preference store " + path +
                                      " is in use by another game process (it holds " + path +
                                      ".lock); only one game at a time can use a store");
            }
            throw PreferenceError("Preference store " + path + ": cannot lock " + path +
                                  ".lock: " + std::strerror(error));
        }
    }
    ~StoreLock() {
        if (_fd >= 0) ::close(_fd);
    }
    StoreLock() = default;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    StoreLock& operator=(StoreLock&& other) noexcept {
        std::swap(_fd, other._fd);
        return *this;
    }

private:
    int _fd = -1;
};

bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A damaged file is moved aside; anything else (locked, read-only, disk full) is left alone
// and reported, because the file itself may be fine.
[[noreturn]] void ThrowOpenFailure(sqlite3* db, int code, const std::string& path,
                                   const std::string& step) {
    std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (IsCorruption(code)) {
        throw NotAStore(reason);
    }
    throw PreferenceError("Preference store " + path + ": cannot " + step + ": " + reason);
}

void Execute(sqlite3* db, const std::string& path, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        ThrowOpenFailure(db, code, path, std::string("run \"") + sql + "\"");
    }
}

// The text in one column (the first unless told) of every row the statement gives.
std::vector<std::string> QueryColumn(sqlite3* db, const std::string& path, const char* sql,
                                     int column = 0) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        ThrowOpenFailure(db, code, path, std::string("run \"") + sql + "\"");
    }
    std::vector<std::string> rows;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, column);
        rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    if (code != SQLITE_DONE) {
        ThrowOpenFailure(db, code, path, std::string("run \"") + sql + "\"");
    }
    return rows;
}

// Whether the file holds our table; throws NotAStore for a database of something else. Only
// reads, so it can run before anything in the file is changed.
bool HasOurTable(sqlite3* db, const std::string& path) {
    std::vector<std::string> columns =
        QueryColumn(db, path, "PRAGMA table_info(preferences)", 1);
    if (columns.empty()) {
        if (!QueryColumn(db, path, "SELECT name FROM sqlite_schema").empty()) {
            throw NotAStore("it is a database without a preferences table");
        }
        return false;
    }
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        throw NotAStore("its preferences table has other columns than key, type, value");
    }
    return true;
}

// Creates the table in a new file, or checks that an existing file holds our table. Runs as
// one write transaction so that a half-made schema is never seen.
void PrepareSchema(sqlite3* db, const std::string& path) {
    Execute(db, path, "BEGIN IMMEDIATE");
    if (!HasOurTable(db, path)) {
        Execute(db, path, kCreateTable);
    }
    Execute(db, path, "COMMIT");
}

// Looked at before SQLite opens the file: on a file that is not a database SQLite discards
// the journal files beside it, and those must go aside with the file instead. An empty file
// is left to SQLite, which takes it for a new database.
bool LacksSqliteHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;  // missing, or unreadable: opening it says which
    }
    char header[16] = {};
    in.read(header, sizeof header);
    std::streamsize read = in.gcount();
    return read > 0 && (read < 16 || std::memcmp(header, "SQLite format 3", 16) != 0);
}

// SQLite's check reports spread over lines; the log wants them on one.
std::string OneLine(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        for (char c : row) {
            text += c == '\n' ? ' ' : c;
        }
        text += rows.size() > 1 ? "; " : "";
    }
    return text;
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The write-ahead log as it lay on disk before SQLite read it: for each whole frame of the
// current log (same salts as its header), whether it ends a transaction. SQLite stops at the
// first frame whose checksum fails and silently drops the rest, so comparing this list with
// what SQLite kept tells a cut-short last write (no commit lost) from a damaged log that
// dropped committed writes.
struct WalFrames {
    bool unreadableHeader = false;
    std::vector<bool> commits;
};

WalFrames ReadWalFrames(const std::string& path) {
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    WalFrames frames;
    std::string bytes = [&] {
        std::ifstream in(path + "-wal", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    if (bytes.empty()) {
        return frames;
    }
    const std::uint32_t magic = bytes.size() >= kHeader ? BigEndian32(bytes, 0) : 0;
    if (magic != 0x377f0682 && magic != 0x377f0683) {
        frames.unreadableHeader = bytes.size() > kHeader;
        return frames;
    }
    const std::size_t pageSize = BigEndian32(bytes, 8);
    const std::uint32_t salt1 = BigEndian32(bytes, 16);
    const std::uint32_t salt2 = BigEndian32(bytes, 20);
    for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= bytes.size();
         at += kFrameHeader + pageSize) {
        if (BigEndian32(bytes, at + 8) != salt1 || BigEndian32(bytes, at + 12) != salt2) {
            break;  // left from before the log last started over
        }
        frames.commits.push_back(BigEndian32(bytes, at + 4) != 0);
    }
    return frames;
}

// The number of frames SQLite took from the log, folding them into the file on the way.
int CheckpointedFrames(sqlite3* db, const std::string& path) {
    int logFrames = 0;
    int code = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                         nullptr);
    if (code != SQLITE_OK) {
        ThrowOpenFailure(db, code, path, "fold its write-ahead log into the file");
    }
    return logFrames;
}

void LogLostWrites(const std::string& path, const WalFrames& before, int keptFrames) {
    if (before.unreadableHeader) {
        Log::Warning("Preference store " + path + ": its write-ahead log was damaged and could "
                     "not be read; the changes saved in it since the last checkpoint are lost");
        return;
    }
    const std::size_t kept = static_cast<std::size_t>(std::max(keptFrames, 0));
    const auto lost = before.commits.size() > kept
                          ? std::count(before.commits.begin() + static_cast<long>(kept),
                                       before.commits.end(), true)
                          : 0;
    if (lost > 0) {
        Log::Warning("Preference store " + path + ": its write-ahead log was damaged; " +
                     std::to_string(lost) + " saved change(s) in it were lost and the store "
                     "went back to its last checkpoint");
    }
}

// Opens the file and checks it is one of our stores. Throws NotAStore for a damaged or
// foreign file and PreferenceError for everything else.
Connection OpenConnection(const std::string& path) {
    if (LacksSqliteHeader(path)) {
        throw NotAStore("file is not a database: it does not begin with the SQLite header");
    }
    const WalFrames walBefore = ReadWalFrames(path);
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
    Connection db(raw);
    if (code != SQLITE_OK) {
        ThrowOpenFailure(raw, code, path, "open the file");
    }
    sqlite3_extended_result_codes(raw, 1);
    // Before the first read, so that a file another process holds locked is waited for and
    // not taken for a damaged one.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        throw PreferenceError("Preference store " + path + ": the file is read-only");
    }
    // Checked before anything is written: a file that is not ours goes aside as it was.
    std::vector<std::string> check = QueryColumn(raw, path, "PRAGMA quick_check");
    if (check.size() != 1 || check.front() != "ok") {
        throw NotAStore("integrity check failed: " + OneLine(check));
    }
    HasOurTable(raw, path);
    std::vector<std::string> mode = QueryColumn(raw, path, "PRAGMA journal_mode=WAL");
    if (mode.empty() || mode.front() != "wal") {
        throw PreferenceError("Preference store " + path + ": cannot use WAL journal mode here");
    }
    // NORMAL, not FULL: in WAL mode a commit is in the operating system's hands when Set
    // returns, so it survives the game being killed or crashing at any point; only a power
    // cut or kernel crash can lose the last commits, and even then the file stays consistent.
    // FULL would add an fsync to every Set, and Set runs on the game's frame thread.
    Execute(raw, path, "PRAGMA synchronous=NORMAL");
    LogLostWrites(path, walBefore, CheckpointedFrames(raw, path));
    PrepareSchema(raw, path);
    return db;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AnyExists(const std::string& base) {
    std::error_code ignored;
    if (std::filesystem::exists(base, ignored)) {
        return true;
    }
    for (const std::string& suffix : kCompanionSuffixes) {
        if (std::filesystem::exists(base + suffix, ignored)) {
            return true;
        }
    }
    return false;
}

// Renames the damaged file (and its journal files) to a name no file has yet; returns it.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    // Two damaged files in the same second must not land on the same name.
    for (int n = 1; AnyExists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        throw PreferenceError("Preference store " + path + " is damaged and cannot be moved to " +
                              target + ": " + error.message());
    }
    for (const std::string& suffix : kCompanionSuffixes) {
        if (std::filesystem::exists(path + suffix, error)) {
            std::filesystem::rename(path + suffix, target + suffix, error);
            if (error) {
                throw PreferenceError("Preference store " + path + ": cannot move " + path +
                                      suffix + " to " + target + suffix + ": " +
                                      error.message());
            }
        }
    }
    return target;
}

void CreateParentFolder(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        throw PreferenceError("Preference store " + path + ": cannot create folder " +
                              parent.string() + ": " + error.message());
    }
}

Statement Prepare(sqlite3* db, const std::string& path, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        ThrowOpenFailure(db, code, path, std::string("prepare \"") + sql + "\"");
    }
    return statement;
}

const char* TypeName(const PreferenceValue& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

class FilePreferenceStore final : public PreferenceStore {
public:
    // Takes the lock over only once nothing can fail any more, so a failed attempt leaves it
    // with the caller for the next.
    FilePreferenceStore(std::string path, StoreLock& lock, Connection db)
        : _path(std::move(path)),
          _db(std::move(db)),
          _select(Prepare(_db.get(), _path, "SELECT type, value FROM preferences WHERE key = ?1")),
          _upsert(Prepare(_db.get(), _path,
                          "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
                          " ON CONFLICT (key) DO UPDATE SET type = ?2, value = ?3")),
          _delete(Prepare(_db.get(), _path, "DELETE FROM preferences WHERE key = ?1")),
          _deleteAll(Prepare(_db.get(), _path, "DELETE FROM preferences")) {
        _lock = std::move(lock);
    }

    // A failed read throws instead of giving the default: a game that read "no levels won"
    // and wrote it back would lose the player's progress.
    std::optional<PreferenceValue> Get(const std::string& key) const override {
        sqlite3_stmt* statement = _select.get();
        StatementUse use(statement);
        BindKey(statement, key);
        int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) {
            return std::nullopt;
        }
        if (code != SQLITE_ROW) {
            Fail(code, "cannot read key '" + key + "'");
        }
        return Decode(key, statement);
    }

    // Outside a transaction of our own, each statement commits by itself: when Set returns
    // the value is in the file.
    void Set(const std::string& key, const PreferenceValue& value) override {
        sqlite3_stmt* statement = _upsert.get();
        StatementUse use(statement);
        BindKey(statement, key);
        sqlite3_bind_text(statement, 2, TypeName(value), -1, SQLITE_STATIC);
        BindValue(statement, value);
        Run(statement, "cannot write key '" + key + "'");
    }

    void Delete(const std::string& key) override {
        sqlite3_stmt* statement = _delete.get();
        StatementUse use(statement);
        BindKey(statement, key);
        Run(statement, "cannot delete key '" + key + "'");
    }

    void DeleteAll() override {
        StatementUse use(_deleteAll.get());
        Run(_deleteAll.get(), "cannot delete all keys");
    }

    // Folds the log into the file and empties it. The write is already committed, so a
    // checkpoint that cannot run only leaves it in the log: a warning, not a failed save.
    void Checkpoint() override {
        int code = sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
        if (code != SQLITE_OK) {
            Log::Warning("Preference store " + _path + ": cannot fold the write-ahead log into "
                         "the file: " + sqlite3_errmsg(_db.get()));
        }
    }

private:
    static void BindKey(sqlite3_stmt* statement, const std::string& key) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
    }

    static void BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 3, *real);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
    }

    // A row whose value does not match its type (the file was edited by hand) reads as a
    // missing key, with a warning; the next Set of that key replaces it.
    std::optional<PreferenceValue> Decode(const std::string& key, sqlite3_stmt* row) const {
        const unsigned char* typeText = sqlite3_column_text(row, 0);
        std::string type = typeText != nullptr ? reinterpret_cast<const char*>(typeText) : "";
        int storage = sqlite3_column_type(row, 1);
        if (type == "int" && storage == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                return PreferenceValue(std::in_place_type<int>, static_cast<int>(number));
            }
        } else if (type == "float" && storage == SQLITE_FLOAT) {
            auto real = static_cast<float>(sqlite3_column_double(row, 1));
            return PreferenceValue(std::in_place_type<float>, real);
        } else if (type == "float" && storage == SQLITE_NULL) {
            return PreferenceValue(std::in_place_type<float>,
                                   std::numeric_limits<float>::quiet_NaN());
        } else if (type == "string" && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            std::string value(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
            return PreferenceValue(std::in_place_type<std::string>, std::move(value));
        }
        Log::Warning("Preference store " + _path + ": key '" + key +
                     "' holds a value that is not a valid " + type + "; reading it as missing");
        return std::nullopt;
    }

    void Run(sqlite3_stmt* statement, const std::string& what) const {
        int code = sqlite3_step(statement);
        if (code != SQLITE_DONE) {
            Fail(code, what);
        }
    }

    [[noreturn]] void Fail(int code, const std::string& what) const {
        std::string reason = sqlite3_errmsg(_db.get());
        if (reason.empty()) {
            reason = sqlite3_errstr(code);
        }
        throw PreferenceError("Preference store " + _path + ": " + what + ": " + reason);
    }

    std::string _path;
    StoreLock _lock;  // released last, once the connection has closed
    Connection _db;  // declared before the statements: they are finalized first
    Statement _select;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
};

// ---------------------------------------------------------------------------------------------
// Default paths.


std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store = MakeMemoryPreferenceStore();
    return store;
}

template <class T>
T GetAs(const std::string& key, const T& defaultValue) {
    std::optional<PreferenceValue> value = Preferences::Store().Get(key);
    if (!value) {
        return defaultValue;
    }
    const T* typed = std::get_if<T>(&*value);
    return typed != nullptr ? *typed : defaultValue;
}

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore() {
    return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<PreferenceStore> OpenFilePreferenceStore(const std::string& path) {
    if (path.empty()) {
        throw PreferenceError("Preference store: the file path is empty");
    }
    CreateParentFolder(path);
    StoreLock lock(path);
    try {
        return std::make_unique<FilePreferenceStore>(path, lock, OpenConnection(path));
    } catch (const NotAStore& damaged) {
        std::string movedTo = MoveAside(path);
        Log::Error("Preference store " + path + " is not a valid store (" + damaged.what() +
                   "); moved it aside to " + movedTo + " and started a fresh store");
    }
    try {
        return std::make_unique<FilePreferenceStore>(path, lock, OpenConnection(path));
    } catch (const NotAStore& damaged) {
        throw PreferenceError("Preference store " + path +
                              ": a fresh store cannot be created: " + damaged.what());
    }
}

// Values keep their type: GetInt on a key holding a float (or a string) gives the default,
// never a converted value, so a key that changed meaning cannot feed the game nonsense.
int Preferences::GetInt(const std::string& key, int defaultValue) {
    return GetAs<int>(key, defaultValue);
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return GetAs<std::string>(key, defaultValue);
}

void Preferences::SetInt(const std::string& key, int value) {
    Store().Set(key, PreferenceValue(std::in_place_type<int>, value));
}

void Preferences::SetFloat(const std::string& key, float value) {
    Store().Set(key, PreferenceValue(std::in_place_type<float>, value));
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Store().Set(key, PreferenceValue(std::in_place_type<std::string>, value));
}

bool Preferences::HasKey(const std::string& key) { return Store().Get(key).has_value(); }

void Preferences::DeleteKey(const std::string& key) { Store().Delete(key); }

void Preferences::DeleteAll() { Store().DeleteAll(); }

void Preferences::Checkpoint() { Store().Checkpoint(); }

void Preferences::UseStore(std::unique_ptr<PreferenceStore> store) {
    // Never left without a store: a null one falls back to memory.
    CurrentStore() = store ? std::move(store) : MakeMemoryPreferenceStore();
}

PreferenceStore& Preferences::Store() { return *CurrentStore(); }

std::string Preferences::DefaultFilePath() {
    const char* explicitPath = std::getenv("GAME_PREFS_PATH");
    if (explicitPath != nullptr && explicitPath[0] != '\0') {
        return explicitPath;
    }
    return GameUserFolder("XDG_DATA_HOME", ".local/share") + "/preferences.db";
}

void Preferences::OpenDefaultStore() { UseStore(OpenFilePreferenceStore(DefaultFilePath())); }

}  // namespace platform
