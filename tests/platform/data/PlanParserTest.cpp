// Map fields of the data loader: std::map<enum, float> members written as {"Name": number}.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Not int-sized on purpose: the loader must write the keys through their own type.
enum class Kind : std::uint8_t { Knight, Giant, Zombie };

}  // namespace

// Gives the loader the names by which Kind is written in JSON. A name's position is its
// enumerator's value, so the list must follow the order of Kind: Zombie stands at index 2, as
// Kind::Zombie does. The specialization has to sit outside the unnamed namespace, and before the
// first use that needs the names.
template <>
struct platform::EnumNames<Kind> {
    static const std::vector<std::string>& Get() {
        // Built on the first call and kept for the whole run, so the returned reference stays
        // valid.
        static const std::vector<std::string> names{"Knight", "Giant", "Zombie"};
        return names;
    }
};

namespace {

class Weights : public Component {
public:
    std::map<Kind, float> factors;
};

// Registers Weights before each test, which refills the same registry entry, and offers two ways
// in: Loaded for templates that must work and LoadErrorOf for those that must not.
class MapFieldTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        TypeRegistry::Register<Weights>("LoaderWeights").Field("factors", &Weights::factors);
    }

    // Goes the whole way from the template file to a live component. A null template is reported
    // with EXPECT and an early return, because ASSERT cannot be used in a function that returns a
    // value.
    std::map<Kind, float> Loaded(const std::string& path) {
        TemplatePtr t = Resources::Load(path);
        EXPECT_TRUE(t) << path;
        if (!t) return {};
        return Instantiate(t)->GetComponent<Weights>()->factors;
    }

    // Only a LoadError is turned into text; another exception passes through and fails the test.
    static std::string LoadErrorOf(const std::string& path) {
        try {
            Resources::Load(path);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(MapFieldTest, FillsTheMapByKindName) {
    Template("Units/Base",
             R"({"components": {"LoaderWeights": {"factors": {"Giant": 0.5, "Zombie": 3}}}})");
    EXPECT_EQ(Loaded("Units/Base"), (std::map<Kind, float>{{Kind::Giant, 0.5f},
                                                          {Kind::Zombie, 3.0f}}));
    const FieldInfo* field = TypeRegistry::Find("LoaderWeights")->FindField("factors");
    ASSERT_TRUE(field);
    // A map is a field kind of its own, not a list of pairs, so isList stays false.
    EXPECT_EQ(field->type.kind, FieldKind::EnumFloatMap);
    EXPECT_FALSE(field->type.isList);
}

TEST_F(MapFieldTest, ADerivedTemplateReplacesTheWholeMap) {
    Template("Units/Base",
             R"({"components": {"LoaderWeights": {"factors": {"Giant": 0.5, "Zombie": 3}}}})");
    Template("Units/Derived",
             R"({"extends": "Units/Base",
                 "components": {"LoaderWeights": {"factors": {"Knight": 2}}}})");
    Template("Units/Cleared",
             R"({"extends": "Units/Base", "components": {"LoaderWeights": {"factors": {}}}})");
    // Only Knight is left; merging by key would have kept Giant and Zombie. The empty object in
    // Cleared is a value as well and replaces both inherited entries with none.
    EXPECT_EQ(Loaded("Units/Derived"), (std::map<Kind, float>{{Kind::Knight, 2.0f}}));
    EXPECT_TRUE(Loaded("Units/Cleared").empty());
}

TEST_F(MapFieldTest, BrokenMapsNameTheFileAndTheEntry) {
    struct Case {
        const char* path;
        const char* text;
        const char* fragment;
    };
    // The first two errors lead down to the entry, by its unknown name or by the name whose value
    // is wrong. The third stops at factors, since an array has no named entries to point to.
    const Case cases[] = {
        {"Bad/Kind", R"({"components": {"LoaderWeights": {"factors": {"Dragon": 1}}}})",
         "components.LoaderWeights.factors.Dragon: unknown value 'Dragon' (expected one of "
         "Knight, Giant, Zombie)"},
        {"Bad/Value", R"({"components": {"LoaderWeights": {"factors": {"Giant": "big"}}}})",
         "components.LoaderWeights.factors.Giant: expected a number"},
        {"Bad/List", R"({"components": {"LoaderWeights": {"factors": [["Giant", 1]]}}})",
         "components.LoaderWeights.factors: expected an object of numbers by name"},
    };
    for (const Case& c : cases) {
        Template(c.path, c.text);
        const std::string error = LoadErrorOf(c.path);
        EXPECT_NE(error.find(FileOf(c.path)), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}
