#include <gtest/gtest.h>

#include "battle/DontDestroyOnLoad.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class DontDestroyOnLoadTest : public WorldFixture {};

// Marked as soon as it awakes: a start callback of the scene that loads the next scene at
// once must not take the object with it.
TEST_F(DontDestroyOnLoadTest, MarksItsObjectWhenItAwakes) {
    GameObject* music = World::BuildObject("Music");
    music->AddComponent<DontDestroyOnLoad>();
    EXPECT_FALSE(music->IsKeptAcrossLoads());  // not in play yet
    World::Activate(music);
    EXPECT_TRUE(music->IsKeptAcrossLoads());
}

TEST_F(DontDestroyOnLoadTest, ItsObjectOutlivesASceneLoadAndOthersDoNot) {
    Ref<GameObject> music = World::CreateObject("Music");
    music->AddComponent<DontDestroyOnLoad>();
    Ref<GameObject> track = World::CreateObject("Track");
    track->SetParent(music.Get());
    Ref<GameObject> castle = World::CreateObject("Castle");
    Frames(1);

    World::UnloadScene();
    EXPECT_TRUE(music);
    EXPECT_TRUE(track);
    EXPECT_FALSE(castle);
}

}  // namespace
