#pragma once
// The player's preference store: ints, floats and strings under string keys, written through
// at once so that progress survives a crash. The file store runs on SQLite in WAL mode in the
// user's data folder; tests use the in-memory store or a file of their own.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace platform {

// A store that cannot be opened or written. The message names the file and what went wrong.
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PreferenceValue = std::variant<int, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Throws PreferenceError when the store cannot be read: a read error must never pass for
    // a missing key, or the game would write its defaults over the player's progress.
    virtual std::optional<PreferenceValue> Get(const std::string& key) const = 0;
    // Throws PreferenceError when the value cannot be written.
    virtual void Set(const std::string& key, const PreferenceValue& value) = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Puts every write so far into the main file, where damage to the write-ahead log cannot
    // take it back; for progress that matters. Never throws: the writes are already made.
    virtual void Checkpoint() {}
};

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore();
// Opens or creates the SQLite store at `path` (creating its folder). A file that is not a
// readable store is moved aside, unchanged, to `path` + ".corrupt-<time>" with an error
// logged naming both files, and a fresh store is created in its place; nothing is
// overwritten silently. Changes lost to a damaged write-ahead log are logged. One process at
// a time holds a store, by a lock on `path` + ".lock": while another process holds it, this
// throws PreferenceError saying so. Throws PreferenceError when no store can be opened.
std::unique_ptr<PreferenceStore> OpenFilePreferenceStore(const std::string& path);

class Preferences {
public:
    // Reads: a missing key, or a key holding another type, gives the default (GetInt on a
    // float key gives the default, not the float cut to an int).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Writes go to the store at once; they throw PreferenceError when the store fails.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // See PreferenceStore::Checkpoint.
    static void Checkpoint();

    // The store in use; an in-memory store until one is set.
    static void UseStore(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Store();
    // $GAME_PREFS_PATH if set, else $XDG_DATA_HOME/sticksiege/preferences.db,
    // else ~/.local/share/sticksiege/preferences.db.
    static std::string DefaultFilePath();
    static void OpenDefaultStore();
};

}  // namespace platform
