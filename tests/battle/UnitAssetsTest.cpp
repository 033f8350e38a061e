// The unit content of the game (assets/resources/Units, Game/ and assets/looks), loaded from the
// real assets folder: every kind of the unit table builds into a unit that starts cleanly,
// fights, and leaves what the battle code expects; the effects the code creates exist and
// clear themselves away; the tuning follows the prices the computer's builder pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "RegisteredField.h"
#include "battle/Arrow.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/CrouchCover.h"
#include "battle/DestroyAfterTime.h"
#include "battle/EnergyBall.h"
#include "battle/GameModel.h"
#include "battle/Grenade.h"
#include "battle/RagdollController.h"
#include "battle/UnitsRegistry.h"
#include "battle/archer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// assets/settings/physics.json: units never touch units, projectiles never touch projectiles.
constexpr int kUnitLayer = 8;
constexpr int kProjectileLayer = 9;

// Warnings and errors written while it lives; a clean unit writes none.
class ProblemLog {
public:
    ProblemLog()
        : _id(Log::AddSink([this](LogLevel level, std::string_view line) {
              if (level != LogLevel::Info) _lines.emplace_back(line);
          })) {}
    ~ProblemLog() { Log::RemoveSink(_id); }
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;

    bool Empty() const { return _lines.empty(); }
    std::string Text() const {
        std::string all;
        for (const std::string& line : _lines) all += line + "\n";
        return all;
    }

private:
    std::vector<std::string> _lines;
    int _id;
};

struct UnitCase {
    UnitType kind;
    std::string path;
};

// Failures name the template, not the bytes of the case.
void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.path; }

// Every kind with a unit template. The cases are listed before any test runs, when the unit
// table may not be built yet (a test checks that it is not), so they come from the files;
// EveryTableRowHasItsTemplate ties them to the table.
std::vector<UnitCase> AllUnits() {
    std::vector<UnitCase> cases;
    for (int v = 0; v < kUnitTypeCount; ++v) {
        const auto kind = static_cast<UnitType>(v);
        std::string path = "Units/" + UnitTypeName(kind);
        if (Resources::Exists(path)) cases.push_back({kind, std::move(path)});
    }
    return cases;
}

template <class M>
M& Field(Component& c, std::string_view name) {
    return RegisteredField<M>(c, name);
}

Animation* ModelOf(Character& unit) { return Field<Ref<Animation>>(unit, "_animation").Get(); }
archer* ArcherOf(Character& unit) { return Field<Ref<archer>>(unit, "_archer").Get(); }

bool Within(const GameObject& root, const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

// Every template that a field of a component in the tree names, with the field's name.
std::vector<std::pair<std::string, const TemplateRef*>> NamedTemplates(const GameObject& root) {
    std::vector<std::pair<std::string, const TemplateRef*>> named;
    for (Component* c : root.GetComponentsInChildren<Component>(true)) {
        const TypeInfo* info = TypeRegistry::Of(*c);
        if (!info) continue;
        for (const FieldInfo& field : info->fields) {
            if (field.type.kind != FieldKind::Template) continue;
            void* member = field.address(*c);
            const std::string where = c->gameObject()->name + "/" + info->name + "." + field.name;
            if (field.type.isList) {
                for (const TemplateRef& t : *static_cast<std::vector<TemplateRef>*>(member)) {
                    named.emplace_back(where, &t);
                }
            } else {
                named.emplace_back(where, static_cast<TemplateRef*>(member));
            }
        }
    }
    return named;
}

bool HasVisual(const GameObject& root) {
    return root.GetComponentInChildren<BoxVisual>(true) ||
           root.GetComponentInChildren<SpriteVisual>(true) ||
           root.GetComponentInChildren<StickFigure>(true) ||
           root.GetComponentInChildren<ParticleSystem>(true);
}

// What the archer and the arrow code need of a projectile template.
void CheckProjectile(const GameObject& shot) {
    EXPECT_EQ(shot.layer, kProjectileLayer);
    EXPECT_NE(shot.GetComponent<Arrow>(), nullptr);
    const auto* body = shot.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic) << "the launch is a force on the body";
    const Collider* collider = shot.GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger) << "arrows hit through trigger contacts and push nothing";
    EXPECT_TRUE(HasVisual(shot));
}

class UnitAssetsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        UnitsRegistry::Init();
        NavMesh::Clear();
        Physics::Reset();
        ResetModel();
        // Flat walkable ground that stops arrows and carries bodies, as a battlefield does.
        GameObject* ground = World::BuildObject("Ground");
        ground->tag = "Battle ground";
        ground->transform().SetPosition({0, -0.5f, 50});
        ground->AddComponent<NavMeshSurface>()->size = {100, 1, 60};
        ground->AddComponent<BoxCollider>()->size = {100, 1, 60};
        World::Activate(ground);
        NavMeshSettings settings;
        settings.cellSize = 1.0f;  // the ground is flat and open: coarse cells build quicker
        ASSERT_TRUE(NavMesh::BuildFromScene(settings));
    }

    void TearDown() override {
        ResetModel();
        BattleServices::measuredFrameRate = nullptr;
        WorldFixture::TearDown();
        NavMesh::Clear();
        Physics::Reset();
    }

    static void ResetModel() {
        for (UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops,
                               &GameModel::PlayerHumanTroops, &GameModel::PlayerOtherTroops,
                               &GameModel::PlayerTargets, &GameModel::EnemyTargets,
                               &GameModel::ArmyTargets, &GameModel::Covers}) {
            list->clear();
        }
        for (Event<>* e : {&GameModel::OnPlayerAttack, &GameModel::OnPlayerWon,
                           &GameModel::OnVictory, &GameModel::OnEnemyAttack,
                           &GameModel::OnEnemyWon}) {
            e->Clear();
        }
        GameModel::ReinforcementsArrived = false;
    }

    static GameObject* Build(const std::string& path, Vec3 at) {
        TemplatePtr source;
        try {
            source = Resources::Load(path);
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
        if (!source) {
            ADD_FAILURE() << "no template at " << path;
            return nullptr;
        }
        return Instantiate(source, at, Quat::Identity());
    }

    static Character* Spawn(const std::string& path, Vec3 at) {
        GameObject* unit = Build(path, at);
        Character* c = unit ? unit->GetComponent<Character>() : nullptr;
        if (unit && !c) ADD_FAILURE() << path << " has no Character on its root";
        return c;
    }

    static bool OnlyGroundLeft() {
        for (GameObject* root : World::Roots()) {
            if (root->name != "Ground") return false;
        }
        return true;
    }
};

class UnitTemplateTest : public UnitAssetsTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitTemplateTest, StartsCleanlyAsItsOwnKind) {
    const UnitCase& c = GetParam();
    ProblemLog problems;
    Character* unit = Spawn(c.path, {0, 0, 50});
    ASSERT_NE(unit, nullptr);
    Frames(10);
    EXPECT_TRUE(problems.Empty()) << problems.Text();

    EXPECT_EQ(unit->UnitType, c.kind) << "a unit must say what it is: the table and the "
                                         "damage factors look it up";
    EXPECT_GT(unit->lives, 0);
    EXPECT_GT(unit->damage, 0);
    EXPECT_GT(unit->minAttackDistance, 0);

    GameObject& root = *unit->gameObject();
    EXPECT_EQ(root.layer, kUnitLayer);
    const auto* body = root.GetComponent<CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isTrigger) << "arrows find units by touching a solid body";
    ASSERT_NE(unit->agent.Get(), nullptr);
    EXPECT_TRUE(unit->agent->IsOnNavMesh()) << "off the mesh a unit dies at its first order";

    GameObject* bar = root.FindChild("Health/Healthbar");
    const Slider* slider = bar ? bar->GetComponent<Slider>() : nullptr;
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->maxValue, unit->lives);
    EXPECT_NE(root.FindChild("selected object"), nullptr);

    const GameObject* sight = Field<Ref<GameObject>>(*unit, "_raycastPoint").Get();
    ASSERT_TRUE(Within(root, sight)) << "the line of sight starts from the unit itself";
    const float chest = sight->transform().Position().y - root.transform().Position().y;
    const float top = (body->center.y + body->height / 2) * root.transform().LossyScale().y;
    EXPECT_GT(chest, 0.4f * top);
    EXPECT_LT(chest, top);
    const auto& bloodPoints = Field<std::vector<Ref<GameObject>>>(*unit, "_bloodPoints");
    ASSERT_FALSE(bloodPoints.empty());
    for (const auto& point : bloodPoints) EXPECT_TRUE(Within(root, point.Get()));
}

// A clip the set lacks is logged and skipped, so a unit would freeze in its last pose.
TEST_P(UnitTemplateTest, PlaysOnlyClipsAndLooksThatExist) {
    Character* unit = Spawn(GetParam().path, {0, 0, 50});
    ASSERT_NE(unit, nullptr);
    Animation* model = ModelOf(*unit);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gameObject()->name, "Model");
    EXPECT_EQ(model->gameObject()->Parent(), unit->gameObject());

    std::vector<std::string> clips = {unit->IDLE, unit->RUNNING, unit->ATTACKING, unit->DEATH};
    for (const std::string& name : Field<std::vector<std::string>>(*unit, "_attackingAnimNames")) {
        clips.push_back(name);
    }
    if (ArcherOf(*unit)) clips.push_back(unit->RELOAD);
    if (Field<bool>(*unit, "_canCrouch") || Field<bool>(*unit, "_canCrouchAttack")) {
        clips.insert(clips.end(), {unit->CROUCH_IDLE, unit->CROUCH_SHOOT, unit->CROUCH_RELOAD});
    }
    if (Field<bool>(*unit, "_canThrowGrenade")) clips.push_back(unit->THROW_GRENADE);
    for (const std::string& clip : clips) {
        if (clip.empty()) continue;  // a clip the unit never plays
        EXPECT_NE(model->Clip(clip), nullptr) << model->clipSet << " has no clip " << clip;
    }

    const auto* figure = model->gameObject()->GetComponent<StickFigure>();
    ASSERT_NE(figure, nullptr);
    try {
        LoadLook(figure->look);
    } catch (const LoadError& e) {
        ADD_FAILURE() << e.what();
    }
}

TEST_P(UnitTemplateTest, RangeAndAmmunitionFitItsWeapon) {
    Character* unit = Spawn(GetParam().path, {0, 0, 50});
    ASSERT_NE(unit, nullptr);
    GameObject& root = *unit->gameObject();
    archer* bow = ArcherOf(*unit);
    if (!bow) {
        EXPECT_EQ(root.GetComponent<archer>(), nullptr) << "an archer the unit does not use";
        EXPECT_LE(unit->minAttackDistance, 6.0f) << "melee reach";
        return;
    }
    EXPECT_EQ(bow->gameObject(), &root);
    EXPECT_GE(unit->minAttackDistance, 18.0f);
    EXPECT_LE(unit->minAttackDistance, 30.0f);
    EXPECT_GT(unit->AmmoMaxCount, 1) << "one shot per magazine would reload after every attack";
    EXPECT_EQ(unit->AmmoCurrent, unit->AmmoMaxCount) << "units go into battle loaded";

    EXPECT_EQ(Field<Ref<Character>>(*bow, "_character").Get(), unit);
    EXPECT_EQ(Field<Ref<Animation>>(*bow, "_animation").Get(), ModelOf(*unit));
    EXPECT_TRUE(Within(root, bow->arrowSpawner.Get()));
    const GameObject* flash = Field<Ref<GameObject>>(*bow, "_muzzleFlash").Get();
    ASSERT_TRUE(Within(root, flash));
    const auto* flashParticles = flash->GetComponent<ParticleSystem>();
    ASSERT_NE(flashParticles, nullptr);
    EXPECT_FALSE(flashParticles->playOnAwake) << "the flash shows only when the unit shoots";
    if (Field<bool>(*unit, "_canThrowGrenade")) {
        EXPECT_TRUE(Within(root, Field<Ref<GameObject>>(*bow, "_grenadePos").Get()));
    }

    // Every ranged kind shoots something the player can see fly.
    ASSERT_TRUE(bow->arrow) << "no projectile template";
    CheckProjectile(*Instantiate(bow->arrow.asset, {0, 5, 60}, Quat::Identity()));
}

TEST_P(UnitTemplateTest, EveryTemplateItNamesBuildsCleanly) {
    Character* unit = Spawn(GetParam().path, {0, 0, 50});
    ASSERT_NE(unit, nullptr);
    ProblemLog problems;
    std::set<std::string> seen;
    std::vector<const GameObject*> pending = {unit->gameObject()};
    while (!pending.empty()) {
        const GameObject* from = pending.back();
        pending.pop_back();
        for (const auto& [where, ref] : NamedTemplates(*from)) {
            if (ref->path.empty() || !seen.insert(ref->path).second) continue;
            ASSERT_TRUE(*ref) << where << " names " << ref->path << ", which did not load";
            pending.push_back(Instantiate(ref->asset, {20, 0, 50}, Quat::Identity()));
        }
    }
    Frames(3);
    EXPECT_TRUE(problems.Empty()) << problems.Text();

    // Every unit leaves a body in its death pose that gets out of the way again.
    const TemplateRef& ragdoll = Field<TemplateRef>(*unit, "_ragdollPrefab");
    ASSERT_TRUE(ragdoll) << "no ragdoll";
    GameObject* corpse = Instantiate(ragdoll.asset, {-20, 0, 50}, Quat::Identity());
    EXPECT_EQ(corpse->layer, Physics::kIgnoreRaycastLayer) << "bodies must not block sight";
    EXPECT_NE(corpse->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(corpse->GetComponent<DestroyAfterTime>(), nullptr);
    auto* push = corpse->GetComponent<RagdollController>();
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(Field<Ref<Rigidbody>>(*push, "_forceAddPoint").Get(),
              corpse->GetComponent<Rigidbody>());
    GameObject* pose = corpse->FindChild("Model");
    const Animation* death = pose ? pose->GetComponent<Animation>() : nullptr;
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->defaultClip, "Death");
    EXPECT_NE(death->Clip("Death"), nullptr);
    EXPECT_NE(pose->GetComponent<StickFigure>(), nullptr);
}

// Height at which a shot of `unit`, launched as the archer launches it at a target `distance`
// straight ahead on flat ground, passes the target; below 0 when it came down short.
float ShotHeightAt(Character& unit, float distance) {
    const archer& bow = *ArcherOf(unit);
    const Transform& muzzle = bow.arrowSpawner->transform();
    GameObject* shot = Instantiate(bow.arrow.asset, muzzle.Position(), muzzle.Rotation());
    shot->GetComponent<Rigidbody>()->AddForce(
        unit.transform().Rotation() * archer::LocalLaunchForce(distance, 0));
    const Ref<GameObject> flying = shot;
    const float targetZ = unit.transform().Position().z + distance;
    Vec3 last = muzzle.Position();
    for (int frame = 0; frame < 120; ++frame) {
        World::Step(Time::kFixedDelta);
        if (!flying) break;  // it hit the ground
        const Vec3 now = flying->transform().Position();
        if (now.z >= targetZ) {
            const float t = (targetZ - last.z) / (now.z - last.z);
            return last.y + (now.y - last.y) * t;
        }
        last = now;
    }
    return -1;
}

// Units open fire as soon as the target comes into reach, and keep firing while they close
// in: their shots must come down on a target standing in that band, not fly over it.
TEST_P(UnitTemplateTest, ItsShotsComeDownOnTheTarget) {
    Character* unit = Spawn(GetParam().path, {0, 0, 30});
    ASSERT_NE(unit, nullptr);
    if (!ArcherOf(*unit)) return;  // melee kinds launch nothing
    Frames(1);
    const float knightHeight = 2.0f;
    for (float closer : {0.5f, 1.5f, 3.0f}) {
        const float distance = unit->minAttackDistance - closer;
        const float height = ShotHeightAt(*unit, distance);
        EXPECT_GT(height, 0.1f) << "falls short of a target " << distance << " away";
        EXPECT_LT(height, knightHeight) << "flies over a target " << distance << " away";
    }
}

// The whole chain the data feeds: order, run or aim, line of sight, attack, damage.
TEST_P(UnitTemplateTest, HurtsAnEnemyInReach) {
    ProblemLog problems;
    Character* unit = Spawn(GetParam().path, {0, 0, 40});
    ASSERT_NE(unit, nullptr);
    // Ranged units shoot from where they stand (beyond grenade reach); melee units walk up.
    const float gap = ArcherOf(*unit) ? 0.75f * unit->minAttackDistance : 8.0f;
    Character* enemy = Spawn("Units/Knight", {0, 0, 40 + gap});
    ASSERT_NE(enemy, nullptr);
    const float lives = 1e6f;
    enemy->lives = lives;
    enemy->SetIsEnemy();
    enemy->gameObject()->tag = "Enemy";
    unit->gameObject()->tag = "Knight";
    GameModel::RegisterPlayerUnit(unit->gameObject(), false, true);
    GameModel::RegisterEnemyUnit(enemy->gameObject());
    Frames(2);

    GameModel::OnPlayerAttack.Raise();
    World::Run(6.0f);
    EXPECT_LT(enemy->lives, lives);
    EXPECT_TRUE(problems.Empty()) << problems.Text();
}

INSTANTIATE_TEST_SUITE_P(Units, UnitTemplateTest, ::testing::ValuesIn(AllUnits()),
                         [](const ::testing::TestParamInfo<UnitCase>& info) {
                             return UnitTypeName(info.param.kind);
                         });

struct UnitStrength {
    std::string kind;
    int price;
    float strength;
};

// Lives times damage per second, ranged kinds counted 1.6 times (they hit from range).
std::vector<UnitStrength> Strengths() {
    std::vector<UnitStrength> all;
    for (const auto& [kind, row] : *UnitsRegistry::UnitsInfo()) {
        TemplatePtr source = Resources::Load(row->PrefabPath);
        if (!source) continue;
        GameObject* unit = Instantiate(source);
        auto* c = unit->GetComponent<Character>();
        if (!c) continue;
        const float ranged = ArcherOf(*c) ? 1.6f : 1.0f;
        all.push_back({UnitTypeName(kind), row->Price, c->lives * c->damage * ranged});
        World::Destroy(unit);
    }
    return all;
}

// The computer's builder creates units by the paths of the table; the wizard's summons have
// no row; nothing else is a unit template.
TEST_F(UnitAssetsTest, EveryTableRowHasItsTemplate) {
    const auto& table = *UnitsRegistry::UnitsInfo();
    for (const auto& [kind, row] : table) {
        EXPECT_TRUE(Resources::Exists(row->PrefabPath)) << row->PrefabPath;
    }
    const std::vector<UnitCase> templates = AllUnits();
    for (const UnitCase& c : templates) {
        EXPECT_TRUE(table.contains(c.kind) || c.kind == UnitType::Skeleton) << c.path;
    }
    EXPECT_EQ(templates.size(), table.size() + 1);
}

// The computer's builder spends gold by these prices, and n units of a kind weigh about
// n squared times lives times damage: strength goes with the square of the price.
TEST_F(UnitAssetsTest, StrengthFollowsThePriceSquared) {
    const std::vector<UnitStrength> all = Strengths();
    ASSERT_EQ(all.size(), UnitsRegistry::UnitsInfo()->size());

    std::map<int, std::vector<float>> byPrice;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (const UnitStrength& u : all) {
        const double ratio = u.strength / (double(u.price) * u.price);
        // Wide enough for kinds that are plainly more or less than their price (giants sold
        // cheap, minor zombies that come in crowds).
        EXPECT_GT(ratio, 1.0 / 3) << u.kind << " is far too weak for " << u.price << " gold";
        EXPECT_LT(ratio, 5.0) << u.kind << " is far too strong for " << u.price << " gold";
        byPrice[u.price].push_back(u.strength);
        const double x = std::log(u.price), y = std::log(u.strength);
        sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
    }
    const double n = static_cast<double>(all.size());
    const double cov = sxy - sx * sy / n, vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
    EXPECT_GT(cov / std::sqrt(vx * vy), 0.9) << "strength does not follow price";
    EXPECT_GT(cov / vx, 1.4) << "strength grows too slowly with price";
    EXPECT_LT(cov / vx, 2.6) << "strength grows too fast with price";

    // The typical unit of each price group is stronger than that of every cheaper group.
    float previous = 0;
    for (auto& [price, strengths] : byPrice) {
        std::sort(strengths.begin(), strengths.end());
        const float median = strengths[strengths.size() / 2];
        EXPECT_GT(median, previous) << "the " << price << " gold units";
        previous = median;
    }
}

enum class Pace { SlowerThanKnight, FasterThanKnight };

// The agent's speed as the template sets it (the unit takes its agent only when it starts).
float SpeedOf(const Character& unit) {
    const auto* agent = unit.gameObject()->GetComponent<NavMeshAgent>();
    return agent ? agent->speed : 0.0f;
}

struct PaceCase {
    const char* kind;
    Pace pace;
};

TEST_F(UnitAssetsTest, ZombiesAreSlowerAndRidersFaster) {
    const PaceCase cases[] = {
        {"Zombie0", Pace::SlowerThanKnight},
        {"Zombie4", Pace::SlowerThanKnight},
        {"ZombieA1", Pace::SlowerThanKnight},
        {"ZombieC3", Pace::SlowerThanKnight},
        {"Zombie10", Pace::SlowerThanKnight},
        {"ZombieShieldFast", Pace::SlowerThanKnight},
        {"ZombieBarbarianB", Pace::SlowerThanKnight},
        {"GiantZombie", Pace::SlowerThanKnight},
        {"MuscleZombie", Pace::SlowerThanKnight},
        {"ZombieVehi", Pace::SlowerThanKnight},
        {"Cavalry", Pace::FasterThanKnight},
        {"GoblinCavalry", Pace::FasterThanKnight},
        {"ZombieDog", Pace::FasterThanKnight},
        {"LandShark", Pace::FasterThanKnight},
    };
    const Character* knight = Spawn("Units/Knight", {0, 0, 50});
    ASSERT_NE(knight, nullptr);
    const float walk = SpeedOf(*knight);
    for (const PaceCase& c : cases) {
        const Character* unit = Spawn(std::string("Units/") + c.kind, {0, 0, 60});
        ASSERT_NE(unit, nullptr) << c.kind;
        if (c.pace == Pace::SlowerThanKnight) {
            EXPECT_LT(SpeedOf(*unit), walk) << c.kind;
        } else {
            EXPECT_GT(SpeedOf(*unit), walk) << c.kind;
        }
    }
}

// A unit that fights giants better must do so against all of them, also the kinds added later.
// Giants are the kinds whose template makes the body bigger by scale.
TEST_F(UnitAssetsTest, FactorsAgainstGiantsCoverEveryGiant) {
    std::vector<std::pair<std::string, Character*>> units;
    std::set<UnitType> giants;
    for (const UnitCase& c : AllUnits()) {
        Character* unit = Spawn(c.path, {0, 0, 50});
        ASSERT_NE(unit, nullptr) << c.path;
        units.emplace_back(UnitTypeName(c.kind), unit);
        if (unit->transform().LossyScale().y > 1.05f) giants.insert(c.kind);
    }
    ASSERT_TRUE(giants.contains(UnitType::Giant));

    int giantFighters = 0;
    for (const auto& [kind, unit] : units) {
        const auto& factors = Field<UnitDamageFactorDictionary>(*unit, "_unitDamageFactors");
        for (const auto& [target, factor] : factors) EXPECT_GT(factor, 0) << kind;
        const bool againstGiants = std::any_of(factors.begin(), factors.end(), [&](auto& f) {
            return giants.contains(f.first);
        });
        if (!againstGiants) continue;
        ++giantFighters;
        for (UnitType giant : giants) {
            EXPECT_TRUE(factors.contains(giant)) << kind << " spares " << UnitTypeName(giant);
        }
    }
    EXPECT_GT(giantFighters, 0) << "nobody is made to stop giants";
}

TEST_F(UnitAssetsTest, WizardSummonsItsSkeletons) {
    BattleServices::measuredFrameRate = [] { return 60.0f; };
    ProblemLog problems;
    Character* wizard = Spawn("Units/Wizard", {0, 0, 50});
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->wizard);
    EXPECT_EQ(wizard->skeleton.path, "Units/Skeleton");
    EXPECT_EQ(wizard->skeletonAmount, 3);
    EXPECT_NE(wizard->spawnEffect.Get(), nullptr);
    EXPECT_NE(wizard->gameObject()->GetComponentInChildren<Animator>(), nullptr);
    GameModel::RegisterPlayerUnit(wizard->gameObject(), false, true);

    // Alone on the field the wizard summons at once: three skeletons within the 4.5 s.
    World::Run(5.0f);
    int skeletons = 0;
    for (const auto& entry : GameModel::PlayerTroops) {
        const GameObject* unit = entry.Get();
        const Character* c = unit ? unit->GetComponent<Character>() : nullptr;
        if (c && c->UnitType == UnitType::Skeleton) ++skeletons;
    }
    EXPECT_EQ(skeletons, 3);
    EXPECT_TRUE(problems.Empty()) << problems.Text();
}

struct EffectCase {
    const char* path;
    void (*check)(const GameObject& effect);
    float clearsWithin;  // seconds until nothing of it is left; 0: it stays
};

void CheckOneShot(const GameObject& effect) {
    const auto* particles = effect.GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->looping);
    EXPECT_TRUE(particles->playOnAwake);
}

void CheckExplosion(const GameObject& effect) {
    CheckOneShot(effect);
    EXPECT_NE(effect.GetComponent<DestroyAfterTime>(), nullptr);
    EXPECT_EQ(effect.GetComponentInChildren<AudioSource>(true), nullptr)
        << "the grenade asks the sound board for its bang";
}

void CheckGrenade(const GameObject& grenade) {
    EXPECT_EQ(grenade.layer, kProjectileLayer);
    EXPECT_NE(grenade.GetComponent<Grenade>(), nullptr);
    EXPECT_NE(grenade.GetComponent<Rigidbody>(), nullptr);
    const auto* ball = grenade.GetComponent<SphereCollider>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->isTrigger) << "a grenade bounces";
    EXPECT_TRUE(HasVisual(grenade));
}

void CheckEnergyBall(const GameObject& ball) {
    EXPECT_NE(ball.GetComponent<EnergyBall>(), nullptr);
    EXPECT_TRUE(HasVisual(ball));
}

void CheckCover(const GameObject& cover) {
    EXPECT_NE(cover.GetComponent<CrouchCover>(), nullptr);
    const auto* wall = cover.GetComponent<BoxCollider>();
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->isTrigger);
    EXPECT_NE(cover.GetComponent<NavMeshObstacle>(), nullptr);
    EXPECT_NE(cover.GetComponent<BoxVisual>(), nullptr);
}

// The effects and projectiles that the battle code creates by path, dropped just above the
// ground where nobody fights: each is what the code expects and leaves nothing behind.
TEST_F(UnitAssetsTest, EffectTemplatesBuildAndClearAway) {
    const EffectCase cases[] = {
        {"Game/BloodRedDarker", CheckOneShot, 2.0f},
        {"Game/HitSpark", CheckOneShot, 1.0f},
        {"Game/Explosion3", CheckExplosion, 3.0f},
        // The fuse, then its explosion.
        {"Game/GrenadeExplosive", CheckGrenade, 4.5f},
        // Without an opponent the ball fades at once; its glow drifts on for 5 s.
        {"Game/EnergyBall", CheckEnergyBall, 5.5f},
        // Landing on the ground: a trail lingers 5 s, a rocket's blast 2.5 s.
        {"Game/Arrow", CheckProjectile, 2.0f},
        {"Game/Bullet", CheckProjectile, 2.0f},
        {"Game/PistolBullet", CheckProjectile, 2.0f},
        {"Game/SniperBullet", CheckProjectile, 2.0f},
        {"Game/LaserBolt", CheckProjectile, 6.0f},
        {"Game/MagicBolt", CheckProjectile, 6.0f},
        {"Game/Flame", CheckProjectile, 6.0f},
        {"Game/Rocket", CheckProjectile, 6.0f},
        {"Game/Cover", CheckCover, 0.0f},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.path);
        ProblemLog problems;
        GameObject* effect = Build(c.path, {0, 1, 50});
        ASSERT_NE(effect, nullptr);
        c.check(*effect);
        World::Run(c.clearsWithin > 0 ? c.clearsWithin : 1.0f);
        EXPECT_EQ(OnlyGroundLeft(), c.clearsWithin > 0);
        EXPECT_TRUE(problems.Empty()) << problems.Text();
        for (GameObject* root : World::Roots()) {
            if (root->name != "Ground") World::Destroy(root);
        }
        Frames(1);
        ResetModel();
    }
}

TEST_F(UnitAssetsTest, CoverOffersPointsOnBothSides) {
    GameObject* cover = Build("Game/Cover", {10, 0, 50});
    ASSERT_NE(cover, nullptr);
    World::Run(0.2f);
    ASSERT_EQ(GameModel::Covers.size(), 1u);
    EXPECT_EQ(GameModel::Covers.front().Get(), cover);
    const auto* points = cover->GetComponent<CrouchCover>();
    EXPECT_FALSE(points->CoverPointsL.empty());
    EXPECT_FALSE(points->CoverPointsR.empty());
}

}  // namespace
