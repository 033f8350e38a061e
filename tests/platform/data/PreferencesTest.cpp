/*
 * Tests preferences on three levels: behaviour shared by the memory and the file store, the SQLite
 * file store alone, and the static facade over whichever store is in use. The file tests create
 * real trouble in temporary folders: damaged bytes, killed or competing child processes and locks
 * taken through plain SQLite. A file store holds its file for as long as the object lives, so a
 * test ends one store, by scope, temporary or reset, before it opens the same path again.
 * LogCapture tells a quiet open from one that reported damage.
 */
#include "platform/data/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "prefs-XXXXXX";
        // mkdtemp replaces the six X in place, so it needs a writable string, which holds the real
        // folder name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        }
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing; an exception
        // leaving a destructor would end the whole test program.
        fs::remove_all(_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return _path + "/" + name; }
    const std::string& Root() const { return _path; }

private:
    std::string _path;
};

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, which the comparisons of moved files need.
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : _name(std::move(name)) {
        // The old value is copied at once because setenv may invalidate the pointer from getenv. A
        // variable that did not exist leaves _old empty, so the destructor unsets it again instead
        // of leaving it set to an empty text.
        const char* old = std::getenv(_name.c_str());
        if (old != nullptr) {
            _old = old;
        }
        value != nullptr ? setenv(_name.c_str(), value, 1) : unsetenv(_name.c_str());
    }
    ~ScopedEnv() { _old ? setenv(_name.c_str(), _old->c_str(), 1) : unsetenv(_name.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

// Runs `body` in a forked child that ends with its return value as exit code.
pid_t RunChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        int code = 1;
        // An exception must not get out of the child's body: it would unwind into the child's copy
        // of the test runner, which would go on as a second run.
        try {
            code = body();
        } catch (...) {
            code = 3;
        }
        // Unlike exit, _exit skips the exit handlers and does not flush the output buffers copied
        // from the parent, whose pending text would otherwise be printed twice.
        _exit(code);
    }
    return child;
}

// Gives the exit code, or -1 if a signal ended the child, so a crash cannot be mistaken for one of
// the agreed codes.
int WaitForExit(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Floats compare by value, keeping the sign of zero and treating NaN as equal to NaN.
::testing::AssertionResult SameValue(const PreferenceValue& expected,
                                     const std::optional<PreferenceValue>& actual) {
    if (!actual) {
        return ::testing::AssertionFailure() << "the key is missing";
    }
    // The type is compared before the value, so int 3 never passes for 3.0f, and std::get below
    // cannot meet another type.
    if (actual->index() != expected.index()) {
        return ::testing::AssertionFailure()
               << "type index " << actual->index() << ", expected " << expected.index();
    }
    if (const float* want = std::get_if<float>(&expected)) {
        float got = std::get<float>(*actual);
        // A plain == would accept 0.0 for -0.0 and reject NaN against NaN.
        bool same = std::isnan(*want) ? std::isnan(got)
                                      : got == *want && std::signbit(got) == std::signbit(*want);
        if (!same) {
            return ::testing::AssertionFailure() << "float " << got << ", expected " << *want;
        }
        return ::testing::AssertionSuccess();
    }
    if (*actual != expected) {
        return ::testing::AssertionFailure() << "a different value";
    }
    return ::testing::AssertionSuccess();
}

struct ValueCase {
    std::string key;
    PreferenceValue value;
};

// Used by both round-trip tests; the keys are distinct because all rows are written before one is
// read. The values sit where a store could lose something: the limits of int, the smallest
// denormal float, and 3.0f, which could come back as an int. The NUL text is given with its
// length, 6 + 1 + 5 = 12, since it would otherwise end after "before", and the quotes would break
// an SQL statement glued together from text.
const std::vector<ValueCase>& ValueCases() {
    static const std::vector<ValueCase> cases = {
        {"int.zero", 0},
        {"int.negative", -42},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.min", std::numeric_limits<int>::min()},
        {"float.half", 0.5f},
        {"float.negativeZero", -0.0f},
        {"float.smallest", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.whole", 3.0f},
        {"string.empty", std::string()},
        {"string.text", std::string("Archer")},
        {"string.cjk", std::string("关卡 7")},
        {"string.embeddedNul", std::string("before\0after", 12)},
        {"string.quotes", std::string("it's \"quoted\"; DROP TABLE preferences;")},
        {"string.long", std::string(100000, 'x')},
        {"", std::string("the empty key is a key like any other")},
        {"键", 7},
    };
    return cases;
}

// ---------------------------------------------------------------------------------------------
// Behaviour every store shares, run on the memory store and on a file store.

enum class StoreKind { Memory, File };

// Runs each TEST_P once per StoreKind, with a new store in a folder of its own.
class PreferenceStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        _store = GetParam() == StoreKind::Memory ? MakeMemoryPreferenceStore()
                                                 : OpenFilePreferenceStore(_folder.Path("p.db"));
    }

    TempFolder _folder;
    // Declared after _folder and so destroyed before it: the store closes its file before the
    // folder is removed.
    std::unique_ptr<PreferenceStore> _store;
};

TEST_P(PreferenceStoreTest, ValuesRoundTripWithTheirType) {
    for (const ValueCase& c : ValueCases()) {
        _store->Set(c.key, c.value);
    }
    // Reading starts only after all writes, so a key that overwrote another one would show up
    // here.
    for (const ValueCase& c : ValueCases()) {
        EXPECT_TRUE(SameValue(c.value, _store->Get(c.key))) << "key '" << c.key << "'";
    }
}

TEST_P(PreferenceStoreTest, SetReplacesValueAndType) {
    _store->Set("volume", 3);
    // The type changes along with the value, from int to float to text; a type left over from the
    // previous write would fail SameValue on its index.
    _store->Set("volume", 0.25f);
    EXPECT_TRUE(SameValue(0.25f, _store->Get("volume")));
    _store->Set("volume", std::string("loud"));
    EXPECT_TRUE(SameValue(std::string("loud"), _store->Get("volume")));
}

TEST_P(PreferenceStoreTest, DeleteTakesOutOnlyThatKey) {
    _store->Set("a", 1);
    _store->Set("b", 2);
    _store->Delete("a");
    // Deleting a key that was never set is not an error.
    _store->Delete("never-set");
    EXPECT_FALSE(_store->Get("a").has_value());
    EXPECT_TRUE(SameValue(2, _store->Get("b")));
    EXPECT_FALSE(_store->Get("A").has_value()) << "keys are case-sensitive";
}

TEST_P(PreferenceStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    _store->Set("a", 1);
    _store->Set("b", std::string("two"));
    _store->DeleteAll();
    EXPECT_FALSE(_store->Get("a").has_value());
    EXPECT_FALSE(_store->Get("b").has_value());
    _store->Set("a", 5);
    EXPECT_TRUE(SameValue(5, _store->Get("a")));
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreTest,
                         ::testing::Values(StoreKind::Memory, StoreKind::File),
                         [](const auto& info) {
                             // Makes the test names end in Memory or File instead of a number.
                             return info.param == StoreKind::Memory ? "Memory" : "File";
                         });

// ---------------------------------------------------------------------------------------------
// The file store: what is on disk, damaged files, other processes.

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    // Returns full paths, sorted because directory iteration has no fixed order. Sorting also puts
    // a moved file directly before its own -journal and -wal files, since a name comes before the
    // same name with something added.
    std::vector<std::string> MovedAsideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder.Root())) {
            std::string name = entry.path().filename().string();
            // True only if the name starts with the prefix, so the live prefs.db is left out.
            if (name.rfind("prefs.db.corrupt-", 0) == 0) {
                names.push_back(entry.path().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder _folder;
    // Built from _folder, so it has to be declared after it.
    std::string _path = _folder.Path("prefs.db");
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveReopening) {
    // The temporary store closes at the end of this statement, so the block below opens the file
    // again with a value from an earlier session in it.
    OpenFilePreferenceStore(_path)->Set("overwritten", 1);
    {
        auto store = OpenFilePreferenceStore(_path);
        for (const ValueCase& c : ValueCases()) {
            store->Set(c.key, c.value);
        }
        // Replaces the earlier session's 1 and then sets and deletes another key, to see that
        // neither old value comes back on reopening.
        store->Set("overwritten", 2);
        store->Set("deleted", 3);
        store->Delete("deleted");
    }
    LogCapture log;
    auto reopened = OpenFilePreferenceStore(_path);
    for (const ValueCase& c : ValueCases()) {
        EXPECT_TRUE(SameValue(c.value, reopened->Get(c.key))) << "key '" << c.key << "'";
    }
    EXPECT_TRUE(SameValue(2, reopened->Get("overwritten")));
    EXPECT_FALSE(reopened->Get("deleted").has_value());
    // front() is evaluated only if the check fails, and then there is at least one line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(FilePreferenceStoreTest, CreatesMissingFolders) {
    std::string nested = _folder.Path("user/data/sticksiege/prefs.db");
    // None of the folders above the file exists yet, so opening has to create the whole chain.
    OpenFilePreferenceStore(nested)->Set("k", 1);
    EXPECT_TRUE(SameValue(1, OpenFilePreferenceStore(nested)->Get("k")));
}

TEST_F(FilePreferenceStoreTest, EmptyFileBecomesAStoreWithoutBeingMovedAside) {
    // What a first run killed between creating the file and writing to it leaves behind.
    WriteBytes(_path, "");
    LogCapture log;
    // SQLite takes a file of zero length for a new database, so there is no damage to report and
    // nothing to keep.
    OpenFilePreferenceStore(_path)->Set("k", 1);
    EXPECT_TRUE(MovedAsideFiles().empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Damaged files are made without SQLite: a store written by the game, then edited as bytes.
std::string StoreBytes(const std::string& path, int keys) {
    {
        auto store = OpenFilePreferenceStore(path);
        for (int i = 0; i < keys; ++i) {
            // 300 keys with 100 letters each come to about 30000 bytes, which spreads the table
            // over several 4096-byte pages for the damage cases to work on.
            store->Set("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        }
    }  // the last connection to close folds the WAL back into the file
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

// The search goes on behind the inserted text, so it ends even if `to` contains `from`. Callers
// that edit a database must pass texts of equal length, such as "preferences" and "highscoresX"
// with 11 letters each, or every later offset in the file would shift.
std::string ReplaceAll(std::string bytes, const std::string& from, const std::string& to) {
    for (std::size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
    }
    return bytes;
}

// 20250131T235959Z
bool IsUtcStamp(const std::string& text) {
    const std::string shape = "ddddddddTddddddZ";
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A d in the shape accepts one digit, while T and Z must match exactly. The cast is needed
        // because isdigit is undefined for negative char values.
        bool fits = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                    : text[i] == shape[i];
        if (!fits) {
            return false;
        }
    }
    return true;
}

// makeBytes returns the complete content of the damaged file. It may first build a real store at
// scratchPath and edit its bytes; cases that need no store ignore the path.
struct DamageCase {
    std::string name;
    std::function<std::string(const std::string& scratchPath)> makeBytes;
    std::string reason;  // part of the logged error
};

TEST_F(FilePreferenceStoreTest, DamagedFileIsMovedAsideIntactAndAFreshStoreCreated) {
    const std::vector<DamageCase> cases = {
        {"garbage", [](const std::string&) { return std::string(3000, '\x7f') + "save game"; },
         "file is not a database"},
        {"short garbage", [](const std::string&) { return std::string("{\"volume\": 3}"); },
         "file is not a database"},
        {"damaged pages",
         [](const std::string& scratch) {
             // With 300 keys the file is longer than one page, so there is something behind offset
             // 4096 to overwrite.
             std::string bytes = StoreBytes(scratch, 300);
             // Keep the header page, scribble over the table's pages.
             std::fill(bytes.begin() + 4096, bytes.end(), '\x5a');
             return bytes;
         },
         "malformed"},
        {"wrong freelist count",
         [](const std::string& scratch) {
             // Readable, but the header counts free pages the file does not have.
             std::string bytes = StoreBytes(scratch, 300);
             // The free page count is a big-endian number in bytes 36 to 39 of the header, so a 3
             // in the last byte claims three free pages. The stored rows still read well, which is
             // why only an integrity check can notice it.
             bytes[39] = '\x03';
             return bytes;
         },
         "integrity check failed"},
        {"foreign database",
         [](const std::string& scratch) {
             // Renaming the table in place leaves a sound database, so this case is refused for
             // what it contains and not for damage.
             return ReplaceAll(StoreBytes(scratch, 1), "preferences", "highscoresX");
         },
         "without a preferences table"},
        {"other columns",
         [](const std::string& scratch) {
             return ReplaceAll(StoreBytes(scratch, 1), "value", "vxlue");
         },
         "other columns"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the search below finds only what this case moved aside.
        TempFolder folder;
        std::string path = folder.Path("prefs.db");
        std::string bytes = c.makeBytes(folder.Path("scratch.db"));
        WriteBytes(path, bytes);

        // Starts after makeBytes has finished with its scratch store, so the single expected line
        // can only come from the open that follows.
        LogCapture log;
        auto store = OpenFilePreferenceStore(path);

        std::vector<std::string> moved;
        for (const auto& entry : fs::directory_iterator(folder.Root())) {
            if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
                moved.push_back(entry.path().string());
            }
        }
        ASSERT_EQ(moved.size(), 1u);
        // 8 is the length of "corrupt-", so the rest of the name must be the time stamp and
        // nothing more.
        EXPECT_TRUE(IsUtcStamp(moved[0].substr(moved[0].rfind("corrupt-") + 8))) << moved[0];
        EXPECT_EQ(ReadBytes(moved[0]), bytes) << "the damaged file must be kept as it was";

        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0];
        // The moved file's name begins with the same path, so the space after it makes sure that
        // the store's own path is named too.
        EXPECT_NE(line.find(path + " "), std::string::npos) << line;
        EXPECT_NE(line.find(moved[0]), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;

        EXPECT_FALSE(store->Get("key0").has_value());
        store->Set("fresh", 1);
        // Closes the store so that the next line can open the path again and read from disk.
        store.reset();
        EXPECT_TRUE(SameValue(1, OpenFilePreferenceStore(path)->Get("fresh")));
        EXPECT_EQ(log.Lines().size(), 1u) << "the fresh store must open cleanly";
    }
}

TEST_F(FilePreferenceStoreTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    LogCapture log;
    WriteBytes(_path, "first damaged file");
    OpenFilePreferenceStore(_path);
    // Overwrites the fresh store that the first open left behind. The two moves will often fall
    // into the same second, so a time stamp alone could give one name twice and the second move
    // still needs a name of its own.
    WriteBytes(_path, "second damaged file");
    OpenFilePreferenceStore(_path);

    std::vector<std::string> moved = MovedAsideFiles();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    // Names given within one second need not sort in the order of the moves, so the contents are
    // sorted instead.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FilePreferenceStoreTest, JournalFilesGoAsideWithTheDamagedFile) {
    // Left in place, SQLite would take them for the fresh store's own and replay or wipe them.
    WriteBytes(_path, "damaged");
    WriteBytes(_path + "-wal", "the damaged file's write-ahead log");
    WriteBytes(_path + "-journal", "the damaged file's rollback journal");
    OpenFilePreferenceStore(_path)->Set("fresh", 1);

    std::vector<std::string> moved = MovedAsideFiles();
    ASSERT_EQ(moved.size(), 3u);  // sorted: the file, its -journal, its -wal
    EXPECT_EQ(ReadBytes(moved[0]), "damaged");
    // The suffix stays at the very end, behind the stamp, where SQLite looks for the files that
    // belong to a database.
    EXPECT_EQ(moved[1], moved[0] + "-journal");
    EXPECT_EQ(ReadBytes(moved[1]), "the damaged file's rollback journal");
    EXPECT_EQ(moved[2], moved[0] + "-wal");
    EXPECT_EQ(ReadBytes(moved[2]), "the damaged file's write-ahead log");
    EXPECT_TRUE(SameValue(1, OpenFilePreferenceStore(_path)->Get("fresh")));
}

TEST_F(FilePreferenceStoreTest, FolderThatCannotBeCreatedThrowsNamingThePath) {
    // A file where a folder should be: fails the same way for every user, root included.
    WriteBytes(_folder.Path("blocker"), "not a folder");
    std::string path = _folder.Path("blocker/sticksiege/prefs.db");
    try {
        OpenFilePreferenceStore(path);
        FAIL() << "expected PreferenceError";
    } catch (const PreferenceError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

// Two game processes on one store would each write back what they read and lose the
// other's progress: the second one is refused while the first holds the store, and gets it
// once the first is gone.
TEST_F(FilePreferenceStoreTest, SecondProcessIsRefusedWhileTheFirstHoldsTheStore) {
    // Runs in the child and turns the outcome into an exit code: 0 if the open is refused with
    // both the path and the reason, 4 if the message lacks one of them, 5 if the open succeeds.
    // RunChild adds 3 for other exceptions, so these outcomes stay apart.
    auto refused = [this] {
        try {
            OpenFilePreferenceStore(_path);
        } catch (const PreferenceError& e) {
            std::string message = e.what();
            return message.find(_path) != std::string::npos &&
                           message.find("in use by another game process") != std::string::npos
                       ? 0
                       : 4;
        }
        return 5;
    };
    {
        auto first = OpenFilePreferenceStore(_path);
        first->Set("level", 20);
        // The child inherits a copy of first, but RunChild ends it without destroying that copy,
        // so its end does not close the parent's store.
        EXPECT_EQ(WaitForExit(RunChild(refused)), 0);
        EXPECT_EQ(WaitForExit(RunChild(refused)), 0) << "a refusal must not free the lock";
        EXPECT_TRUE(SameValue(20, first->Get("level"))) << "the first store works on";
    }
    // The block above has closed first, so this child may take the store; it closes it again
    // before it exits, which lets the parent open it for the final read.
    EXPECT_EQ(WaitForExit(RunChild([this] {
                  OpenFilePreferenceStore(_path)->Set("level", 21);
                  return 0;
              })),
              0);
    EXPECT_TRUE(SameValue(21, OpenFilePreferenceStore(_path)->Get("level")));
}

// A child writes keys and reports each one after Set returns; it is killed mid-stream. Every
// key it reported must be in the file, as the game promises the player after a win.
TEST_F(FilePreferenceStoreTest, AcknowledgedWritesSurviveAKill) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = RunChild([&] {
        close(acks[0]);
        auto store = OpenFilePreferenceStore(_path);
        // Far more rounds than the child can finish before the kill; if it did finish, it would
        // exit with 0 and fail the signal check below.
        for (int i = 0; i < 10000000; ++i) {
            store->Set("k" + std::to_string(i), i);
            store->Set("last", i);
            // Sent only after both Set calls have returned, so report i vouches for key k<i> and
            // for "last" being at least i. So few bytes go into a pipe in one piece, so the kill
            // cannot leave half a report.
            if (write(acks[1], &i, sizeof i) != sizeof i) {
                return 2;
            }
        }
        return 0;
    });
    // The parent has to give up its copy of the write end, or its last read loop would wait
    // forever: a pipe reports its end only when no writer is left.
    close(acks[1]);

    std::vector<int> acknowledged;
    int index = 0;
    // Waiting for 200 reports makes sure that the kill hits a child that is busy writing.
    while (acknowledged.size() < 200 && read(acks[0], &index, sizeof index) == sizeof index) {
        acknowledged.push_back(index);
    }
    kill(child, SIGKILL);
    // Reports still in the pipe were sent after their Set returned: they count too.
    while (read(acks[0], &index, sizeof index) == sizeof index) {
        acknowledged.push_back(index);
    }
    close(acks[0]);
    int status = 0;
    // Waits until the child is really gone; before that it could still hold the store, and the
    // open below would be refused.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own, status " << status;
    ASSERT_GE(acknowledged.size(), 200u);

    LogCapture log;
    auto store = OpenFilePreferenceStore(_path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (int i : acknowledged) {
        // ASSERT stops at the first lost key instead of reporting each of what may be thousands.
        ASSERT_TRUE(SameValue(i, store->Get("k" + std::to_string(i)))) << "key k" << i;
    }
    std::optional<PreferenceValue> last = store->Get("last");
    ASSERT_TRUE(last && std::holds_alternative<int>(*last));
    // The child may die after setting "last" but before reporting it, so the stored value can be
    // ahead of the last report, but never behind it.
    EXPECT_GE(std::get<int>(*last), acknowledged.back());
}

// Files made or held by SQLite directly, as another program would.
struct RawDatabase {
    explicit RawDatabase(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    }
    ~RawDatabase() { sqlite3_close(db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Run(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // SQLite allocates the message and leaves it to the caller to free; freeing null does
        // nothing, so success needs no separate branch.
        sqlite3_free(error);
    }

    sqlite3* db = nullptr;
};

// The files of a store as a crash at this moment would leave them: main file and log.
void CopyStoreFiles(const std::string& from, const std::string& to) {
    // Must run while a connection is still open, since the last one to close folds the log into
    // the main file. The -shm file can be left out because SQLite rebuilds it from the log.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    if (fs::exists(from + "-wal")) {
        fs::copy_file(from + "-wal", to + "-wal", fs::copy_options::overwrite_existing);
    }
}

// Flips one byte of the first frame's page in the log (past the 32-byte log header and the
// 24-byte frame header), which fails that frame's checksum.
void DamageFirstLogFrame(const std::string& path) {
    std::string wal = ReadBytes(path + "-wal");
    ASSERT_GT(wal.size(), 32u + 24u + 100u) << "the log holds no frame to damage";
    // Offset 32 + 24 + 100 = 156 is byte 100 of the first page image. XOR with 0x55 changes the
    // byte whatever it held. Once a frame's checksum fails, SQLite ignores that frame and those
    // after it.
    wal[32 + 24 + 100] = static_cast<char>(wal[32 + 24 + 100] ^ 0x55);
    WriteBytes(path + "-wal", wal);
}

TEST_F(FilePreferenceStoreTest, CheckpointedProgressSurvivesADamagedLog) {
    // Puts 14 into the main file, as closing the store folds the log back, so a lost update would
    // show as 14 and not as an absent key.
    OpenFilePreferenceStore(_path)->Set("LEVEL", 14);
    const std::string crashed = _folder.Path("crashed.db");
    {
        auto store = OpenFilePreferenceStore(_path);
        store->Set("LEVEL", 20);
        // Moves the 20 into the main file, so damage to the log can cost the volume written
        // afterwards but not the level.
        store->Checkpoint();
        store->Set("volume", 0.5f);  // after the checkpoint: the log holds only this write
        CopyStoreFiles(_path, crashed);
    }
    // The copy may come without a log or with one that is too short to hold a frame; LEVEL must
    // read 20 in either case.
    if (fs::exists(crashed + "-wal") && fs::file_size(crashed + "-wal") > 100) {
        DamageFirstLogFrame(crashed);
    }
    auto store = OpenFilePreferenceStore(crashed);
    EXPECT_TRUE(SameValue(20, store->Get("LEVEL")));
}

TEST_F(FilePreferenceStoreTest, WritesLostToADamagedLogAreLogged) {
    OpenFilePreferenceStore(_path)->Set("LEVEL", 14);
    const std::string crashed = _folder.Path("crashed.db");
    {
        // Another writer that never checkpoints leaves LEVEL 20 only in the log.
        RawDatabase raw(_path);
        raw.Run("PRAGMA wal_autocheckpoint=0");
        raw.Run("UPDATE preferences SET value = 20 WHERE key = 'LEVEL'");
        // Copied before raw closes, because closing the last connection would write the 20 into
        // the main file.
        CopyStoreFiles(_path, crashed);
    }
    DamageFirstLogFrame(crashed);

    LogCapture log;
    auto store = OpenFilePreferenceStore(crashed);
    // With the log's first frame broken, only the 14 in the main file is left. The single UPDATE
    // made above is the one saved change that the log line counts.
    EXPECT_TRUE(SameValue(14, store->Get("LEVEL")));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(crashed + ": its write-ahead log was damaged; 1 saved change"),
              std::string::npos)
        << log.Lines()[0];

    // The undamaged copy of the same moment keeps the write and logs nothing.
    log.Clear();
    // Closed before the copy, so no open store has its files replaced underneath it and the path
    // can be opened again.
    store.reset();
    CopyStoreFiles(_path, crashed);
    EXPECT_TRUE(SameValue(20, OpenFilePreferenceStore(crashed)->Get("LEVEL")));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// Bytes 18 and 19 of the header are SQLite's file format versions: 1 for a rollback journal,
// 2 once the file is switched to WAL.
TEST_F(FilePreferenceStoreTest, ForeignDatabaseGoesAsideWithItsHeaderUnchanged) {
    {
        RawDatabase raw(_path);
        raw.Run("CREATE TABLE highscores (name TEXT, score INTEGER)");
        raw.Run("INSERT INTO highscores VALUES ('ann', 3)");
    }
    const std::string before = ReadBytes(_path);
    // Confirms the starting point, a file in rollback journal mode. Switching it to WAL before
    // looking at its tables would turn both bytes into 2 and fail the byte comparison below.
    ASSERT_EQ(before.substr(18, 2), std::string("\x01\x01", 2));
    LogCapture log;
    OpenFilePreferenceStore(_path)->Set("fresh", 1);
    std::vector<std::string> moved = MovedAsideFiles();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), before);
    // A log beside the moved file would be another sign that the foreign database had been
    // switched to WAL.
    EXPECT_FALSE(fs::exists(moved[0] + "-wal"));
}

// Another program holding the file locked makes a write fail, quickly: the write runs on the
// frame thread and the game must not stand still for seconds.
TEST_F(FilePreferenceStoreTest, WriteToALockedStoreFailsWithoutLongWait) {
    auto store = OpenFilePreferenceStore(_path);
    store->Set("LEVEL", 14);
    RawDatabase raw(_path);
    // Takes SQLite's write lock on a second connection and keeps it until the ROLLBACK below. The
    // store's refusal of a second game process does not keep plain SQLite out.
    raw.Run("BEGIN EXCLUSIVE");
    raw.Run("UPDATE preferences SET value = 15 WHERE key = 'LEVEL'");

    const auto began = std::chrono::steady_clock::now();
    try {
        store->Set("LEVEL", 20);
        FAIL() << "expected PreferenceError";
    } catch (const PreferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write key 'LEVEL'"), std::string::npos)
            << e.what();
    }
    // One second leaves room for a short retry inside the store but not for a wait that the player
    // would notice as a standstill.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    raw.Run("ROLLBACK");
    // The failed write must not spoil the store: the same Set goes through once the lock is gone.
    store->Set("LEVEL", 20);
    EXPECT_TRUE(SameValue(20, store->Get("LEVEL")));
}

// ---------------------------------------------------------------------------------------------
// The static facade the game uses.

class PreferencesTest : public ::testing::Test {
protected:
    // Each test starts on an empty memory store and so does not touch a real preferences file.
    void SetUp() override { Preferences::UseStore(MakeMemoryPreferenceStore()); }
    // Replaces whatever store the test installed, so its values do not reach the next test.
    void TearDown() override { Preferences::UseStore(MakeMemoryPreferenceStore()); }
};

TEST_F(PreferencesTest, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
    Preferences::SetInt("int", 7);
    Preferences::SetFloat("float", 2.5f);
    Preferences::SetString("string", "Knight");

    // One key read through all three getters, with the result each must give. The key "float"
    // holds 2.5, so GetFloat returns that, while GetInt returns its default -1 and not a converted
    // 2.
    struct Read {
        std::string key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults used below: -1, -1.5f, "default". A float never reads as an int (and back).
    const std::vector<Read> reads = {
        {"int", 7, -1.5f, "default"},
        {"float", -1, 2.5f, "default"},
        {"string", -1, -1.5f, "Knight"},
        {"missing", -1, -1.5f, "default"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(Preferences::GetInt(r.key, -1), r.asInt);
        EXPECT_EQ(Preferences::GetFloat(r.key, -1.5f), r.asFloat);
        EXPECT_EQ(Preferences::GetString(r.key, "default"), r.asString);
    }
    // Without a default argument the getters fall back to zero or an empty text.
    EXPECT_EQ(Preferences::GetInt("missing"), 0);
    EXPECT_EQ(Preferences::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Preferences::GetString("missing"), "");
}

TEST_F(PreferencesTest, HasKeyDeleteKeyAndDeleteAll) {
    Preferences::SetInt("level", 3);
    Preferences::SetString("name", "Ana");
    EXPECT_TRUE(Preferences::HasKey("level"));
    EXPECT_FALSE(Preferences::HasKey("gold"));

    Preferences::DeleteKey("level");
    EXPECT_FALSE(Preferences::HasKey("level"));
    EXPECT_TRUE(Preferences::HasKey("name"));

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("name"));
}

TEST_F(PreferencesTest, UseStoreSwitchesWhereValuesGo) {
    auto store = MakeMemoryPreferenceStore();
    // Taken before the move, which leaves `store` null. The facade owns the object from then on,
    // so this pointer is good only while that store stays in use.
    PreferenceStore* raw = store.get();
    Preferences::UseStore(std::move(store));
    Preferences::SetInt("gold", 50);
    EXPECT_EQ(&Preferences::Store(), raw);
    EXPECT_TRUE(SameValue(50, raw->Get("gold")));
}

TEST_F(PreferencesTest, DefaultFilePathFollowsTheEnvironment) {
    // A null member unsets the variable and an empty text sets it to nothing; both count as not
    // given. GAME_PREFS_PATH is taken as the whole file path, while XDG_DATA_HOME and then HOME
    // only supply the base folder.
    struct PathCase {
        const char* prefsPath;
        const char* dataHome;
        const char* home;
        std::string expected;
    };
    const std::vector<PathCase> cases = {
        {"/games/prefs.db", "/data", "/home/ana", "/games/prefs.db"},
        {nullptr, "/data", "/home/ana", "/data/sticksiege/preferences.db"},
        {"", "/data", "/home/ana", "/data/sticksiege/preferences.db"},
        {nullptr, nullptr, "/home/ana", "/home/ana/.local/share/sticksiege/preferences.db"},
        {nullptr, "", "/home/ana", "/home/ana/.local/share/sticksiege/preferences.db"},
        // The XDG rules say a relative base folder is to be ignored.
        {nullptr, "data", "/home/ana", "/home/ana/.local/share/sticksiege/preferences.db"},
    };
    for (const PathCase& c : cases) {
        // The three guards end with each round and restore the environment, so no case sees the
        // variables of the one before.
        ScopedEnv prefs("GAME_PREFS_PATH", c.prefsPath);
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Preferences::DefaultFilePath(), c.expected) << c.expected;
    }
}

TEST_F(PreferencesTest, OpenDefaultStoreWritesTheDefaultFile) {
    TempFolder folder;
    std::string path = folder.Path("profile/prefs.db");
    ScopedEnv prefs("GAME_PREFS_PATH", path.c_str());
    Preferences::OpenDefaultStore();
    Preferences::SetInt("campaign.level", 12);
    Preferences::UseStore(MakeMemoryPreferenceStore());  // closes the file

    // Reading through a separate store shows that the value reached the file named by the
    // variable, in a folder that did not exist before.
    EXPECT_TRUE(SameValue(12, OpenFilePreferenceStore(path)->Get("campaign.level")));
}

}  // namespace
}  // namespace platform
