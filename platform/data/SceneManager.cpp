/*
 * Finds scene files by name or number and replaces the running scene. LoadScene only checks that
 * the file is there and records the name; ProcessPendingLoad later takes that name and hands it to
 * LoadSceneNow, which parses and prepares the new scene before it unloads the old one. Numbers are
 * positions in a list of names that is read again when its file changes. The request, the active
 * name and the list share one static state.
 */
#include "platform/data/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectPlan.h"
#include "platform/data/PlanParser.h"
#include "platform/data/Resources.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct SceneIndex {
    std::vector<std::string> names;
    // The file the names came from, as it was then: it is read again when it changes.
    std::string file;
    fs::file_time_type writeTime;
    std::uintmax_t size = 0;
    bool read = false;
};

struct SceneState {
    // Holds one request: a second LoadScene before it is processed replaces the first.
    std::optional<std::string> pending;
    std::string active;
    SceneIndex index;
};

SceneState& State() {
    static SceneState state;
    return state;
}

std::string SceneFile(const std::string& name) {
    return Resources::AssetsRoot() + "/scenes/" + name + ".json";
}

// The empty name is refused first, as it would otherwise look for a file called ".json".
bool SceneExists(const std::string& name) {
    std::error_code error;
    return !name.empty() && fs::is_regular_file(SceneFile(name), error);
}

// All or nothing: ["Menu", 3] throws at "[1]" and "Menu" is not returned either. Whether the named
// scenes exist is not checked here.
std::vector<std::string> ReadSceneNames(const std::string& file) {
    plan::Json j = plan::ParseJsonFile(file);
    if (!j.is_array()) throw LoadError(file + ": expected a list of scene names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) {
            throw LoadError(file + ": [" + std::to_string(i) + "]: expected a scene name");
        }
        names.push_back(j[i].get<std::string>());
    }
    return names;
}

void RefreshIndex(SceneIndex& index) {
    const std::string file = Resources::AssetsRoot() + "/scenes/scenes.json";
    std::error_code timeError, sizeError;
    auto time = fs::last_write_time(file, timeError);
    auto size = fs::file_size(file, sizeError);
    // The path is compared too, since a new assets root can bring a file of equal time and size.
    // For a missing file both calls return fixed error values, so the empty list also counts as
    // current.
    if (index.read && index.file == file && index.writeTime == time && index.size == size) return;
    // Stored before the read, so a broken list is logged once and stays empty until the file
    // changes, not logged again at each call.
    index = SceneIndex{{}, file, time, size, true};
    if (timeError) return;  // no index file: no scenes by number
    try {
        index.names = ReadSceneNames(file);
    } catch (const LoadError& e) {
        Log::Error(std::string("SceneManager: ") + e.what());
    }
}

// The scene's objects, checked, with every template they need loaded: what may fail fails
// here, while the current scene is still whole.
plan::TreePlan ParseScene(const std::string& file) {
    plan::Json doc = plan::ParseJsonFile(file);
    plan::PlanParser parser(file, plan::RefScope::Scene);
    if (!doc.is_object()) parser.Fail("", "expected an object {\"objects\": [...]}");
    for (const auto& entry : doc.items()) {
        if (entry.key() != "objects") parser.Fail(entry.key(), "unknown key (expected objects)");
    }
    // A document without "objects" is accepted and gives a scene with no objects.
    auto objects = doc.find("objects");
    if (objects != doc.end()) {
        if (!objects->is_array()) parser.Fail("objects", "expected a list of objects");
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const plan::Json& entry = (*objects)[i];
            // Error messages locate an entry by number, such as "objects[2]", unless it has a
            // name, as in "objects[Gate]".
            std::string where = "objects[" + std::to_string(i) + "]";
            if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
                where = "objects[" + entry["name"].get<std::string>() + "]";
            }
            if (entry.is_object() && entry.contains("template")) {
                parser.ParseTemplateEntry(entry, where);
            } else {
                parser.ParseObject(entry, -1, where, "GameObject");
            }
        }
    }
    // Runs after the loop because a reference may name an object listed further down.
    parser.ResolveReferences();
    return std::move(parser.Tree());
}

}  // namespace

// On failure an earlier pending request is left as it was.
bool SceneManager::LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("LoadScene: no scene '" + name + "' (" + SceneFile(name) + " is missing)");
        return false;
    }
    State().pending = name;
    return true;
}

bool SceneManager::LoadScene(int index) {
    const auto& names = SceneNames();
    // With three names, 0 to 2 are valid. The sign is tested before the index is used on the
    // vector.
    if (index < 0 || index >= static_cast<int>(names.size())) {
        Log::Error("LoadScene: no scene at index " + std::to_string(index) + " (scenes.json has " +
                   std::to_string(names.size()) + ")");
        return false;
    }
    return LoadScene(names[index]);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    // Checked again because the file can disappear between the request and the load, and because
    // this can be called directly.
    if (!SceneExists(name)) {
        Log::Error("LoadScene: no scene '" + name + "' (" + SceneFile(name) + " is missing)");
        return;
    }
    const std::string file = SceneFile(name);
    // Both are declared outside the try block because objects are created after it. The tree comes
    // first so that it outlives the builder.
    plan::TreePlan tree;
    std::optional<plan::PlanBuilder> builder;
    try {
        tree = ParseScene(file);
        builder.emplace(tree, file);
        builder->Prepare();
    } catch (const LoadError& e) {
        Log::Error(std::string("LoadScene: ") + e.what());
        return;
    }
    // No way back from here: the old scene goes. The active name is set before creation, so code
    // that asks for it while the objects are activated gets the new scene.
    World::UnloadScene();
    World::ResetLevelTime();
    State().active = name;
    builder->Activate(builder->Create());
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }

int SceneManager::ActiveSceneIndex() {
    const auto& names = SceneNames();
    auto it = std::find(names.begin(), names.end(), State().active);
    // Gives -1 when the active scene is not in the list; a name listed twice gives its first
    // position.
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The reference is to the shared list, which a later call may refill, so elements should not be
// held across calls.
const std::vector<std::string>& SceneManager::SceneNames() {
    RefreshIndex(State().index);
    return State().index.names;
}

bool SceneManager::HasPendingLoad() { return State().pending.has_value(); }

void SceneManager::ProcessPendingLoad() {
    SceneState& s = State();
    if (!s.pending) return;
    std::string name = std::move(*s.pending);
    // Moving the string out leaves the optional set, so it is reset by hand. Doing this before the
    // load keeps a request made during the load for the next call.
    s.pending.reset();
    LoadSceneNow(name);
}

}  // namespace platform
