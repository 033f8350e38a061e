// The game's own table of number ranges (assets/settings/FieldRanges.json) against the game's
// own types and data: every entry names a numeric field the battle and interface register,
// every shipped template of theirs (the versus ones need the versus types) lies within its
// ranges, and the faults the ranges are there for (a
// castle with no lives, a negative price, a particle count of billions) are refused with the
// file and the field named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interface/InterfaceTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/FieldRanges.h"
#include "platform/data/Resources.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

const std::string kShippedAssets = GAME_ASSETS_DIR;

class ShippedDataRangesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        RegisterInterfaceTypes();
        _savedRoot = Resources::AssetsRoot();
        Resources::SetAssetsRoot(kShippedAssets);
    }
    void TearDown() override {
        Resources::SetAssetsRoot(_savedRoot);
        WorldFixture::TearDown();
    }

private:
    std::string _savedRoot;
};

TEST_F(ShippedDataRangesTest, EveryEntryNamesARegisteredNumericField) {
    const std::vector<std::string> names = FieldRanges::Names();
    ASSERT_FALSE(names.empty()) << FieldRanges::File();
    for (const std::string& name : names) {
        const auto dot = name.find('.');
        ASSERT_NE(dot, std::string::npos) << name;
        const TypeInfo* type = TypeRegistry::Find(name.substr(0, dot));
        ASSERT_NE(type, nullptr) << name << ": no such component type";
        const FieldInfo* field = type->FindField(name.substr(dot + 1));
        ASSERT_NE(field, nullptr) << name << ": no such field";
        const FieldKind kind = field->type.kind;
        EXPECT_TRUE(kind == FieldKind::Int || kind == FieldKind::Float ||
                    kind == FieldKind::EnumFloatMap)
            << name << ": not a number field";
    }
}

TEST_F(ShippedDataRangesTest, EveryShippedTemplateLiesWithinItsRanges) {
    const fs::path resources = fs::path(kShippedAssets) / "resources";
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = fs::relative(entry.path(), resources).replace_extension().string();
        if (path.rfind("Versus/", 0) == 0) continue;
        try {
            EXPECT_TRUE(Resources::Load(path)) << path;
            ++loaded;
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(loaded, 100);
}

// The shipped table in a folder of its own, with one broken template beside it.
TEST_F(ShippedDataRangesTest, TheShippedRangesRefuseTheKnownFaults) {
    const fs::path root =
        fs::temp_directory_path() / ("shipped-ranges-" + std::to_string(::getpid()));
    fs::create_directories(root / "settings");
    fs::create_directories(root / "resources");
    fs::copy_file(fs::path(kShippedAssets) / "settings/FieldRanges.json",
                  root / "settings/FieldRanges.json", fs::copy_options::overwrite_existing);
    Resources::SetAssetsRoot(root.string());
    struct Case {
        const char* components;
        const char* fragment;
    };
    const Case cases[] = {
        {R"("Castle": {"lives": -1})",
         "components.Castle.lives: -1 is out of range (expected 1 to"},
        {R"("Troop": {"troopCosts": -5})", "components.Troop.troopCosts: -5 is out of range"},
        {R"("Troop": {"troopCosts": 2147483647})", "components.Troop.troopCosts: 2.14748e+09 is"},
        {R"("ParticleSystem": {"maxParticles": 2000000000})",
         "components.ParticleSystem.maxParticles: 2e+09 is out of range (expected 0 to 10000)"},
        {R"("Character": {"damage": -3})", "components.Character.damage: -3 is out of range"},
        {R"("Character": {"lives": 1e12})", "components.Character.lives: 1e+12 is out of range"},
    };
    for (const Case& c : cases) {
        const fs::path file = root / "resources/Broken.json";
        std::ofstream(file) << R"({"components": {)" << c.components << "}}";
        Resources::ClearCache();
        try {
            Resources::Load("Broken");
            ADD_FAILURE() << c.components << ": loaded";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
    Resources::SetAssetsRoot(kShippedAssets);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
