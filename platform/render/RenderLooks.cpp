// Look definitions of stick figures: assets/looks/<name>.json (see platform/render/Render.h).
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/Resources.h"
#include "platform/render/Render.h"

namespace platform {
namespace {

using nlohmann::json;

// Turns a look's JSON file into an immutable LookDefinition and shares it through a cache guarded
// by a mutex. LoadLook tries the cache first; on a miss ReadLookFile parses the text and
// LookReader checks every field against the name tables and ranges below. Defaults come from the
// body kind through LookProportions::For, and the file's own values then replace them. Unreadable
// files, bad JSON, unknown fields and out-of-range values end in a LoadError, so a look is never
// cached half read. ClearLookCache empties the cache, after which the next load reads from disk
// again.
struct NamedBody {
    const char* name;
    BodyKind kind;
};
constexpr NamedBody kBodies[] = {{"humanoid", BodyKind::Humanoid},
                                 {"giant", BodyKind::Giant},
                                 {"quadruped", BodyKind::Quadruped},
                                 {"spider", BodyKind::Spider},
                                 {"machine", BodyKind::Machine}};

struct NamedWeapon {
    const char* name;
    WeaponKind kind;
};
// Choice accepts exactly these spellings, case included, and lists them in table order when a name
// is unknown.
constexpr NamedWeapon kWeapons[] = {{"none", WeaponKind::None},
                                    {"sword", WeaponKind::Sword},
                                    {"bow", WeaponKind::Bow},
                                    {"gun", WeaponKind::Gun},
                                    {"shield", WeaponKind::Shield}};

// Reads one file's fields, naming the file and the field in every complaint.
class LookReader {
public:
    explicit LookReader(std::string file) : _file(std::move(file)) {}

    // Never returns, so callers can use a value right after their check, and Choice needs no
    // return after its last line.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw LoadError(_file + ": " + field + ": " + what);
    }

    float Number(const json& value, const std::string& field, bool positive) const {
        if (!value.is_number()) Fail(field, "expected a number");
        float v = value.get<float>();
        // Tested after the conversion to float, so a tiny value such as 1e-60, which rounds to 0,
        // is refused as well. Written as !(v > 0), the test would also refuse NaN.
        if (positive && !(v > 0)) Fail(field, "must be greater than 0");
        return v;
    }

    Color ReadColor(const json& value, const std::string& field) const {
        // The size check also keeps the loop below within the four elements of c.
        if (!value.is_array() || value.size() < 3 || value.size() > 4) {
            Fail(field, "expected a colour [r, g, b] or [r, g, b, a]");
        }
        // Alpha stays 1 when only three parts are given: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6,
        // 1).
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            c[i] = Number(value[i], field + "[" + std::to_string(i) + "]", false);
            if (c[i] < 0 || c[i] > 1) Fail(field, "colour parts lie between 0 and 1");
        }
        return {c[0], c[1], c[2], c[3]};
    }

    // The return type is deduced from the table's kind member, so one template serves both kBodies
    // and kWeapons. The names passed over are collected on the way, ready for the error message if
    // nothing matches.
    template <class Named, std::size_t N>
    auto Choice(const json& value, const std::string& field, const Named (&names)[N],
                const char* what) const {
        if (!value.is_string()) Fail(field, "expected a string");
        std::string text = value.get<std::string>();
        std::string known;
        for (const Named& n : names) {
            if (text == n.name) return n.kind;
            known += known.empty() ? n.name : std::string(", ") + n.name;
        }
        Fail(field, "unknown " + std::string(what) + " '" + text + "' (known: " + known + ")");
    }

    // Expects p to hold the defaults of the body kind already: only members named in the file are
    // overwritten, the others keep their value.
    void ReadProportions(const json& value, LookProportions& p) const {
        if (!value.is_object()) Fail("proportions", "expected an object");
        // Pairs each JSON key with the address of its member in p, so a new proportion needs one
        // more entry here to be readable.
        const std::pair<const char*, float*> fields[] = {
            {"legLength", &p.legLength},   {"torsoLength", &p.torsoLength},
            {"armLength", &p.armLength},   {"headSize", &p.headSize},
            {"thickness", &p.thickness},   {"bodyLength", &p.bodyLength}};
        for (const auto& [key, item] : value.items()) {
            float* target = nullptr;
            for (const auto& [name, member] : fields) {
                if (key == name) target = member;
            }
            if (!target) Fail("proportions." + key, "unknown field");
            *target = Number(item, "proportions." + key, true);
        }
    }

    LookDefinition Read(const json& root, const std::string& name) const {
        if (!root.is_object()) Fail("(top)", "expected an object");
        LookDefinition look;
        look.name = name;
        // The body kind decides the default build, so it is read before the proportions.
        if (root.contains("body")) look.body = Choice(root["body"], "body", kBodies, "body kind");
        look.proportions = LookProportions::For(look.body);
        // Set ahead of the loop so that a "size" in the file still wins: a giant without one gets
        // 3.4, a giant with "size": 2 gets 2.
        if (look.body == BodyKind::Giant) look.size = 3.4f;
        for (const auto& [key, value] : root.items()) {
            if (key == "body") continue;
            if (key == "size") {
                look.size = Number(value, key, true);
            } else if (key == "color") {
                look.color = ReadColor(value, key);
            } else if (key == "weapon") {
                look.weapon = Choice(value, key, kWeapons, "weapon");
            } else if (key == "weaponColor") {
                look.weaponColor = ReadColor(value, key);
            } else if (key == "proportions") {
                ReadProportions(value, look.proportions);
            } else {
                // Unknown keys are errors, so a misspelt "colour" is reported instead of silently
                // leaving the default colour.
                Fail(key, "unknown field");
            }
        }
        return look;
    }

private:
    std::string _file;
};

std::shared_ptr<const LookDefinition> ReadLookFile(const std::string& file,
                                                   const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file + ": cannot open the look file");
    std::stringstream text;
    text << in.rdbuf();
    json root;
    // Only parse errors are translated here; an empty file is one of them. Complaints about the
    // content come from LookReader below, already as LoadError.
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw LoadError(file + ": not valid JSON: " + e.what());
    }
    return std::make_shared<const LookDefinition>(LookReader(file).Read(root, name));
}

// The mutex must be held for every access to byFile. Values are shared pointers to const, so a
// look handed out stays valid after its entry is replaced or cleared.
struct LookCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const LookDefinition>, std::less<>> byFile;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
LookCache& Cache() {
    static LookCache cache;
    return cache;
}

}  // namespace

// Kinds that leave a member unset, such as bodyLength for Giant, keep the value LookProportions
// starts with; Humanoid keeps all of them.
LookProportions LookProportions::For(BodyKind body) {
    LookProportions p;
    switch (body) {
        case BodyKind::Humanoid:
            break;
        case BodyKind::Giant:
            p.legLength = 0.44f;
            p.torsoLength = 0.34f;
            p.armLength = 0.46f;
            p.headSize = 0.12f;
            p.thickness = 0.085f;
            break;
        case BodyKind::Quadruped:
            p.legLength = 0.5f;
            p.torsoLength = 0.28f;  // neck
            p.armLength = 0.5f;     // front legs as long as the hind ones
            p.headSize = 0.2f;
            p.thickness = 0.06f;
            p.bodyLength = 0.95f;
            break;
        case BodyKind::Spider:
            p.legLength = 0.55f;
            p.torsoLength = 0.3f;
            p.armLength = 0.9f;  // leg span from the body
            p.headSize = 0.22f;
            p.thickness = 0.05f;
            p.bodyLength = 0.5f;
            break;
        case BodyKind::Machine:
            p.legLength = 0.3f;    // wheel height
            p.torsoLength = 0.35f; // hull height
            p.armLength = 0.7f;    // barrel
            p.headSize = 0.3f;     // turret
            p.thickness = 0.08f;   // barrel thickness
            p.bodyLength = 1.2f;
            break;
    }
    return p;
}

std::shared_ptr<const LookDefinition> LoadLook(const std::string& name) {
    if (name.empty()) throw LoadError("assets/looks: a stick figure names no look");
    // The full path is the cache key, so the same name under another assets root gets its own
    // entry.
    const std::string file = Resources::AssetsRoot() + "/looks/" + name + ".json";
    auto& cache = Cache();
    {
        // The lock covers only the lookup and is released before the disk is read, so a slow load
        // doesn't hold up looks already cached. Two threads missing the same file may both read
        // it; each gets a complete look, and the later one stays in the cache.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.byFile.find(file); it != cache.byFile.end()) return it->second;
    }
    if (!std::filesystem::exists(file)) throw LoadError(file + ": no such look file");
    auto look = ReadLookFile(file, name);
    std::lock_guard lock(cache.mutex);
    // Reached only after a successful read. A failed load leaves no entry, so the next call tries
    // the file again.
    cache.byFile[file] = look;
    return look;
}

// Needed for edits to a look file to be seen, since LoadLook doesn't compare a cached entry with
// the disk.
void ClearLookCache() {
    auto& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.byFile.clear();
}

}  // namespace platform
