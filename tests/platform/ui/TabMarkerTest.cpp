#include "platform/ui/TabMarker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class TabMarkerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* row = World::CreateObject("Tabs");
        marker = row->AddComponent<TabMarker>();
        for (int i = 0; i < 3; ++i) {
            GameObject* tab = World::CreateObject("Tab " + std::to_string(i));
            tabs[i] = tab->AddComponent<Image>();
            pages[i] = World::CreateObject("Page " + std::to_string(i));
            pages[i]->SetActive(i == 0);
            marker->tabs.push_back(tabs[i]);
            marker->pages.push_back(pages[i]);
        }
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    void ExpectMarked(int active) const {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tabs[i]->color, i == active ? marker->activeColor : marker->idleColor);
        }
    }

    TabMarker* marker = nullptr;
    Image* tabs[3]{};
    GameObject* pages[3]{};
};

// Whatever shows a page marks its tab, also while the game is paused (a menu over a pause).
TEST_F(TabMarkerTest, TheTabOfTheShownPageIsMarked) {
    Frames(1);
    ExpectMarked(0);
    Time::SetTimeScale(0);
    pages[0]->SetActive(false);
    pages[2]->SetActive(true);
    Frames(1);
    ExpectMarked(2);
    pages[2]->SetActive(false);
    Frames(1);
    ExpectMarked(-1);
}

// A tab whose page is gone is simply unmarked; a list that pairs tabs and pages wrongly is
// a broken scene, reported with the object's name.
TEST_F(TabMarkerTest, MissingPagesAndUnpairedListsAreHandled) {
    World::Destroy(pages[0]);
    Frames(2);  // gone at the end of the first
    ExpectMarked(-1);

    GameObject* other = World::CreateObject("Settings tabs");
    auto* broken = other->AddComponent<TabMarker>();
    broken->tabs.push_back(tabs[0]);
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("TabMarker on 'Settings tabs': 1 tabs for 0 pages"));
}

}  // namespace
