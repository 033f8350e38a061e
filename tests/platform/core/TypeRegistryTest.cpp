/*
 * Registers small component classes and checks that the registry finds an entry by name, by exact
 * type and by instance, creates components from it and exposes their fields and methods. The
 * registry is static and hands out pointers to its entries, so several tests register a name a
 * second time and then look at what the same entry holds.
 */
#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class Lamp : public Component {
public:
    int power = 0;
    float range = 0;
    int lit = 0;
    void Light() { ++lit; }
};

class Torch : public Lamp {};  // never registered

class Candle : public Component {};

using TypeRegistryTest = WorldFixture;

TEST_F(TypeRegistryTest, FindsByNameByTypeAndByInstance) {
    TypeRegistry::Register<Lamp>("RegistryLamp").Field("power", &Lamp::power);
    const TypeInfo* info = TypeRegistry::Find("RegistryLamp");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "RegistryLamp");
    EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(Lamp))), info);

    GameObject* o = World::CreateObject("Lamp post");
    // create() returns an owning pointer, which AddComponent takes over; the raw pointer that
    // comes back does not own the component.
    Component* lamp = o->AddComponent(info->create());
    EXPECT_EQ(TypeRegistry::Of(*lamp), info);
    EXPECT_EQ(lamp->TypeName(), "RegistryLamp");
    // Only the exact class counts: an unregistered subclass has no entry of its own.
    EXPECT_EQ(TypeRegistry::Of(*o->AddComponent<Torch>()), nullptr);
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
}

TEST_F(TypeRegistryTest, RegisteringAgainRefillsTheSameEntry) {
    TypeRegistry::Register<Lamp>("RegistryLamp2")
        .Field("power", &Lamp::power)
        .Method("Light", &Lamp::Light);
    const TypeInfo* first = TypeRegistry::Find("RegistryLamp2");
    // The second registration names only range, so power and Light from the first must be gone:
    // the two are not merged.
    TypeRegistry::Register<Lamp>("RegistryLamp2").Field("range", &Lamp::range);
    const TypeInfo* second = TypeRegistry::Find("RegistryLamp2");

    EXPECT_EQ(first, second);  // holders of the old pointer stay valid
    ASSERT_EQ(second->fields.size(), 1u);
    EXPECT_EQ(second->fields[0].name, "range");
    EXPECT_EQ(second->FindField("power"), nullptr);
    EXPECT_EQ(second->FindMethod("Light"), nullptr);
}

TEST_F(TypeRegistryTest, ANameGivenToAnotherClassLeavesTheOldClassUnregistered) {
    TypeRegistry::Register<Lamp>("RegistryLight").Method("Light", &Lamp::Light);
    // Two classes claim one name and the later one wins; a lookup by Lamp's type must then stop
    // yielding an entry that creates Candles.
    TypeRegistry::Register<Candle>("RegistryLight");
    const TypeInfo* info = TypeRegistry::Find("RegistryLight");
    EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(Candle))), info);
    EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(Lamp))), nullptr);
    std::unique_ptr<Component> made = info->create();
    EXPECT_NE(dynamic_cast<Candle*>(made.get()), nullptr);
}

// Widgets call methods that take their value: a slider's number, a toggle's state, a
// dropdown's index, all handed over as a float.
class Dial : public Component {
public:
    float level = 0;
    int notch = 0;
    bool lit = false;
    void SetLevel(float v) { level = v; }
    void SetNotch(int n) { notch = n; }
    void SetLit(bool on) { lit = on; }
};

TEST_F(TypeRegistryTest, ValueMethodsReceiveTheValueAsTheirOwnType) {
    TypeRegistry::Register<Dial>("RegistryDial")
        .Method("SetLevel", &Dial::SetLevel)
        .Method("SetNotch", &Dial::SetNotch)
        .Method("SetLit", &Dial::SetLit);
    const TypeInfo* info = TypeRegistry::Find("RegistryDial");
    auto* dial = World::CreateObject("Dial")->AddComponent<Dial>();
    // ASSERT_TRUE returns from this lambda only, so an unknown method fails the test without a
    // null dereference and the checks after the call still run.
    auto call = [&](const char* method, float value) {
        const auto* m = info->FindValueMethod(method);
        ASSERT_TRUE(m) << method;
        (*m)(*dial, value);
    };
    call("SetLevel", 0.25f);
    EXPECT_FLOAT_EQ(dial->level, 0.25f);
    // The float is rounded for an int parameter: 2.6 gives 3, where a plain cast would give 2.
    call("SetNotch", 2.6f);
    EXPECT_EQ(dial->notch, 3);
    // Rounding by adding 0.5 and flooring would give -1 here instead of -2.
    call("SetNotch", -1.5f);
    EXPECT_EQ(dial->notch, -2);
    call("SetLit", 1);
    EXPECT_TRUE(dial->lit);
    call("SetLit", 0);
    EXPECT_FALSE(dial->lit);
    // They are not methods without arguments, and re-registering drops them.
    EXPECT_EQ(info->FindMethod("SetLevel"), nullptr);
    // info can be used after this call because registering again refills the same entry.
    TypeRegistry::Register<Dial>("RegistryDial");
    EXPECT_EQ(info->FindValueMethod("SetLevel"), nullptr);
}

}  // namespace
