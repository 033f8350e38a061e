#include "platform/ui/FigureImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

const Rect kRect{10, 20, 60, 40};

// Which cells of a coarse grid over kRect the picture covers, as a player's eye would
// compare two buttons.
std::vector<bool> Coverage(const std::vector<FigureShape>& shapes, int cells = 24) {
    std::vector<bool> covered(static_cast<std::size_t>(cells * cells), false);
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            const Vec2 p{kRect.x + kRect.width * (static_cast<float>(col) + 0.5f) / cells,
                         kRect.y + kRect.height * (static_cast<float>(row) + 0.5f) / cells};
            for (const FigureShape& s : shapes) {
                bool in = false;
                for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
                    const Vec2 a = s.points[i], b = s.points[j];
                    if ((a.y > p.y) != (b.y > p.y) &&
                        p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                        in = !in;
                    }
                }
                if (in) covered[static_cast<std::size_t>(row * cells + col)] = true;
            }
        }
    }
    return covered;
}

int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class FigureImageTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        ClearLookCache();
        Write("looks/Swordsman.json", R"({"body": "humanoid", "weapon": "sword"})");
        Write("looks/Bowman.json", R"({"body": "humanoid", "weapon": "bow"})");
        Write("looks/Hound.json", R"({"body": "quadruped", "size": 1.1})");
        Write("looks/Crawler.json", R"({"body": "spider", "size": 1.2})");
        Write("looks/Tank.json", R"({"body": "machine", "weapon": "gun"})");
        Write("looks/Brute.json", R"({"body": "giant", "size": 4, "weapon": "shield"})");
        Write("looks/Broken.json", R"({"body": "blob"})");
    }
    void TearDown() override {
        ClearLookCache();
        AssetsFixture::TearDown();
    }
    static std::vector<FigureShape> Picture(const std::string& look, Color tint = Color{}) {
        return FigureImage::Shapes(*LoadLook(look), kRect, tint, 60);
    }
};

// Every body kind fills the button's picture area, centred, without spilling over its edges:
// a tall giant and a long, low hound alike.
TEST_F(FigureImageTest, EveryBodyKindFitsCentredInsideTheRectangle) {
    for (const char* look : {"Swordsman", "Bowman", "Hound", "Crawler", "Tank", "Brute"}) {
        SCOPED_TRACE(look);
        const std::vector<FigureShape> shapes = Picture(look);
        ASSERT_GE(shapes.size(), 5u);
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const FigureShape& s : shapes) {
            for (Vec2 p : s.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        const float margin = FigureImage::kMargin;
        EXPECT_GE(lo.x, kRect.x + kRect.width * margin - 0.01f);
        EXPECT_GE(lo.y, kRect.y + kRect.height * margin - 0.01f);
        EXPECT_LE(hi.x, kRect.x + kRect.width * (1 - margin) + 0.01f);
        EXPECT_LE(hi.y, kRect.y + kRect.height * (1 - margin) + 0.01f);
        // One side touches the margin: the figure is as large as the room allows.
        const bool fillsWidth = hi.x - lo.x > kRect.width * (1 - 2 * margin) - 0.05f;
        const bool fillsHeight = hi.y - lo.y > kRect.height * (1 - 2 * margin) - 0.05f;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, kRect.Center().x, 0.05f);
        EXPECT_NEAR((lo.y + hi.y) * 0.5f, kRect.Center().y, 0.05f);
    }
}

// Two kinds of unit are told apart by their pictures: the weapon alone changes the outline.
TEST_F(FigureImageTest, DifferentLooksGiveDifferentPictures) {
    const std::vector<std::string> looks = {"Swordsman", "Bowman", "Hound", "Crawler", "Tank"};
    std::vector<std::vector<bool>> covered;
    for (const std::string& look : looks) covered.push_back(Coverage(Picture(look)));
    for (std::size_t a = 0; a < looks.size(); ++a) {
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            SCOPED_TRACE(looks[a] + " / " + looks[b]);
            EXPECT_GT(Differing(covered[a], covered[b]), 12);
        }
    }
}

// The colour tints the body as a figure's tint does in the field; the weapon keeps its own
// colour; alpha (a greyed or locked button) fades every piece.
TEST_F(FigureImageTest, ColourTintsTheBodyAndFadesEverything) {
    Write("looks/Red.json",
          R"({"weapon": "sword", "color": [0.5, 0.4, 0.2], "weaponColor": [0.9, 0.8, 0.7]})");
    const Color tint{0.5f, 1, 0.5f, 0.3f};
    bool sawBody = false, sawWeapon = false;
    for (const FigureShape& s : Picture("Red", tint)) {
        EXPECT_FLOAT_EQ(s.color.a, 0.3f);
        if (s.color.r == 0.25f && s.color.g == 0.4f && s.color.b == 0.1f) sawBody = true;
        if (s.color.r == 0.9f && s.color.g == 0.8f && s.color.b == 0.7f) sawWeapon = true;
    }
    EXPECT_TRUE(sawBody);
    EXPECT_TRUE(sawWeapon);
}

// A missing or broken look draws nothing and says so once, naming the file, rather than
// every frame.
TEST_F(FigureImageTest, UnreadableLookIsReportedOnceAndDrawsNothing) {
    for (const char* look : {"Broken", "Nowhere"}) {
        SCOPED_TRACE(look);
        GameObject* object = World::CreateObject("Unit image");
        auto* figure = object->AddComponent<FigureImage>();
        figure->look = look;
        LogCapture log;
        EXPECT_TRUE(figure->Shapes(kRect).empty());
        EXPECT_TRUE(figure->Shapes(kRect).empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Unit image"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(std::string("looks/") + look), std::string::npos)
            << log.Lines()[0];
    }
}

// The look comes from the unit template as it is merged: a kind that only extends a base
// and dresses its model child shows its own look; a template without a figure has none.
TEST_F(FigureImageTest, LookOfReadsTheMergedTemplate) {
    Template("Units/Base/Melee", R"({"components": {},
        "children": [{"name": "Model", "components": {"StickFigure": {"look": "Swordsman"}}}]})");
    Template("Units/Hound", R"({"extends": "Units/Base/Melee",
        "children": [{"name": "Model", "components": {"StickFigure": {"look": "Hound"}}}]})");
    Template("Units/Plain", R"({"extends": "Units/Base/Melee"})");
    Template("Game/Rock", R"({"components": {"BoxVisual": {}}})");
    const struct {
        const char* path;
        const char* look;
    } cases[] = {{"Units/Hound", "Hound"}, {"Units/Plain", "Swordsman"}, {"Game/Rock", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FigureImage::LookOf(Resources::Load(c.path)), c.look);
    }
    EXPECT_EQ(FigureImage::LookOf(nullptr), "");
}

}  // namespace
