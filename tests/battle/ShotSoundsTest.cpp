// Shot sounds played when their object is switched on: the firearm and laser sounds keep
// 0.3 s apart, the attack sound group 0.2 s, and none plays in the first moments of a level.
#include "battle/PlayRifleSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/PlayLazerRifleSound.h"
#include "battle/PlayPlayAttackSoundGroup.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// At 100 frames a second, the 0.31 s and 0.21 s gaps land one frame past the 0.3 s and 0.2 s
// limits.
constexpr float kStep = 1.0f / 100;

// Times are in seconds. `gap` runs from the first enable to the second, and `sounds` is the total
// expected from both.
struct SpacingCase {
    const char* component;
    float firstEnable;
    float gap;
    int sounds;
};

class ShotSoundsTest : public WorldFixture, public ::testing::WithParamInterface<SpacingCase> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        BattleServices::playRifleSound = [this](int weapon) { played.push_back("rifle " + std::to_string(weapon)); };
        BattleServices::playLazerRifleSound = [this] { played.push_back("laser"); };
        BattleServices::playAttackSound = [this](int group, float pitch) {
            played.push_back("group " + std::to_string(group));
            pitches.push_back(pitch);
        };
    }
    // The handlers capture this fixture, so they are cleared before it goes away. Ending the
    // script keeps unused draws from reaching a later test.
    void TearDown() override {
        BattleServices::playRifleSound = nullptr;
        BattleServices::playLazerRifleSound = nullptr;
        BattleServices::playAttackSound = nullptr;
        Random::EndScript();
        WorldFixture::TearDown();
    }

    // The half-step margin absorbs float drift in the summed clock: Until(1) stops at the frame
    // nearest 1 s instead of running one more when the sum is slightly short.
    static void Until(float seconds) {
        while (Time::TimeSinceLevelLoad() + kStep / 2 < seconds) World::Step(kStep);
    }

    std::vector<std::string> played;
    std::vector<float> pitches;
};

TEST_P(ShotSoundsTest, EnablesCloserThanTheSpacingShareOneSound) {
    const SpacingCase& c = GetParam();
    GameObject* flash = World::CreateObject("Flash");
    // Switched off before the component is added, so the first enable is the one the test times.
    flash->SetActive(false);
    // Creating by registered name lets one test body serve all three components; it relies on
    // RegisterBattleTypes in SetUp.
    const TypeInfo* type = TypeRegistry::Find(c.component);
    ASSERT_NE(type, nullptr);
    Component* sound = flash->AddComponent(type->create());
    if (auto* rifle = dynamic_cast<PlayRifleSound*>(sound)) {
        RegisteredField<WeaponType>(*rifle, "_weaponType") = WeaponType::SVD;
    }
    Random::Script(std::vector<double>(4, 0.5));

    Until(c.firstEnable);
    flash->SetActive(true);
    // Without switching off, the later SetActive(true) would change nothing. No frame runs after
    // either enable, so a sound counts only if it is played within SetActive itself.
    flash->SetActive(false);
    Until(c.firstEnable + c.gap);
    flash->SetActive(true);

    EXPECT_EQ(static_cast<int>(played.size()), c.sounds) << c.component;
    // The case that expects silence leaves `played` empty, so the first entry is read only when
    // there is one.
    if (!played.empty() && std::string(c.component) == "PlayRifleSound") {
        EXPECT_EQ(played[0], "rifle 9") << "the weapon's own sound";
    }
}

// In the silent case the enables come at 0.1 s and 0.25 s, both inside the opening 0.3 s.
INSTANTIATE_TEST_SUITE_P(
    Spacings, ShotSoundsTest,
    ::testing::Values(SpacingCase{"PlayRifleSound", 1, 0.2f, 1},
                      SpacingCase{"PlayRifleSound", 1, 0.31f, 2},
                      SpacingCase{"PlayRifleSound", 0.1f, 0.15f, 0},  // the level's first 0.3 s
                      SpacingCase{"PlayLazerRifleSound", 1, 0.2f, 1},
                      SpacingCase{"PlayLazerRifleSound", 1, 0.31f, 2},
                      SpacingCase{"PlayPlayAttackSoundGroup", 1, 0.15f, 1},
                      SpacingCase{"PlayPlayAttackSoundGroup", 1, 0.21f, 2}));

// This test takes no parameter, so GetParam must not be called here.
TEST_F(ShotSoundsTest, AttackSoundGroupPitchSpansItsRange) {
    GameObject* flash = World::CreateObject("Flash");
    flash->SetActive(false);
    auto* group = flash->AddComponent<PlayPlayAttackSoundGroup>();
    RegisteredField<int>(*group, "_soundsGroup") = 4;
    // The lowest and highest draws give pitches 0.8 and 1.2. The enables are 0.5 s apart, beyond
    // the 0.2 s spacing, so both play.
    Random::Script({0.0, 1.0});
    for (float at : {1.0f, 1.5f}) {
        Until(at);
        flash->SetActive(true);
        flash->SetActive(false);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"group 4", "group 4"}));
    // Stops the test here if a sound is missing, before the indexing below reads past the end.
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_FLOAT_EQ(pitches[0], 0.8f);
    EXPECT_FLOAT_EQ(pitches[1], 1.2f);
}

}  // namespace
