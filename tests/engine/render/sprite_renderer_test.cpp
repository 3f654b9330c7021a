/*
 * Checks sprite renderers and the sprites they show. The first tests cover world bounds and the
 * visibility hooks: objects are moved, disabled or destroyed, Step() runs frames, and a probe
 * writes the hooks it gets into a list that Take() reads and empties. The others cover sorting
 * layer names and the shared sprite registry, including placeholders, art from a folder and
 * separate detail pictures. Layers, registry and log are shared state, so two tests call ResetAll
 * to see them start over.
 */
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/storage/resources.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Sprites;
using engine::Vector2;
using engine::Vector3;

// Records the visibility hooks its object receives.
class VisibilityProbe : public engine::Component {
public:
    // Must be set before the first frame, since the hooks write through it without a check.
    std::vector<std::string>* calls = nullptr;
    void OnBecameVisible() override { calls->push_back(name() + " visible"); }
    void OnBecameInvisible() override { calls->push_back(name() + " invisible"); }
};

// Destroys its own object when it leaves the view, as effects do.
class DestroyWhenInvisible : public engine::Component {
public:
    // Destroy, unlike DestroyImmediate, only marks the object, so it still exists while its own
    // hook is running.
    void OnBecameInvisible() override { engine::Object::Destroy(gameObject()); }
};

class SpriteRendererTest : public testsupport::EngineTest {
protected:
    Camera* MakeCamera(Vector3 pos = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        return go->AddComponent<Camera>();
    }
    // The renderer comes before the probe, and the probe reports to the fixture's list under the
    // object's name. Passing false leaves the probe out for tests that do not read the hooks.
    SpriteRenderer* MakeSprite(const std::string& name, Vector3 pos, bool probe = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::CreateSolid(name, 100, 100, engine::Color::White());  // 1 x 1 unit
        if (probe) go->AddComponent<VisibilityProbe>()->calls = &calls;
        return sr;
    }
    // Hands over the hooks recorded so far and leaves an empty list, so each check sees only what
    // happened since the previous one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

// Compares axis by axis, so a failure names the axis; the small tolerance absorbs rounding from
// scaling and turning.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 extents, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        const float* got = &b.center.x;
        const float* want = &center.x;
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " centre axis " << i;
        EXPECT_NEAR((&b.extents.x)[i], (&extents.x)[i], 1e-4f) << what << " extents axis " << i;
    }
}

TEST_F(SpriteRendererTest, BoundsFollowSizePivotScaleAndRotation) {
    struct Case {
        const char* name;
        int w, h;
        float ppu;
        Vector2 pivot;
        Vector3 pos, scale, parentScale;
        float rotationZ;
        Vector3 center, extents;
    };
    // The size in units is pixels / pixels per unit * scale, and the centre lies (0.5 - pivot) *
    // size away from the position. A 200 x 100 sprite at 100 per unit is 2 x 1, so with a
    // bottom-left pivot at (1, 2) its centre is (2, 2.5). Turned by 90 degrees around the origin
    // it covers x from -1 to 0 and y from 0 to 2. Own and parent scale multiply: 2 * 3 makes a 1
    // unit sprite 6 wide, extent 3.
    const Case cases[] = {
        {"centre pivot",
         200,
         100,
         100,
         {0.5f, 0.5f},
         {1, 2, 3},
         {1, 1, 1},
         {1, 1, 1},
         0,
         {1, 2, 3},
         {1, 0.5f, 0}},
        {"bottom-left pivot",
         200,
         100,
         100,
         {0, 0},
         {1, 2, 0},
         {1, 1, 1},
         {1, 1, 1},
         0,
         {2, 2.5f, 0},
         {1, 0.5f, 0}},
        {"pixels per unit",
         200,
         100,
         50,
         {0.5f, 0.5f},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         0,
         {0, 0, 0},
         {2, 1, 0}},
        {"own and parent scale",
         100,
         100,
         100,
         {0.5f, 0},
         {0, 0, 0},
         {2, 0.5f, 1},
         {3, 1, 1},
         0,
         {0, 0.25f, 0},
         {3, 0.25f, 0}},
        {"mirrored by scale",
         100,
         100,
         100,
         {0, 0},
         {0, 0, 0},
         {-1, 1, 1},
         {1, 1, 1},
         0,
         {-0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0}},
        {"rotated a quarter turn",
         200,
         100,
         100,
         {0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         90,
         {-0.5f, 1, 0},
         {0.5f, 1, 0}},
    };
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->SetLocalScale(c.parentScale);
        GameObject* go = GameObject::Create(c.name, parent->transform());
        go->transform()->SetPosition(c.pos);
        go->transform()->SetLocalScale(c.scale);
        go->transform()->SetLocalEulerAngles({0, 0, c.rotationZ});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::CreateSolid("s", c.w, c.h, engine::Color::White(), c.ppu, c.pivot);
        // Read without running a frame, so the bounds must follow the transform as it stands now.
        ExpectBounds(sr->bounds(), c.center, c.extents, c.name);
    }
}

TEST_F(SpriteRendererTest, NotifiesWhenLeavingAndReenteringTheView) {
    MakeCamera();  // sees x in [-8.9, 8.9], y in [-5, 5]
    SpriteRenderer* a = MakeSprite("a", {0, 0, 0});
    MakeSprite("far", {30, 0, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a visible"}));  // the far one says nothing at first
    EXPECT_TRUE(a->isVisible());

    // The hooks report changes only; staying in view for three more frames adds nothing.
    Step(3);
    EXPECT_TRUE(Take().empty());

    a->transform()->SetPosition({9.3f, 0, 0});  // its left edge, 8.8, is still in view
    Step();
    EXPECT_TRUE(Take().empty());
    // Its left edge is now at 11.5, well past 8.9.
    a->transform()->SetPosition({12, 0, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a invisible"}));
    EXPECT_FALSE(a->isVisible());

    a->transform()->SetPosition({0, 4, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a visible"}));
}

TEST_F(SpriteRendererTest, VisibleWhileAnyCameraWithItsLayerSeesIt) {
    // The views do not overlap: this one ends near x = 8.9 and the other begins near 31.1, so at
    // 40 only the side camera sees the sprite.
    Camera* main = MakeCamera({0, 0, -10});
    Camera* side = MakeCamera({40, 0, -10});
    SpriteRenderer* a = MakeSprite("a", {40, 0, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a visible"}));

    // Clearing bit 8 hides layer 8 from the side camera. The main camera still draws that layer
    // but does not reach x = 40, so nobody sees the sprite until it moves to 0.
    side->cullingMask = ~(1 << 8);
    a->gameObject()->layer = 8;
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a invisible"}));

    a->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a visible"}));
    // The camera still counts in the frame that destroys it, so the sprite is reported as gone one
    // frame later. The side camera is no help, as its mask leaves out the layer.
    engine::Object::Destroy(main->gameObject());
    Step();  // destroyed at the end of this frame
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a invisible"}));
}

TEST_F(SpriteRendererTest, DisablingIsSilentAndComingBackAnnouncesAgain) {
    MakeCamera();
    SpriteRenderer* a = MakeSprite("a", {0, 0, 0});
    Step();
    // Drops the first "visible" so that the check below sees only the second one.
    Take();
    // Disabling clears the visible state at once but sends no hook. Because the state was cleared,
    // the first frame after enabling counts as an entry and reports "visible" again.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isVisible());
    Step();
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a visible"}));

    a->gameObject()->SetActive(false);
    Step(2);
    EXPECT_TRUE(Take().empty());
    a->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a visible"}));

    // Without a sprite there is nothing to see.
    a->sprite = nullptr;
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a invisible"}));
}

TEST_F(SpriteRendererTest, AHookMayDestroyTheObject) {
    MakeCamera();
    SpriteRenderer* a = MakeSprite("a", {0, 0, 0}, false);
    a->gameObject()->AddComponent<DestroyWhenInvisible>();
    // The handle does not keep the object alive; it turns false once the object is gone.
    engine::Handle<GameObject> handle(a->gameObject());
    Step();
    a->transform()->SetPosition({50, 0, 0});
    // One frame both calls the hook and carries out the destruction it asked for, so the pass that
    // sends the hooks has to cope with an object being marked in the middle of it.
    Step();
    EXPECT_FALSE(handle);
}

TEST_F(SpriteRendererTest, UnknownSortingLayersCountAsDefaultAndAreLoggedOnce) {
    engine::SortingLayer::SetLayers({"Background", "Default", "Effects", "UI"});
    EXPECT_EQ(engine::SortingLayer::GetLayerValueFromName("UI"), 3);
    SpriteRenderer* a = MakeSprite("a", {0, 0, 0}, false);
    a->sortingLayerName = "Efects";
    // The unknown name gets the place of Default, which is 1 in this list and not a fixed number.
    // The second call must give the same value without a second log line.
    EXPECT_EQ(a->sortingLayerValue(), 1);
    EXPECT_EQ(a->sortingLayerValue(), 1);
    int lines = 0;
    for (const auto& l : logLines()) lines += l.find("\"Efects\"") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // "Default" goes first when the list leaves it out; duplicates keep their first place.
    engine::SortingLayer::SetLayers({"Back", "Front", "Back"});
    EXPECT_EQ(engine::SortingLayer::layers(), (std::vector<std::string>{"Default", "Back", "Front"}));
    // Forgets the configured list; Default alone remains, so there is a layer to fall back on.
    engine::ProcessState::ResetAll();
    EXPECT_EQ(engine::SortingLayer::layers(), (std::vector<std::string>{"Default"}));
}

TEST_F(SpriteRendererTest, SpritesHandsOutSharedPlaceholders) {
    auto brush = Sprites::Get("Coloring/Brush");
    ASSERT_NE(brush, nullptr);
    // The same path gives the same object, not an equal copy, which is what lets a later Register
    // reach sprites already in use.
    EXPECT_EQ(Sprites::Get("Coloring/Brush"), brush);
    EXPECT_EQ(brush->name, "Brush");
    // A path that was never registered and has no art gets 100 x 100 pixels, one unit each way,
    // with a name taken from the last part of the path.
    EXPECT_EQ(brush->width, 100);
    EXPECT_EQ(brush->height, 100);
    EXPECT_FALSE(brush->hasPixels());
    EXPECT_EQ(brush->placeholderColor, Sprites::PlaceholderColor("Brush"));
    EXPECT_NE(Sprites::PlaceholderColor("Brush"), Sprites::PlaceholderColor("Bucket"));
    EXPECT_EQ(brush->placeholderColor.a, 1);
    ASSERT_EQ(brush->GetPhysicsShapeCount(), 1);
    // The outline is in units around the pivot, from the bottom-left corner counterclockwise.
    EXPECT_EQ(brush->physicsShapes[0],
              (std::vector<Vector2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}));

    Sprites::Register("Room/Sofa", 400, 200, 100, {0.5f, 0});
    auto sofa = Sprites::Get("Room/Sofa");
    EXPECT_EQ(sofa->size(), (Vector2{4, 2}));
    // 400 x 200 pixels at 100 per unit are 4 x 2 units. The pivot at the middle of the bottom edge
    // puts the rectangle at x = -2 and y = 0.
    EXPECT_EQ(sofa->localRect(), (engine::Rect{-2, 0, 4, 2}));
    // Registering later resizes the sprite that is already out.
    Sprites::Register("Coloring/Brush", 64, 32);
    // brush was fetched before this call and still changes, outline included: half of 64 and 32
    // pixels at 100 per unit is 0.32 and 0.16.
    EXPECT_EQ(brush->width, 64);
    EXPECT_EQ(brush->physicsShapes[0][2], (Vector2{0.32f, 0.16f}));

    EXPECT_EQ(Sprites::Get(""), nullptr);
    EXPECT_TRUE(LogContains("empty sprite path"));

    engine::ProcessState::ResetAll();
    // brush still holds the old sprite, so the new one cannot get the same address by chance and
    // the comparison really shows a fresh object.
    EXPECT_NE(Sprites::Get("Coloring/Brush"), brush);
}

TEST_F(SpriteRendererTest, SpritesUseArtFromTheAssetsFolderWhenThereIsSome) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() / "Items");
    // 2 x 1: red on the left, blue on the right (PNG rows run from the top).
    ASSERT_TRUE(engine::Png::WriteFile((assets.path() / "Items/Gem.png").string(), 2, 1,
                                       {255, 0, 0, 255, 0, 0, 255, 255}));
    std::filesystem::create_directories(assets.path() / "Broken");
    { std::ofstream((assets.path() / "Broken/Art.png").string()) << "not a png"; }
    // The files are in place before the first Get, because a path keeps the sprite it was first
    // given.
    engine::Resources::SetRoot(assets.str());

    auto gem = Sprites::Get("Items/Gem");
    ASSERT_TRUE(gem->hasPixels());
    // Art brings its own size: 2 x 1 as in the file, not the 100 x 100 of a placeholder.
    EXPECT_EQ(gem->width, 2);
    EXPECT_EQ(gem->height, 1);
    // With two columns the border lies at u = 0.5, so 0.2 reads the left pixel and 0.7 the right
    // one.
    EXPECT_EQ(gem->SampleNearest(0.2f, 0.5f), engine::Color::Red());
    EXPECT_EQ(gem->SampleNearest(0.7f, 0.5f), engine::Color::Blue());

    auto broken = Sprites::Get("Broken/Art");
    // A file that cannot be read does not fail the lookup; the result is a placeholder and the log
    // names the file.
    EXPECT_FALSE(broken->hasPixels());
    EXPECT_TRUE(LogContains("Broken/Art.png is not a readable PNG"));
}

TEST_F(SpriteRendererTest, APictureGivesDetailButNeverTheSpritesSize) {
    testsupport::TempDir art;
    std::filesystem::create_directories(art.path() / "UI");
    // 4 x 2, opaque but for one pixel; the sprite is registered at 300 x 100.
    std::vector<uint8_t> rgba(4 * 2 * 4, 255);
    // Byte 3 is the alpha of the first pixel, and that single clear pixel is enough to make the
    // picture not opaque.
    rgba[3] = 0;
    ASSERT_TRUE(engine::Png::WriteFile((art.path() / "UI/Panel.png").string(), 4, 2, rgba));
    { std::ofstream(art.path() / "UI/Panel.border") << "1 0 1 0.5\n"; }
    ASSERT_TRUE(engine::Png::WriteFile((art.path() / "UI/Wall.png").string(), 2, 2, std::vector<uint8_t>(16, 255)));
    { std::ofstream(art.path() / "UI/Wall.border") << "1 1 1 1\n"; }  // does not fit 2 x 2
    // The picture folder is separate from the Resources root: art found there replaces the
    // sprite's pixels and size, while a picture here is only attached as detail.
    Sprites::SetPictureFolder(art.str());
    Sprites::Register("UI/Panel", 300, 100);

    auto panel = Sprites::Get("UI/Panel");
    const engine::SpritePicture* picture = Sprites::PictureOf(*panel);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 2);
    EXPECT_FALSE(picture->opaque);
    EXPECT_TRUE(picture->sliced());
    EXPECT_EQ(picture->border[3], 0.5f);
    // The scene's size, outline and solid look stay as registered.
    EXPECT_EQ(panel->width, 300);
    EXPECT_EQ(panel->height, 100);
    EXPECT_FALSE(panel->hasPixels());
    // Half of 300 x 100 pixels at 100 per unit, so the outline comes from the registered size and
    // not from the 4 x 2 picture.
    EXPECT_EQ(panel->physicsShapes[0][2], (Vector2{1.5f, 0.5f}));

    // Borders of 1 on both sides use up the whole 2 pixels. Only the borders are dropped, with a
    // log line; the picture itself stays usable.
    const engine::SpritePicture* wall = Sprites::PictureOf(*Sprites::Get("UI/Wall"));
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->opaque);
    EXPECT_FALSE(wall->sliced());
    EXPECT_TRUE(LogContains("the borders of UI/Wall do not fit its picture"));

    // No picture: one warning per path, however often it is asked for; nothing for a sprite made
    // in code or a path that would leave the folder.
    auto bed = Sprites::Get("Room/Bed");
    EXPECT_EQ(Sprites::PictureOf(*bed), nullptr);
    EXPECT_EQ(Sprites::PictureOf(*bed), nullptr);
    auto again = std::make_shared<Sprite>(*bed);
    // Clearing the flag makes the copy search again for the same path. The count below stays at
    // one, so the warning is remembered by path and not by sprite.
    again->pictureLooked = false;
    EXPECT_EQ(Sprites::PictureOf(*again), nullptr);
    Sprite solid = *Sprite::CreateSolid("Solid", 10, 10, engine::Color::Red());
    EXPECT_EQ(Sprites::PictureOf(solid), nullptr);
    Sprite outside = *bed;
    // Cleared for the same reason: a copy of bed would otherwise count as already looked up, and
    // its new path would not be tried.
    outside.pictureLooked = false;
    outside.path = "../UI/Panel";
    EXPECT_EQ(Sprites::PictureOf(outside), nullptr);
    int warnings = 0;
    // Matches the whole line, so a change in level or wording fails the test as well.
    for (const std::string& line : logLines())
        warnings += line == "[warning] Sprites: no picture for Room/Bed, drawing a placeholder" ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(LogContains("no picture for Solid"));
}

}  // namespace
