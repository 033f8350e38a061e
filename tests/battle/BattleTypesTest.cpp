/*
 * Checks the registered field names and construction defaults of small battle components. A table
 * pairs a type and a field name with an expected value; the first test looks both up in the type
 * registry, builds a fresh component and passes it to a checker that picks its comparison by the
 * variant alternative the row holds. The registration call comes first in both tests, because the
 * lookups depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "battle/BattleTypes.h"
#include "platform/core/TypeRegistry.h"
#include "support/UnitTemplateTypes.h"

using namespace platform;

namespace {

// A field's value at construction: scene data that leaves it out gets this.
struct ObjectRefField {
    bool isList;
};
using Default = std::variant<float, bool, std::string, ObjectRefField>;

struct DefaultCase {
    const char* type;
    const char* field;
    Default value;
};

// String rows wrap their text in std::string, since a bare literal is a pointer that also converts
// to bool and could select the wrong alternative.
const DefaultCase kDefaults[] = {
    {"DestroyAfterTime", "TimerMax", 5.0f},
    {"DeleteParticles", "lifetime", 1.0f},
    {"DeactivateAfterTime", "_deactivateTime", 0.1f},
    {"ActivateAfterTime", "_time", 0.05f},
    {"ActivateAfterTime", "_objectToActivate", ObjectRefField{false}},
    {"DestroyRandom", "_additional", ObjectRefField{true}},
    {"DestroyOnCollision", "_tagName", std::string("RoadItem")},
    {"DestroyOnCollision", "_destroyForwardRoadItems", true},
    {"DestroyOnCollision", "_destroysWalls", true},
    {"DestroyOverlapping", "_tagName", std::string("RoadItem")},
    {"DestroyOverlapping", "_destroyForwardRoadItems", true},
    {"DestroyOverlapping", "_destroysWalls", true},
    {"DestroyOverlappingForward", "_tagName", std::string("RoadItem")},
    {"DestroyOverlappingForward", "_minDistToDestroy", 1.0f},
    {"DestroyOverlappingForward", "_useMinDist", true},
    {"DestroyOverlappingForwardWExclusion", "_tagName", std::string("RoadItem")},
    {"DestroyOverlappingForwardWExclusion", "_exclusions", ObjectRefField{true}},
    {"InvokePause", "_timeDelay", 0.2f},
};

// The field's kind is asserted before the cast, because the member address is untyped. A failed
// ASSERT returns from this helper only, so the calling loop goes on with its next row.
void ExpectDefault(const FieldInfo& field, Component& component, const Default& expected) {
    void* member = field.address(component);
    if (auto* f = std::get_if<float>(&expected)) {
        ASSERT_EQ(field.type.kind, FieldKind::Float);
        EXPECT_FLOAT_EQ(*static_cast<float*>(member), *f);
    } else if (auto* b = std::get_if<bool>(&expected)) {
        ASSERT_EQ(field.type.kind, FieldKind::Bool);
        EXPECT_EQ(*static_cast<bool*>(member), *b);
    } else if (auto* s = std::get_if<std::string>(&expected)) {
        ASSERT_EQ(field.type.kind, FieldKind::String);
        EXPECT_EQ(*static_cast<std::string*>(member), *s);
    } else {
        EXPECT_EQ(field.type.kind, FieldKind::ObjectRef);
        EXPECT_EQ(field.type.isList, std::get<ObjectRefField>(expected).isList);
    }
    // The list flag is separate from the kind, so a scalar row must also rule out a list.
    EXPECT_FALSE(field.type.isList && !std::holds_alternative<ObjectRefField>(expected));
}

}  // namespace

// Scenes and templates name these fields; a renamed field or a wrong default would silently
// change every scene that relies on it.
TEST(BattleTypesTest, FieldsAreRegisteredUnderTheirSceneNamesWithTheirDefaults) {
    RegisterUnitTemplateTypes();
    for (const DefaultCase& c : kDefaults) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* info = TypeRegistry::Find(c.type);
        // Ends the whole test, remaining rows included, because the pointer is dereferenced next.
        ASSERT_NE(info, nullptr);
        const FieldInfo* field = info->FindField(c.field);
        ASSERT_NE(field, nullptr);
        std::unique_ptr<Component> component = info->create();
        ExpectDefault(*field, *component, c.value);
    }
}

TEST(BattleTypesTest, TypesWithoutFieldsAreRegisteredToo) {
    RegisterUnitTemplateTypes();
    for (const char* type : {"DontDestroyOnLoad", "DestroyOverlappingFence"}) {
        const TypeInfo* info = TypeRegistry::Find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_TRUE(info->fields.empty()) << type;
    }
}
