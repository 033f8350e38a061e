/*
 * Turns resource paths into parsed templates, and templates into live objects. A load looks in the
 * cache first; on a miss it parses the file, loads its base by the same route, and merges the two
 * documents before the object tree is built. The cache, the assets root and the chain of loads in
 * progress share one static state without a lock. Both Instantiate overloads end in the same build
 * step, which places the root before it activates anything.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/data/ObjectPlan.h"
#include "platform/data/PlanParser.h"

namespace platform {
namespace {

struct CachedTemplate {
    TemplatePtr loaded;
    plan::Json document;  // merged with its bases, without "extends": what derived files extend
};

struct ResourceState {
    std::string root = GAME_ASSETS_DIR;
    // Map entries keep their address while others are added, so a pointer from LoadCached survives
    // further loads until the cache is cleared. The transparent comparison lets a string_view be
    // looked up without a copy.
    std::map<std::string, CachedTemplate, std::less<>> cache;
    std::vector<std::string> loading;  // the chain of bases being loaded, to catch rings
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::string FilePath(std::string_view path) {
    return State().root + "/resources/" + std::string(path) + ".json";
}

std::string LastPart(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Keeps a path on the chain for as long as its parse runs. The destructor also pops when the parse
// throws; otherwise the next load of that path would be reported as a ring.
class LoadingGuard {
public:
    explicit LoadingGuard(std::string path) { State().loading.push_back(std::move(path)); }
    ~LoadingGuard() { State().loading.pop_back(); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

const CachedTemplate* LoadCached(std::string_view path);

// With A, B, C loading and C extending B, this gives "B -> C -> B"; A leads to the ring but is not
// part of it.
std::string Ring(const std::vector<std::string>& loading, const std::string& base) {
    std::string ring;
    for (auto it = std::find(loading.begin(), loading.end(), base); it != loading.end(); ++it) {
        ring += *it + " -> ";
    }
    return ring + base;
}

plan::Json Extend(const plan::Json& doc, const plan::PlanParser& parser) {
    const plan::Json& extends = doc.at("extends");
    if (!extends.is_string()) parser.Fail("extends", "expected a template path");
    const std::string base = extends.get<std::string>();
    const auto& loading = State().loading;
    // Must come before LoadCached: a template still being parsed is not in the cache yet, so a
    // ring would recurse without end.
    if (std::find(loading.begin(), loading.end(), base) != loading.end()) {
        parser.Fail("extends", "templates extend each other in a ring: " + Ring(loading, base));
    }
    const CachedTemplate* loadedBase = LoadCached(base);
    if (!loadedBase) parser.Fail("extends", "no template '" + base + "'");
    plan::Json own = doc;
    own.erase("extends");
    return plan::MergeTemplates(loadedBase->document, own);
}

CachedTemplate Parse(const std::string& path) {
    const std::string file = FilePath(path);
    plan::Json doc = plan::ParseJsonFile(file);
    plan::PlanParser parser(file, plan::RefScope::Template);
    if (!doc.is_object()) parser.Fail("", "expected an object (a template)");
    if (doc.contains("extends")) doc = Extend(doc, parser);
    parser.ParseObject(doc, -1, "", LastPart(path));
    parser.ResolveReferences();
    auto loaded = std::make_shared<const Template>(path, file, std::move(parser.Tree()));
    return CachedTemplate{std::move(loaded), std::move(doc)};
}

// Misses and failures are not cached: a missing file gives null and a broken one throws before the
// emplace, so the next call looks at the disk again.
const CachedTemplate* LoadCached(std::string_view path) {
    ResourceState& s = State();
    if (auto it = s.cache.find(path); it != s.cache.end()) return &it->second;
    if (!Resources::Exists(path)) return nullptr;
    LoadingGuard guard{std::string(path)};
    CachedTemplate parsed = Parse(std::string(path));
    return &s.cache.emplace(std::string(path), std::move(parsed)).first->second;
}

GameObject* Build(const TemplatePtr& source, const Vec3* position, const Quat* rotation) {
    if (!source) throw MissingTemplateError("Instantiate: the template is missing (null)");
    plan::PlanBuilder builder(source->Tree(), source->File());
    builder.Prepare();
    std::vector<GameObject*> roots = builder.Create();
    GameObject* root = roots.front();
    // A null position or rotation leaves the template's own value in place.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    builder.Activate(roots);
    return root;
}

}  // namespace

TemplatePtr Resources::Load(std::string_view path) {
    const CachedTemplate* cached = LoadCached(path);
    return cached ? cached->loaded : nullptr;
}

bool Resources::Exists(std::string_view path) {
    if (path.empty()) return false;
    // With an error code the check does not throw on a file system error; such a path counts as
    // absent.
    std::error_code error;
    return std::filesystem::is_regular_file(FilePath(path), error);
}

void Resources::SetAssetsRoot(std::string root) {
    State().root = std::move(root);
    State().cache.clear();  // the same paths name other files now
}

const std::string& Resources::AssetsRoot() { return State().root; }

// Drops only the cache's share: a TemplatePtr still held elsewhere stays valid.
void Resources::ClearCache() { State().cache.clear(); }

GameObject* Instantiate(const TemplatePtr& source) { return Build(source, nullptr, nullptr); }

GameObject* Instantiate(const TemplatePtr& source, Vec3 position, Quat rotation) {
    return Build(source, &position, &rotation);
}

}  // namespace platform
