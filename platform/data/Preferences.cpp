#include "platform/data/Preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <utility>
#include <vector>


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

// Long enough to ride out another game process writing or checkpointing the same file, short
// enough that a stuck process shows up as an error instead of a frozen game.
constexpr int kBusyTimeoutMs = 5000;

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

// Creates the table in a new file, or checks that an existing file holds our table. Runs as
// one write transaction so that two game processes opening a new file at once cannot see each
// other's half-made schema.
void PrepareSchema(sqlite3* db, const std::string& path) {
    Execute(db, path, "BEGIN IMMEDIATE");
    std::vector<std::string> columns =
        QueryColumn(db, path, "PRAGMA table_info(preferences)", 1);
    if (columns.empty()) {
        if (!QueryColumn(db, path, "SELECT name FROM sqlite_schema").empty()) {
            throw NotAStore("it is a database without a preferences table");
        }
        Execute(db, path, kCreateTable);
    } else if (columns != std::vector<std::string>{"key", "type", "value"}) {
        throw NotAStore("its preferences table has other columns than key, type, value");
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

// Opens the file and checks it is one of our stores. Throws NotAStore for a damaged or
// foreign file and PreferenceError for everything else.
Connection OpenConnection(const std::string& path) {
    if (LacksSqliteHeader(path)) {
        throw NotAStore("file is not a database: it does not begin with the SQLite header");
    }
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
    std::vector<std::string> mode = QueryColumn(raw, path, "PRAGMA journal_mode=WAL");
    if (mode.empty() || mode.front() != "wal") {
        throw PreferenceError("Preference store " + path + ": cannot use WAL journal mode here");
    }
    // NORMAL, not FULL: in WAL mode a commit is in the operating system's hands when Set
    // returns, so it survives the game being killed or crashing at any point; only a power
    // cut or kernel crash can lose the last commits, and even then the file stays consistent.
    // FULL would add an fsync to every Set, and Set runs on the game's frame thread.
    Execute(raw, path, "PRAGMA synchronous=NORMAL");
    std::vector<std::string> check = QueryColumn(raw, path, "PRAGMA quick_check");
    if (check.size() != 1 || check.front() != "ok") {
        throw NotAStore("integrity check failed: " + OneLine(check));
    }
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
    FilePreferenceStore(std::string path, Connection db)
        : _path(std::move(path)),
          _db(std::move(db)),
          _select(Prepare(_db.get(), _path, "SELECT type, value FROM preferences WHERE key = ?1")),
          _upsert(Prepare(_db.get(), _path,
                          "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
                          " ON CONFLICT (key) DO UPDATE SET type = ?2, value = ?3")),
          _delete(Prepare(_db.get(), _path, "DELETE FROM preferences WHERE key = ?1")),
          _deleteAll(Prepare(_db.get(), _path, "DELETE FROM preferences")) {}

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
    try {
        return std::make_unique<FilePreferenceStore>(path, OpenConnection(path));
    } catch (const NotAStore& damaged) {
        std::string movedTo = MoveAside(path);
        Log::Error("Preference store " + path + " is not a valid store (" + damaged.what() +
                   "); moved it aside to " + movedTo + " and started a fresh store");
    }
    try {
        return std::make_unique<FilePreferenceStore>(path, OpenConnection(path));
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
