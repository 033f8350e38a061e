/*
 * Drives the template loader from JSON text to live objects: a test writes template files, loads
 * them with Resources::Load, then checks either what Instantiate builds or the text of the
 * LoadError. The component types declared here exist to be filled, and RegisterTestTypes ties
 * their members to the names used in the JSON, so it has to run before a template that names them
 * is loaded. Tests share two pieces of state, the type registry and the Resources cache. A
 * rewritten file is seen only after ClearCache, which the cache and range table tests depend on.
 */
#include "platform/data/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Not int-sized on purpose: the loader must write enums through their own type.
enum class Stance : std::uint8_t { Idle, Guard, Charge };

}  // namespace

// A specialisation must be declared in a namespace that encloses platform, so the unnamed
// namespace closes before it and opens again after it. It also has to come before
// RegisterTestTypes, where the Stance fields are first used.
template <>
struct platform::EnumNames<Stance> {
    static const std::vector<std::string>& Get() {
        // The order must match the enumerators, as nothing else links a name to its value:
        // "Charge" at index 2 stands for Stance::Charge. The same order shows up in the error text
        // "expected one of Idle, Guard, Charge".
        static const std::vector<std::string> names{"Idle", "Guard", "Charge"};
        return names;
    }
};

namespace {

class Marker : public Component {
public:
    int id = 0;
};

// Held through a Ref<Marker>: a handle to a base class takes the derived component.
class Beacon : public Marker {};

// Holds each kind of value twice, once as a single member and once as a list, so one template can
// exercise both forms. A kind added here also needs its line in RegisterTestTypes and a value in
// EveryFieldKindFillsItsMember. Vec2 and MethodBinding are covered by Hinge instead.
class Tuning : public Component {
public:
    int count = 0;
    float speed = 0;
    bool armed = false;
    std::string label;
    Vec3 offset;
    Quat facing;
    Color tint;
    Stance stance = Stance::Idle;
    Ref<GameObject> target;
    Ref<Marker> marker;
    TemplateRef projectile;

    std::vector<int> counts;
    std::vector<float> speeds;
    // std::vector<bool> packs its elements and hands out proxies, so an element cannot be filled
    // through a bool reference as in the other lists.
    std::vector<bool> flags;
    std::vector<std::string> labels;
    std::vector<Vec3> points;
    std::vector<Quat> turns;
    std::vector<Color> tints;
    std::vector<Stance> stances;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<Marker>> markers;
    std::vector<TemplateRef> projectiles;
};

// Remembers what its fields held when it woke up.
class Witness : public Component {
public:
    int count = 0;
    Ref<GameObject> target;
    // Starts at -1 so that an Awake that never ran can be told from one that ran too early and saw
    // the default count of 0.
    int countInAwake = -1;
    bool targetInAwake = false;
    // Takes copies, because looking at count and target after Instantiate returns would not show
    // whether they were set before or after this call.
    void Awake() override {
        countInAwake = count;
        targetInAwake = target.Get() != nullptr;
    }
};

// The registered names are the keys of "components" in the JSON. Type and field names also form
// the paths in error messages, such as components.LoaderTuning.count, and the keys of the range
// table, such as LoaderTuning.count. Renaming one here therefore breaks expected texts further
// down.
void RegisterTestTypes() {
    TypeRegistry::Register<Marker>("LoaderMarker").Field("id", &Marker::id);
    // Since id is declared in Marker, &Beacon::id has the type int Marker::*, so Field must accept
    // a pointer to an inherited member.
    TypeRegistry::Register<Beacon>("LoaderBeacon").Field("id", &Beacon::id);
    TypeRegistry::Register<Witness>("LoaderWitness")
        .Field("count", &Witness::count)
        .Field("target", &Witness::target);
    TypeRegistry::Register<Tuning>("LoaderTuning")
        .Field("count", &Tuning::count)
        .Field("speed", &Tuning::speed)
        .Field("armed", &Tuning::armed)
        .Field("label", &Tuning::label)
        .Field("offset", &Tuning::offset)
        .Field("facing", &Tuning::facing)
        .Field("tint", &Tuning::tint)
        .Field("stance", &Tuning::stance)
        .Field("target", &Tuning::target)
        .Field("marker", &Tuning::marker)
        .Field("projectile", &Tuning::projectile)
        .Field("counts", &Tuning::counts)
        .Field("speeds", &Tuning::speeds)
        .Field("flags", &Tuning::flags)
        .Field("labels", &Tuning::labels)
        .Field("points", &Tuning::points)
        .Field("turns", &Tuning::turns)
        .Field("tints", &Tuning::tints)
        .Field("stances", &Tuning::stances)
        .Field("targets", &Tuning::targets)
        .Field("markers", &Tuning::markers)
        .Field("projectiles", &Tuning::projectiles);
}

// Rotations that went through Euler angles or normalising carry rounding errors, so they are
// compared by the angle between them. The type of the first argument selects the overload, which
// lets callers pass a braced list as the second.
bool Near(Quat a, Quat b) { return Quat::Angle(a, b) < 0.1f; }  // degrees
bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }

class ResourcesTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterTestTypes();  // again for every test: registration may run any number of times
        // An empty object is a complete template, as no key is mandatory. The projectile fields
        // below refer to this one by path.
        Template("Kit/Arrow", "{}");
    }

    // A failed EXPECT does not stop the test, so a null template still reaches Instantiate, which
    // throws MissingTemplateError. The path printed here tells which template was absent.
    GameObject* Make(const std::string& path) {
        TemplatePtr t = Resources::Load(path);
        EXPECT_TRUE(t) << path;
        return Instantiate(t);
    }

    // The message of the LoadError that loading `path` throws, or "" when none is thrown.
    static std::string LoadErrorOf(const std::string& path) {
        // Only LoadError is caught, so an exception of another type escapes and fails the test. A
        // path without a template also gives "", because Load returns null for it instead of
        // throwing. Callers that expect an error notice this, as "" cannot start with a file name.
        try {
            Resources::Load(path);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// ---- Fields -----------------------------------------------------------------------------

TEST_F(ResourcesTest, EveryFieldKindFillsItsMember) {
    // The references sit on the root, so "." means Kit itself and "Sight/Lens" walks down through
    // the children by name. Lens is inactive and carries the derived Beacon, so the marker list
    // also covers an inactive target and a component found through its base class.
    Template("Kit/Everything", R"({
        "name": "Kit", "tag": "Knight", "layer": 3,
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": { "LoaderTuning": {
            "count": 7, "speed": 2.5, "armed": true, "label": "bow", "offset": [1, -2, 0.5],
            "facing": [0, 0, 2, 2], "tint": [0.1, 0.2, 0.3], "stance": "Charge",
            "target": "Sight", "marker": "Sight", "projectile": "Kit/Arrow",
            "counts": [1, -2, 3], "speeds": [0.5, 1], "flags": [true, false, true],
            "labels": ["a", "b"], "points": [[1, 0, 0], [0, 1, 0]],
            "turns": [[0, 90, 0], [0, 0, 0, 1]], "tints": [[1, 0, 0, 0.5]],
            "stances": ["Guard", "Idle", "Charge"], "targets": [".", "Sight", null],
            "markers": ["Sight", "Sight/Lens"], "projectiles": ["Kit/Arrow", null] } },
        "children": [ { "name": "Sight", "position": [0, 1, 0],
                        "components": { "LoaderMarker": { "id": 4 } },
                        "children": [ { "name": "Lens", "active": false,
                                        "components": { "LoaderBeacon": { "id": 9 } } } ] } ]
    })");
    GameObject* kit = Make("Kit/Everything");
    ASSERT_TRUE(kit);
    GameObject* sight = kit->FindChild("Sight");
    GameObject* lens = kit->FindChild("Sight/Lens");
    ASSERT_TRUE(sight && lens);

    EXPECT_EQ(kit->name, "Kit");
    EXPECT_EQ(kit->tag, "Knight");
    EXPECT_EQ(kit->layer, 3);
    EXPECT_TRUE(Near(kit->transform().Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(kit->transform().Rotation(), Quat::Euler(0, 90, 0)));
    EXPECT_EQ(kit->transform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(sight->transform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_TRUE(sight->ActiveSelf());
    EXPECT_FALSE(lens->ActiveSelf());

    auto* t = kit->GetComponent<Tuning>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 7);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_TRUE(t->armed);
    EXPECT_EQ(t->label, "bow");
    EXPECT_EQ(t->offset, Vec3(1, -2, 0.5f));
    // Four numbers are read as a quaternion, three as Euler angles in degrees. Here [0, 0, 2, 2]
    // has length sqrt(8), about 2.828, and 2 / 2.828 gives 0.7071.
    EXPECT_TRUE(Near(t->facing, Quat(0, 0, 0.7071068f, 0.7071068f)));  // normalised
    // The JSON gives three numbers, so alpha is filled in as 1. The tints list below passes a
    // fourth, 0.5, to set it.
    EXPECT_EQ(t->tint, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(t->stance, Stance::Charge);
    EXPECT_EQ(t->target.Get(), sight);
    // The JSON names an object, "Sight", but a Ref to a component type ends up at the component of
    // that type on the object.
    EXPECT_EQ(t->marker.Get(), sight->GetComponent<Marker>());
    EXPECT_EQ(t->projectile.path, "Kit/Arrow");
    // Comparing the pointers shows that the field and a direct Load share one cached template, not
    // two equal copies.
    EXPECT_EQ(t->projectile.asset, Resources::Load("Kit/Arrow"));

    EXPECT_EQ(t->counts, (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(t->speeds, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(t->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(t->labels, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->points, (std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}}));
    ASSERT_EQ(t->turns.size(), 2u);
    EXPECT_TRUE(Near(t->turns[0], Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(t->turns[1], Quat::Identity()));
    EXPECT_EQ(t->tints, (std::vector<Color>{{1, 0, 0, 0.5f}}));
    EXPECT_EQ(t->stances, (std::vector<Stance>{Stance::Guard, Stance::Idle, Stance::Charge}));
    ASSERT_EQ(t->targets.size(), 3u);
    EXPECT_EQ(t->targets[0].Get(), kit);
    EXPECT_EQ(t->targets[1].Get(), sight);
    // A null in a list keeps its place as an empty reference, so the list still has three entries
    // and later indices would not shift.
    EXPECT_TRUE(t->targets[2].IsEmpty());
    ASSERT_EQ(t->markers.size(), 2u);
    EXPECT_EQ(t->markers[0].Get(), sight->GetComponent<Marker>());
    // The lookup asks for a Marker and must accept the Beacon on Lens, though it is registered
    // under another name.
    EXPECT_EQ(t->markers[1].Get(), lens->GetComponent<Beacon>());
    EXPECT_EQ(t->markers[1]->id, 9);
    ASSERT_EQ(t->projectiles.size(), 2u);
    EXPECT_EQ(t->projectiles[0].asset, Resources::Load("Kit/Arrow"));
    // A null template also keeps its slot, and the resulting TemplateRef tests as false.
    EXPECT_FALSE(t->projectiles[1]);
}

TEST_F(ResourcesTest, AwakeSeesFilledFieldsAndResolvedReferences) {
    // The target is a child of the object that holds the reference. For Awake to see it, the whole
    // tree has to be built, its fields filled and its paths resolved before Awake is called on the
    // root.
    Template("Kit/Watched", R"({
        "components": { "LoaderWitness": { "count": 3, "target": "Child" } },
        "children": [ { "name": "Child" } ]
    })");
    GameObject* o = Make("Kit/Watched");
    auto* w = o->GetComponent<Witness>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->countInAwake, 3);
    EXPECT_TRUE(w->targetInAwake);
    // An unnamed root takes the last part of its path.
    EXPECT_EQ(o->name, "Watched");
}

TEST_F(ResourcesTest, ReferencesPointIntoTheirOwnInstance) {
    Template("Kit/Pair", R"({
        "components": { "LoaderTuning": { "target": "Hand", "marker": "Hand/Grip",
                                          "targets": ["."] } },
        "children": [ { "name": "Hand", "children": [
            { "name": "Grip", "components": { "LoaderMarker": {} } } ] } ]
    })");
    // Both instances come from the same cached template. Paths therefore have to be resolved anew
    // for each instance; resolving them once in the template would make both point at the same
    // objects.
    GameObject* a = Make("Kit/Pair");
    GameObject* b = Make("Kit/Pair");
    auto* ta = a->GetComponent<Tuning>();
    auto* tb = b->GetComponent<Tuning>();
    EXPECT_EQ(ta->target.Get(), a->FindChild("Hand"));
    EXPECT_EQ(tb->target.Get(), b->FindChild("Hand"));
    EXPECT_EQ(ta->marker.Get(), a->FindChild("Hand/Grip")->GetComponent<Marker>());
    EXPECT_EQ(tb->marker.Get(), b->FindChild("Hand/Grip")->GetComponent<Marker>());
    EXPECT_EQ(ta->targets[0].Get(), a);
    EXPECT_EQ(tb->targets[0].Get(), b);
    // Guards against both lookups agreeing for the wrong reason, for example when FindChild gives
    // null on both sides.
    EXPECT_NE(ta->target.Get(), tb->target.Get());
}

// ---- Extends ----------------------------------------------------------------------------

TEST_F(ResourcesTest, ExtendsMergesFieldsComponentsAndChildren) {
    // The chain has three levels: Captain extends Archer, which extends Base. Each level sets only
    // some keys, so every value checked below shows which level it came from.
    Template("Units/Base", R"({
        "tag": "Unit",
        "components": { "LoaderTuning": { "count": 1, "speed": 2, "labels": ["x", "y"] } },
        "children": [ { "name": "Bow", "position": [1, 0, 0],
                        "components": { "LoaderMarker": { "id": 1 } } },
                      { "name": "Quiver", "components": { "LoaderMarker": { "id": 2 } } } ]
    })");
    Template("Units/Archer", R"({
        "extends": "Units/Base", "name": "Archer",
        "components": { "LoaderTuning": { "count": 5, "labels": ["z"] },
                        "LoaderWitness": { "count": 9 } },
        "children": [ { "name": "Bow", "components": { "LoaderMarker": { "id": 7 } } },
                      { "name": "Arrow" } ]
    })");
    Template("Units/Captain", R"({
        "extends": "Units/Archer", "tag": "Captain",
        "children": [ { "name": "Quiver", "position": [0, 0, -1] } ]
    })");

    GameObject* archer = Make("Units/Archer");
    EXPECT_EQ(archer->name, "Archer");
    EXPECT_EQ(archer->tag, "Unit");
    auto* t = archer->GetComponent<Tuning>();
    // Merging goes down to single fields: Archer's count of 5 wins over 1, while speed, which
    // Archer leaves out, stays at 2 from Base.
    EXPECT_EQ(t->count, 5);
    EXPECT_FLOAT_EQ(t->speed, 2);
    EXPECT_EQ(t->labels, std::vector<std::string>{"z"});  // a list is replaced, not merged
    // Archer's LoaderTuning is merged into the inherited one instead of being added beside it, so
    // there are two components and not three. The newly named one follows the inherited one, which
    // puts Witness at index 1.
    ASSERT_EQ(archer->Components().size(), 2u);
    EXPECT_EQ(dynamic_cast<Witness*>(archer->Components()[1].get())->count, 9);

    std::vector<std::string> children;
    for (const auto& c : archer->Children()) children.push_back(c->name);
    // Children are matched by name. Bow and Quiver keep their places from Base, and Arrow, which
    // matches nothing, is appended.
    EXPECT_EQ(children, (std::vector<std::string>{"Bow", "Quiver", "Arrow"}));
    GameObject* bow = archer->FindChild("Bow");
    // Archer's Bow entry gives no position, so the one from Base survives next to the overridden
    // id.
    EXPECT_EQ(bow->transform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(bow->GetComponent<Marker>()->id, 7);
    EXPECT_EQ(archer->FindChild("Quiver")->GetComponent<Marker>()->id, 2);

    GameObject* captain = Make("Units/Captain");
    EXPECT_EQ(captain->tag, "Captain");
    EXPECT_EQ(captain->GetComponent<Tuning>()->count, 5);
    EXPECT_EQ(captain->FindChild("Bow")->GetComponent<Marker>()->id, 7);
    // Captain only moves the Quiver; its Marker with id 2 comes from Base, two levels up, through
    // an Archer that does not mention it.
    GameObject* quiver = captain->FindChild("Quiver");
    EXPECT_EQ(quiver->transform().LocalPosition(), Vec3(0, 0, -1));
    EXPECT_EQ(quiver->GetComponent<Marker>()->id, 2);
    EXPECT_EQ(captain->Children().size(), 3u);
}

// ---- Errors -----------------------------------------------------------------------------

TEST_F(ResourcesTest, BrokenFilesNameTheFileAndTheField) {
    // These three are written before the loop because cases need them already in place:
    // Bad/Derived extends the broken base, and each half of the ring needs the other.
    Template("Bad/BrokenBase", R"({ "components": { "LoaderMarker": { "idd": 1 } } })");
    Template("Cycle/A", R"({ "extends": "Cycle/B" })");
    Template("Cycle/B", R"({ "extends": "Cycle/A" })");
    struct Case {
        const char* path;
        // Null means that the template was already written above the table.
        const char* text;
        // Differs from path when the fault lies further up the chain. Loading Bad/Derived blames
        // Bad/BrokenBase, and loading Cycle/A blames Cycle/B, whose "extends" closes the ring.
        const char* fileOf;  // the template whose file is blamed
        const char* fragment;
    };
    const Case cases[] = {
        {"Bad/Type", R"({"components": {"Nope": {}}})", "Bad/Type",
         "components.Nope: unknown component type 'Nope'"},
        {"Bad/Field",
         R"({"children": [{"name": "Bow", "components": {"LoaderMarker": {"idd": 1}}}]})",
         "Bad/Field", "children[Bow].components.LoaderMarker.idd: unknown field 'idd'"},
        {"Bad/WrongType", R"({"components": {"LoaderTuning": {"count": "many"}}})",
         "Bad/WrongType", "components.LoaderTuning.count: expected an integer"},
        {"Bad/Fraction", R"({"components": {"LoaderTuning": {"count": 1.5}}})", "Bad/Fraction",
         "components.LoaderTuning.count: expected an integer"},
        {"Bad/ListItem", R"({"components": {"LoaderTuning": {"points": [[1, 2, 3], [1, 2]]}}})",
         "Bad/ListItem", "components.LoaderTuning.points[1]: expected [x, y, z]"},
        {"Bad/NotAList", R"({"components": {"LoaderTuning": {"counts": 3}}})", "Bad/NotAList",
         "components.LoaderTuning.counts: expected a list"},
        {"Bad/Enum", R"({"components": {"LoaderTuning": {"stance": "Sleep"}}})", "Bad/Enum",
         "components.LoaderTuning.stance: unknown value 'Sleep' (expected one of Idle, Guard, "
         "Charge)"},
        {"Bad/Template",
         R"({"children": [{"name": "Bow",
                           "components": {"LoaderTuning": {"projectile": "Game/Arow"}}}]})",
         "Bad/Template",
         "children[Bow].components.LoaderTuning.projectile: no template 'Game/Arow'"},
        {"Bad/ObjectRef",
         R"({"components": {"LoaderTuning": {"target": "Bow/Tip"}},
             "children": [{"name": "Bow"}]})",
         "Bad/ObjectRef", "components.LoaderTuning.target: no object 'Bow/Tip'"},
        {"Bad/ComponentRef", R"({"components": {"LoaderTuning": {"marker": "."}}})",
         "Bad/ComponentRef",
         "components.LoaderTuning.marker: object '.' has no LoaderMarker component"},
        {"Bad/ComponentRefItem",
         R"({"components": {"LoaderTuning": {"markers": ["Bow", "Bow/Tip"]}},
             "children": [{"name": "Bow", "components": {"LoaderMarker": {}},
                           "children": [{"name": "Tip"}]}]})",
         "Bad/ComponentRefItem",
         "components.LoaderTuning.markers[1]: object 'Bow/Tip' has no LoaderMarker component"},
        {"Bad/Key", R"({"children": [{"name": "Bow", "postion": [0, 0, 0]}]})", "Bad/Key",
         "children[Bow].postion: unknown key"},
        {"Bad/Json", "{\n  \"name\": \"X\",\n  \"tag\" \"Y\"\n}", "Bad/Json",
         ": line 3, column "},
        {"Bad/NoBase", R"({"extends": "Units/Nobody"})", "Bad/NoBase",
         "extends: no template 'Units/Nobody'"},
        {"Bad/Derived", R"({"extends": "Bad/BrokenBase"})", "Bad/BrokenBase",
         "components.LoaderMarker.idd: unknown field"},
        {"Cycle/A", nullptr, "Cycle/B",
         "extends: templates extend each other in a ring: Cycle/A -> Cycle/B -> Cycle/A"},
    };
    for (const Case& c : cases) {
        if (c.text) Template(c.path, c.text);
        const std::string message = LoadErrorOf(c.path);
        const std::string file = FileOf(c.fileOf);
        // With a start position of 0, rfind can match only at the beginning, so this is a
        // starts-with test: 0 on a match, npos otherwise.
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << c.path << ": " << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << c.path << ": " << message;
    }
    // A row holds a single fragment, which for this file was the position, so the wording is
    // checked separately.
    EXPECT_NE(LoadErrorOf("Bad/Json").find("malformed JSON"), std::string::npos);
}

// Numbers outside their field's range, files nested past any real tree, a table of ranges
// that is itself broken: each a LoadError naming the file and the field, never a crash.
TEST_F(ResourcesTest, NumbersOutsideTheirRangeAndDeepFilesAreRefused) {
    // Keys in "fields" are type and field joined by a dot; numbers without an entry of their own
    // fall under "default". So count gets 0 to 50 and speeds 0 to 10, while speed, offset and an
    // object's position get -1000 to 1000.
    Write("settings/FieldRanges.json", R"({"default": [-1000, 1000],
        "fields": {"LoaderTuning.count": [0, 50], "LoaderTuning.speeds": [0, 10]}})");
    Template("Self/Loop", R"({"extends": "Self/Loop"})");
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += R"({"children": [)";
    struct Case {
        const char* path;
        // A std::string and not a const char*, since deep is built at run time. Empty means that
        // the template was already written, as with Self/Loop.
        std::string text;
        const char* fragment;  // after "<file>: "
    };
    // The refused number is printed with six significant digits, so 2147483647 appears as
    // 2.14748e+09. It still fits an int, which leaves the range check to refuse it. For a list the
    // message names the field without an index: speeds, not speeds[1]. Each number of a vector is
    // checked by itself, as -5000 in offset shows.
    const std::vector<Case> cases = {
        {"Range/Negative", R"({"components": {"LoaderTuning": {"count": -1}}})",
         "components.LoaderTuning.count: -1 is out of range (expected 0 to 50)"},
        {"Range/Huge", R"({"components": {"LoaderTuning": {"count": 2000000000}}})",
         "components.LoaderTuning.count: 2e+09 is out of range (expected 0 to 50)"},
        {"Range/IntLimit", R"({"components": {"LoaderTuning": {"count": 2147483647}}})",
         "components.LoaderTuning.count: 2.14748e+09 is out of range"},
        {"Range/ListItem", R"({"components": {"LoaderTuning": {"speeds": [1, 11]}}})",
         "components.LoaderTuning.speeds: 11 is out of range (expected 0 to 10)"},
        {"Range/Default", R"({"components": {"LoaderTuning": {"speed": 1e30}}})",
         "components.LoaderTuning.speed: 1e+30 is out of range (expected -1000 to 1000)"},
        {"Range/Vector", R"({"components": {"LoaderTuning": {"offset": [0, -5000, 0]}}})",
         "components.LoaderTuning.offset: -5000 is out of range"},
        {"Range/Position", R"({"position": [0, 0, 1e9]})", "position: 1e+09 is out of range"},
        {"Range/Truncated", R"({"components": {"LoaderTuning": {"count": 4)",
         "malformed JSON"},
        {"Range/Deep", deep, "line 1, column 1401: nested deeper than 200 levels"},
        {"Self/Loop", "",
         "extends: templates extend each other in a ring: Self/Loop -> Self/Loop"},
    };
    for (const Case& c : cases) {
        if (!c.text.empty()) Template(c.path, c.text);
        const std::string message = LoadErrorOf(c.path);
        EXPECT_EQ(message.rfind(FileOf(c.path) + ": ", 0), 0u) << c.path << ": " << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << c.path << ": " << message;
    }
    // Places 50 at the upper end of count's own range and -1000 at the lower end of the default
    // one, so both comparisons must be inclusive.
    Template("Range/Edges", R"({"components": {"LoaderTuning": {"count": 50, "speed": -1000}}})");
    EXPECT_EQ(LoadErrorOf("Range/Edges"), "") << "the ends of a range are inside it";
}

TEST_F(ResourcesTest, BrokenRangeTableNamesItsFileAndEntry) {
    // This template is valid, so an error raised while loading it can only come from the range
    // table, and the message must blame that file and not Plain's.
    Template("Plain", R"({"components": {"LoaderTuning": {"count": 1}}})");
    const std::string table = Resources::AssetsRoot() + "/settings/FieldRanges.json";
    // A reversed pair and the misspelt key "defaults" are refused outright, since ignoring either
    // would leave fields without the limits the table was meant to give them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"fields": {"LoaderTuning.count": [5]}})",
         "fields.LoaderTuning.count: expected [min, max]"},
        {R"({"fields": {"LoaderTuning.count": [5, 1]}})", "min is greater than max"},
        {R"({"default": "wide"})", "default: expected [min, max]"},
        {R"({"defaults": [0, 1]})", "defaults: unknown key"},
        {R"({"default": [0, )", "malformed JSON"},
    };
    for (const auto& [text, fragment] : cases) {
        Write("settings/FieldRanges.json", text);
        // Needed on each pass so that the next load works from the table just written and not from
        // anything kept from the pass before.
        Resources::ClearCache();
        const std::string message = LoadErrorOf("Plain");
        EXPECT_EQ(message.rfind(table + ": ", 0), 0u) << text << ": " << message;
        EXPECT_NE(message.find(fragment), std::string::npos) << text << ": " << message;
    }
}

// ---- Instantiating ----------------------------------------------------------------------

TEST_F(ResourcesTest, PlacementReplacesTheTemplatesPositionAndRotation) {
    Template("Kit/Turned", R"({
        "position": [5, 0, 0], "rotation": [0, 90, 0], "scale": [1, 2, 1],
        "children": [ { "name": "Tip", "position": [0, 0, 1] } ]
    })");
    TemplatePtr t = Resources::Load("Kit/Turned");
    const Quat turn = Quat::Euler(0, 30, 0);
    // The given position and rotation take the place of the template's own and are not added to
    // them: x becomes 1, not 5 + 1 = 6. The scale is not part of the placement, so it stays as
    // written.
    GameObject* placed = Instantiate(t, {1, 2, 3}, turn);
    EXPECT_TRUE(Near(placed->transform().Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(placed->transform().Rotation(), turn));
    EXPECT_EQ(placed->transform().LocalScale(), Vec3(1, 2, 1));
    // The child keeps its local offset and moves with the new placement, turned by 30 degrees
    // instead of the template's 90. The root's scale of 2 is along y and the offset is along z, so
    // it has no effect here.
    EXPECT_TRUE(Near(placed->FindChild("Tip")->transform().Position(),
                     Vec3(1, 2, 3) + turn * Vec3(0, 0, 1)));

    // Without a placement the template's own values apply. Doing this second also shows that the
    // placed instance left the template unchanged.
    GameObject* kept = Instantiate(t);
    EXPECT_TRUE(Near(kept->transform().Position(), {5, 0, 0}));
    EXPECT_TRUE(Near(kept->transform().Rotation(), Quat::Euler(0, 90, 0)));
}

TEST_F(ResourcesTest, NoTemplateFileMeansNoTemplate) {
    // Another kind of file under the same name does not count as a template.
    Write("resources/Art/Flag.png", "\x89PNG\r\n");
    EXPECT_FALSE(Resources::Exists("Art/Flag"));
    // A template that does not exist gives null and no LoadError; the error is kept for files that
    // are there but broken, and for references to templates that are not.
    EXPECT_EQ(Resources::Load("Art/Flag"), nullptr);
    EXPECT_EQ(Resources::Load("Nowhere/Nothing"), nullptr);
    EXPECT_TRUE(Resources::Exists("Kit/Arrow"));

    // A null template is refused by both overloads, and the count below shows that neither left a
    // half-built object in the world.
    EXPECT_THROW(Instantiate(nullptr), MissingTemplateError);
    EXPECT_THROW(Instantiate(nullptr, Vec3::Zero(), Quat::Identity()), MissingTemplateError);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(ResourcesTest, TemplatesNamingEachOtherInARingLoadAndInstantiate) {
    // Unlike a ring of "extends", this one is allowed: a base must be merged before its heir is
    // complete, while a projectile is only a reference. Loading Ring/A must still come to an end
    // even though Ring/B leads back to it.
    Template("Ring/A", R"({ "components": { "LoaderTuning": { "projectile": "Ring/B" } } })");
    Template("Ring/B", R"({ "components": { "LoaderTuning": { "projectile": "Ring/A" } } })");
    TemplatePtr a = Resources::Load("Ring/A");
    ASSERT_TRUE(a);
    GameObject* first = Instantiate(a);
    TemplatePtr b = first->GetComponent<Tuning>()->projectile.asset;
    ASSERT_TRUE(b);
    EXPECT_EQ(b, Resources::Load("Ring/B"));
    GameObject* second = Instantiate(b);
    // Following the references goes from A to B and back to the very same A, so closing the ring
    // did not load a second copy.
    EXPECT_EQ(second->GetComponent<Tuning>()->projectile.asset, a);
}

TEST_F(ResourcesTest, LoadsAreCachedUntilTheCacheIsCleared) {
    Template("Kit/Counted", R"({ "components": { "LoaderTuning": { "count": 1 } } })");
    TemplatePtr first = Resources::Load("Kit/Counted");
    EXPECT_EQ(Resources::Load("Kit/Counted"), first);

    Template("Kit/Counted", R"({ "components": { "LoaderTuning": { "count": 2 } } })");
    // The file already says 2, but the cached template still answers with 1.
    EXPECT_EQ(Instantiate(Resources::Load("Kit/Counted"))->GetComponent<Tuning>()->count, 1);
    Resources::ClearCache();
    TemplatePtr second = Resources::Load("Kit/Counted");
    EXPECT_NE(second, first);
    EXPECT_EQ(Instantiate(second)->GetComponent<Tuning>()->count, 2);
    // A template given out before stays usable.
    EXPECT_EQ(Instantiate(first)->GetComponent<Tuning>()->count, 1);
}

// ---- Two-component vectors and method bindings (interface widgets) ----------------------

class Hinge : public Component {
public:
    // Covers the kinds of field that Tuning lacks, each as a single value and as a list.
    Vec2 anchor;
    std::vector<Vec2> corners;
    MethodBinding onOpen;
    std::vector<MethodBinding> onClose;
    // The three bodies are empty because only the signatures matter to the loader. A binding
    // without "argument" may name Open or Turn, and one with a text argument needs a method like
    // Say.
    void Open() {}
    void Turn(float) {}
    void Say(std::string_view) {}
};

// Derives from ResourcesTest to reuse Make, LoadErrorOf and the registrations. The tests written
// for ResourcesTest are not run again under this name.
class TwoVectorsAndBindingsTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // Names given to Method are what a binding's "method" is looked up by; a method left out
        // here would be reported as unknown even though the class has it.
        TypeRegistry::Register<Hinge>("LoaderHinge")
            .Field("anchor", &Hinge::anchor)
            .Field("corners", &Hinge::corners)
            .Field("onOpen", &Hinge::onOpen)
            .Field("onClose", &Hinge::onClose)
            .Method("Open", &Hinge::Open)
            .Method("Turn", &Hinge::Turn)
            .Method("Say", &Hinge::Say);
    }
};

TEST_F(TwoVectorsAndBindingsTest, FillTheirMembersWithTargetsInTheirOwnInstance) {
    Template("Kit/Door", R"({
        "components": { "LoaderHinge": {
            "anchor": [0.5, 1], "corners": [[0, 0], [1, 2.5]],
            "onOpen": { "target": "Lid", "component": "LoaderHinge", "method": "Open" },
            "onClose": [ { "target": ".", "component": "LoaderHinge", "method": "Turn" },
                         { "target": "Lid", "component": "LoaderHinge", "method": "Say",
                           "argument": "left" } ]
        } },
        "children": [ { "name": "Lid", "components": { "LoaderHinge": {} } } ]
    })");
    GameObject* a = Make("Kit/Door");
    GameObject* b = Make("Kit/Door");
    auto* h = a->GetComponent<Hinge>();
    EXPECT_EQ(h->anchor, Vec2(0.5f, 1));
    EXPECT_EQ(h->corners, (std::vector<Vec2>{{0, 0}, {1, 2.5f}}));
    EXPECT_EQ(h->onOpen.target.Get(), a->FindChild("Lid"));
    EXPECT_EQ(h->onOpen.component, "LoaderHinge");
    EXPECT_EQ(h->onOpen.method, "Open");
    ASSERT_EQ(h->onClose.size(), 2u);
    EXPECT_EQ(h->onClose[0].target.Get(), a);
    EXPECT_EQ(h->onClose[0].method, "Turn");
    // Leaving out "argument" gives nullopt, which stays distinct from an empty text.
    EXPECT_EQ(h->onClose[0].argument, std::nullopt);
    EXPECT_EQ(h->onClose[1].target.Get(), a->FindChild("Lid"));
    EXPECT_EQ(h->onClose[1].component, "LoaderHinge");
    EXPECT_EQ(h->onClose[1].argument, "left");
    // The second instance's binding leads to its own Lid, the same rule that
    // ReferencesPointIntoTheirOwnInstance checks for plain references.
    EXPECT_EQ(b->GetComponent<Hinge>()->onOpen.target.Get(), b->FindChild("Lid"));
}

TEST_F(TwoVectorsAndBindingsTest, BrokenValuesNameTheField) {
    struct Case {
        // Only the inside of the LoaderHinge object; the loop wraps the rest of the template
        // around it.
        const char* fields;
        const char* fragment;
    };
    // The path ends at the key to blame. A method whose signature does not suit the presence or
    // absence of an argument is reported at "method", while an argument that is not a text is
    // reported at "argument". A null target and a missing one give the same message.
    const Case cases[] = {
        {R"("anchor": [1, 2, 3])", "components.LoaderHinge.anchor: expected [x, y]"},
        {R"("corners": [[1, 2], [3]])", "components.LoaderHinge.corners[1]: expected [x, y]"},
        {R"("onOpen": "Lid")", "components.LoaderHinge.onOpen: expected a binding"},
        {R"("onClose": {"target": "."})", "components.LoaderHinge.onClose: expected a list"},
        {R"("onOpen": {"target": ".", "component": "Nope", "method": "Open"})",
         "components.LoaderHinge.onOpen.component: unknown component type 'Nope'"},
        {R"("onClose": [{"target": ".", "component": "LoaderHinge", "method": "Shut"}])",
         "components.LoaderHinge.onClose[0].method: LoaderHinge has no method 'Shut'"},
        {R"("onOpen": {"target": "Hatch", "component": "LoaderHinge", "method": "Open"})",
         "components.LoaderHinge.onOpen.target: no object 'Hatch'"},
        {R"("onOpen": {"target": null, "component": "LoaderHinge", "method": "Open"})",
         "components.LoaderHinge.onOpen.target: expected the path of an object"},
        {R"("onOpen": {"component": "LoaderHinge", "method": "Open"})",
         "components.LoaderHinge.onOpen.target: expected the path of an object"},
        {R"("onOpen": {"target": ".", "component": "LoaderHinge", "method": "Open", "arg": 1})",
         "components.LoaderHinge.onOpen.arg: unknown key"},
        {R"("onOpen": {"target": ".", "component": "LoaderHinge", "method": "Open",
                       "argument": "up"})",
         "components.LoaderHinge.onOpen.method: LoaderHinge has no method 'Open' that takes a "
         "text argument"},
        {R"("onOpen": {"target": ".", "component": "LoaderHinge", "method": "Say"})",
         "components.LoaderHinge.onOpen.method: LoaderHinge has no method 'Say' without an "
         "argument"},
        {R"("onOpen": {"target": ".", "component": "LoaderHinge", "method": "Say",
                       "argument": 2})",
         "components.LoaderHinge.onOpen.argument: expected a text"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a path of its own, so what was loaded or cached for one cannot answer for
        // another.
        const std::string path = "Bad/Hinge" + std::to_string(n++);
        // The std::string makes + join texts, as two character pointers cannot be added. The three
        // closing braces match the three opened in front: the root, "components" and
        // "LoaderHinge".
        Template(path, std::string(R"({"components": {"LoaderHinge": {)") + c.fields + "}}}");
        const std::string message = LoadErrorOf(path);
        EXPECT_EQ(message.rfind(FileOf(path) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

}  // namespace
