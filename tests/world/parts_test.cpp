/*
 * Exercises small world components one at a time: a floor shadow, ground placement, two hat scale
 * corrections, a bouncing ship, skin merging, animation toggling and playing, and a walk that
 * loops between its events. Most tests build an object, fill the component's public fields before
 * the first frame, step, and compare transforms, renderers or animation tracks. The skeleton tests
 * share one small JSON rig, so their expectations depend on its skin names, durations and event
 * times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/engine_test.h"
#include "world/animation_generator.h"
#include "world/hat_flip_fix.h"
#include "world/hat_scale_fix.h"
#include "world/play_animations.h"
#include "world/put_object_on_ground.h"
#include "world/shadow.h"
#include "world/ship_mover.h"
#include "world/skelly_animation_toggle.h"
#include "world/skelly_doll.h"
#include "world/world.h"
#include "world/zarabel_controller.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// RedHat and BlueHat fill the same slot under the same attachment name, so a merge of both shows
// which one won. The walk's event times are the figures expected in the log and loop tests. The
// time 12.3456 has more than three decimals to show rounding, and the event at 0 shows how zero is
// written.
constexpr const char* kSkeleton = R"({
  "slots": [{"name": "body", "attachment": "body"}, {"name": "hat", "attachment": "hat"}],
  "skins": {
    "Base": {"body": ["body"]}, "RedHat": {"hat": ["hat"]}, "BlueHat": {"hat": ["hat"]}
  },
  "animations": {
    "idle": {"duration": 1},
    "wave": {"duration": 1},
    "jump": {"duration": 1},
    "walk": {"duration": 2, "events": [
      {"name": "loopEvent", "time": 0.5}, {"name": "turn", "time": 1.25}, {"name": "endEvent", "time": 1.5}]},
    "long": {"duration": 20, "events": [{"name": "start", "time": 0}, {"name": "late", "time": 12.3456}]}
  }
})";

void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class PartsTest : public testsupport::EngineTest {
protected:
    engine::SkeletonAnimation* MakeSkeleton(const std::string& name) {
        auto* renderer = GameObject::Create(name)->AddComponent<engine::SkeletonAnimation>();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(renderer->SetSkeletonData(engine::SkeletonData::FromJsonText(kSkeleton, "parts")));
        return renderer;
    }
    // A house controller that never wakes (only its fields are read), with a room parent.
    engine::Transform* MakeWorld() {
        GameObject* worldObject = GameObject::Create("World");
        // Has to come before AddComponent: on an active object the component would wake as soon as
        // it was added.
        worldObject->SetActive(false);
        World* world = worldObject->AddComponent<World>();
        // Set by hand, since a controller that never wakes cannot register itself.
        World::instance = world;
        world->gameParent = GameObject::Create("GameParent")->transform();
        return world->gameParent.Get();
    }
};

// ---- Shadow ----

TEST_F(PartsTest, ShadowFollowsItsTargetOnTheFloorUnderTheRoom) {
    engine::Transform* room = MakeWorld();
    GameObject* doll = GameObject::Create("Doll");
    doll->transform()->SetPosition({1, 5, 2});
    GameObject* shadowObject = GameObject::Create("Shadow", doll->transform());
    auto* sprite = shadowObject->AddComponent<engine::SpriteRenderer>();
    auto* shadow = shadowObject->AddComponent<Shadow>();
    shadow->offset = 0.1f;
    ASSERT_EQ(shadow->target.Get(), doll->transform()) << "the parent is the default target";

    Step();
    // The first frame moves the shadow from the doll to the room. That is why switching the doll
    // off further down leaves the shadow object active and only its sprite hidden.
    EXPECT_EQ(shadowObject->transform()->parent(), room);
    const Vector3 positions[] = {{1, 5, 2}, {-3, 0, 2.7475f}, {12, -1, -4}};
    for (const Vector3& p : positions) {
        doll->transform()->SetPosition(p);
        Step();
        // Height comes from depth, and the doll's own y is ignored. For z = 2.7475 the shadow gets
        // y = 1 + 0.1 = 1.1 and z = 2.7575, whatever height the doll stands at.
        ExpectNear(shadowObject->transform()->position(), {p.x, p.z / 2.7475f + 0.1f, p.z + 0.01f},
                   "target z " + std::to_string(p.z));
    }

    EXPECT_TRUE(sprite->enabled());
    doll->SetActive(false);
    Step();
    EXPECT_FALSE(sprite->enabled()) << "hidden with its target";
    EXPECT_TRUE(shadowObject->activeInHierarchy()) << "no longer under the doll";
    doll->SetActive(true);
    Step();
    EXPECT_TRUE(sprite->enabled());
    engine::Object::Destroy(doll);
    // Two frames, so that the shadow gets an update after the doll is really gone.
    Step(2);
    EXPECT_FALSE(sprite->enabled()) << "hidden once the target is gone";
}

TEST_F(PartsTest, ShadowWithoutAHouseControllerStaysUnderItsParent) {
    GameObject* doll = GameObject::Create("Doll");
    GameObject* shadowObject = GameObject::Create("Shadow", doll->transform());
    shadowObject->AddComponent<Shadow>();  // no sprite renderer either
    doll->transform()->SetPosition({2, 0, 5.495f});
    Step();
    EXPECT_EQ(shadowObject->transform()->parent(), doll->transform());
    // 5.495 / 2.7475 = 2 with no offset set, and z gains 0.01. The position is in world space, so
    // it holds although the shadow is still a child of the doll.
    ExpectNear(shadowObject->transform()->position(), {2, 2, 5.505f}, "shadow");
}

// ---- small fixes ----

TEST_F(PartsTest, PutObjectOnGroundSetsYFromDepth) {
    GameObject* go = GameObject::Create("Item");
    go->transform()->SetPosition({3, 9, -2.7475f});
    go->AddComponent<PutObjectOnGround>();
    Step();
    // y = -2.7475 / 2.7475 = -1, so the starting 9 is discarded. Unlike the shadow, the item keeps
    // its z exactly.
    ExpectNear(go->transform()->position(), {3, -1, -2.7475f}, "item");
}

// Mirrors the hat in Update, as the doll's animation does.
class MirrorHat : public engine::Component {
public:
    float scaleX = -1;
    // Writes the scale again on every update, so a correction survives to the check only if it is
    // applied later in the same frame.
    void Update() override { transform()->SetLocalScale({scaleX, 2, 3}); }
};

TEST_F(PartsTest, HatFlipFixUndoesAMirrorAfterTheAnimation) {
    struct Case {
        float animated, expected;
    };
    // Only the full mirror, -1, is turned round. The -0.5 case shows that a negative scale alone
    // is not enough, and 1 shows that an upright hat is left as it is.
    for (const Case c : {Case{-1, 1}, Case{-0.5f, -0.5f}, Case{1, 1}}) {
        GameObject* hat = GameObject::Create("Hat");
        hat->AddComponent<MirrorHat>()->scaleX = c.animated;
        hat->AddComponent<HatFlipFix>();
        Step();
        ExpectNear(hat->transform()->localScale(), {c.expected, 2, 3}, "animated " + std::to_string(c.animated));
    }
}

TEST_F(PartsTest, HatScaleFixSizesFromThePicture) {
    GameObject* hat = GameObject::Create("Hat");
    hat->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::CreateSolid("Hat", 700, 175, engine::Color::White());
    hat->AddComponent<HatScaleFix>();
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<engine::SpriteRenderer>();
    bare->AddComponent<HatScaleFix>();
    Step();
    // The scale follows the pixel size, 700 / 350 = 2 and 175 / 350 = 0.5, with z set to 0. The
    // second object has a renderer but no sprite to measure, so it must keep its scale.
    ExpectNear(hat->transform()->localScale(), {2, 0.5f, 0}, "hat");
    ExpectNear(bare->transform()->localScale(), {1, 1, 1}, "no sprite: unchanged");
}

// ---- ShipMover ----

TEST_F(PartsTest, ShipBouncesAtItsBoundsAndFacesItsWay) {
    GameObject* ship = GameObject::Create("Ship");
    ship->transform()->SetLocalScale({2, 1, 1});
    auto* mover = ship->AddComponent<ShipMover>();  // empty lists: draws change nothing
    mover->minX = -1;
    mover->maxX = 1;
    // A distance per frame, not per second: each step moves the ship by exactly 0.5.
    mover->currentSpeed = 0.5f;
    struct Frame {
        float x, scaleX;
    };
    // The turn shows one frame after a bound is reached. The ship arrives at x = 1 still scaled
    // -2, then goes to 0.5 with scale 2. A negative x scale means moving right, and the size 2
    // from the starting scale is kept.
    const Frame frames[] = {{0.5f, -2}, {1, -2}, {0.5f, 2}, {0, 2}, {-0.5f, 2}, {-1, 2}, {-0.5f, -2}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        Step();
        EXPECT_FLOAT_EQ(ship->transform()->localPosition().x, frames[i].x) << "frame " << i;
        EXPECT_FLOAT_EQ(ship->transform()->localScale().x, frames[i].scaleX) << "frame " << i;
    }
}

TEST_F(PartsTest, ShipDrawsANewSpeedOnlyOffScreen) {
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->transform()->SetPosition({0, 0, -10});
    GameObject* ship = GameObject::Create("Ship");
    ship->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::CreateSolid("Ship", 100, 100, engine::Color::White());
    auto* mover = ship->AddComponent<ShipMover>();
    // Bounds far beyond the distances used here, so no bounce can change the speed and be mistaken
    // for a draw.
    mover->minX = -100;
    mover->maxX = 100;
    // With one entry in each list the random draw has a single outcome, which makes the new speed
    // and the new wait exact.
    mover->speeds = {0.2f};
    mover->switchSpeedAfterTime = {3};
    mover->timeUntilSwitch = 0.1f;  // due after the first visibility pass
    mover->currentSpeed = -0.01f;

    StepSeconds(1);
    EXPECT_FALSE(mover->canSwapDirection);
    // The timer has run out but the draw is held back for as long as the ship is seen.
    EXPECT_LE(mover->timeUntilSwitch, 0);
    EXPECT_FLOAT_EQ(mover->currentSpeed, -0.01f) << "no change while seen";

    ship->transform()->SetLocalPosition({50, 0, 0});
    Step();  // the visibility pass of this frame finds it gone
    EXPECT_TRUE(mover->canSwapDirection);
    // The mover has already run when this frame's visibility pass reports the ship gone, so the
    // draw comes one frame later.
    EXPECT_FLOAT_EQ(mover->currentSpeed, -0.01f);
    Step();
    EXPECT_FLOAT_EQ(mover->currentSpeed, 0.2f);
    EXPECT_FLOAT_EQ(mover->timeUntilSwitch, 3);
    EXPECT_LT(ship->transform()->localScale().x, 0) << "moving right faces right";
}

// ---- skeleton components ----

TEST_F(PartsTest, SkellyDollMergesTheEnabledSkinsInOrder) {
    struct Case {
        std::vector<SkinData> skins;
        const char* hatFrom;  // the skin the hat attachment comes from, "" for none
    };
    // The later enabled skin in the list wins the hat slot, whatever its order in the rig. The
    // third case puts Base between the two hats to show that a skin without a hat does not clear
    // it, and disabled entries are skipped.
    const Case cases[] = {
        {{{"Base", true}, {"RedHat", true}, {"BlueHat", false}}, "RedHat"},
        {{{"Base", true}, {"BlueHat", true}, {"RedHat", true}}, "RedHat"},
        {{{"RedHat", true}, {"Base", true}, {"BlueHat", true}}, "BlueHat"},
        {{{"Base", true}, {"RedHat", false}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hatFrom);
        engine::SkeletonAnimation* renderer = MakeSkeleton("Doll");
        // Gives the state something to apply; without a running animation the appliedTracks check
        // below would have nothing to find.
        renderer->state()->SetAnimation(0, "idle", true);
        auto* doll = renderer->gameObject()->AddComponent<SkellyDoll>();
        doll->skinsData = c.skins;
        Step();
        ASSERT_EQ(doll->skeleton, renderer->skeleton());
        EXPECT_EQ(doll->skeletonData, renderer->skeletonData());
        EXPECT_EQ(doll->skeleton->skinName(), "new-skin");
        const engine::Skeleton& s = *doll->skeleton;
        ASSERT_NE(s.GetAttachment("body", "body"), nullptr);
        const engine::SkinAttachment* hat = s.GetAttachment("hat", "hat");
        EXPECT_EQ(hat ? hat->skin : "", c.hatFrom);
        EXPECT_FALSE(s.appliedTracks().empty()) << "the state was applied";
    }
}

TEST_F(PartsTest, SkellyDollWithAMissingSkinKeepsItsSkin) {
    engine::SkeletonAnimation* renderer = MakeSkeleton("Doll");
    auto* doll = renderer->gameObject()->AddComponent<SkellyDoll>();
    doll->skinsData = {{"Base", true}, {"Cape", true}};
    Step();
    // One unknown name cancels the whole merge: Base exists in the rig, yet it is not applied
    // either.
    EXPECT_EQ(renderer->skeleton()->skin(), nullptr);
    EXPECT_TRUE(LogContains("no skin named 'Cape'"));
}

TEST_F(PartsTest, ToggleAlternatesAndRaisesItsEvents) {
    engine::SkeletonAnimation* renderer = MakeSkeleton("Switch");
    auto* toggle = renderer->gameObject()->AddComponent<SkellyAnimationToggle>();
    toggle->defaultAnimation = "idle";
    toggle->activeAnimation = "wave";
    std::vector<std::string> raised;
    toggle->onEnable.AddListener([&] { raised.push_back("enable"); });
    toggle->onDisable.AddListener([&] { raised.push_back("disable"); });
    Step();
    // Fetches the entry anew on each call, because every switch puts another entry on the track
    // and a stored one would go stale.
    auto current = [&] { return renderer->state()->GetCurrent(0); };
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->animationName(), "idle");
    EXPECT_TRUE(current()->loop);

    engine::PointerEventData click;
    const char* expected[] = {"wave", "idle", "wave"};
    for (const char* anim : expected) {
        toggle->OnPointerClick(click);
        EXPECT_EQ(current()->animationName(), anim);
        EXPECT_TRUE(current()->loop);
        EXPECT_EQ(toggle->active, std::string(anim) == "wave");
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"enable", "disable", "enable"}));

    toggle->PlayDefaultAnim();
    EXPECT_FALSE(toggle->active);
    EXPECT_EQ(current()->animationName(), "idle");
    // Still the three events from the three clicks. PlayDefaultAnim does clear the active flag,
    // though, which is why the next click raises enable and not disable.
    EXPECT_EQ(raised.size(), 3u) << "PlayDefaultAnim raises nothing";
    toggle->OnPointerClick(click);
    EXPECT_EQ(raised.back(), "enable") << "switched off, the next click switches on";
}

TEST_F(PartsTest, PlayAnimationsPlaysEveryEntryInOrder) {
    engine::SkeletonAnimation* renderer = MakeSkeleton("Figure");
    std::vector<std::string> started;
    // Subscribed before the first frame, so that it catches everything the player starts during
    // its own start-up.
    renderer->state()->onStart.Subscribe([&](engine::TrackEntry& e) { started.push_back(e.animationName()); });
    auto* player = GameObject::Create("Player")->AddComponent<PlayAnimations>();
    player->skeleton = renderer;
    player->playableAnims = {{{"wave"}, AnimationTrack::Body, false, Direction::Left, {}},
                             {{"jump"}, AnimationTrack::Body, true, Direction::Right, {}}};
    Step();
    // Both entries use the same track, so they start one after the other in a single frame, after
    // an empty animation, and the last one is what remains playing.
    EXPECT_EQ(started, (std::vector<std::string>{"<empty>", "wave", "jump"}));
    EXPECT_EQ(player->playableAnims[0].anim, (SkellyAni{"wave", "", 0}));
    EXPECT_EQ(player->TrackMovement.index, 0);
    engine::TrackEntryPtr current = renderer->state()->GetCurrent(0);
    EXPECT_EQ(current->animationName(), "jump");
    EXPECT_TRUE(current->loop);
    // The direction comes from the last entry played, Right, and not from the first, Left.
    EXPECT_EQ(renderer->skeleton()->scaleX, -1) << "interface figures mirror to face right";
    GameObject::Create("Marker")->AddComponent<AnimationGenerator>();  // an empty component
}

// ---- ZarabelController ----

class PartsZarabelTest : public PartsTest {
protected:
    // Only fills in fields and steps no frame, so a test can still change them or call
    // PlayAnimation before the controller starts. The event in eventData is where the walk jumps
    // back, and loopEvent is where it lands.
    void SetUp() override {
        PartsTest::SetUp();
        renderer = MakeSkeleton("Zarabel");
        zarabel = renderer->gameObject()->AddComponent<ZarabelController>();
        zarabel->walkAnimation = "walk";
        zarabel->loopEvent = "loopEvent";
        zarabel->eventData = "turn";
        zarabel->mixDuration = 0.2f;
        zarabel->animationA = "idle";
        zarabel->animationS = "wave";
        zarabel->animationD = "jump";
        zarabel->animationF = "long";
    }
    engine::SkeletonAnimation* renderer = nullptr;
    ZarabelController* zarabel = nullptr;
};

TEST_F(PartsZarabelTest, LogsTheWalkEventsWithTheirTimes) {
    Step();
    // The format drops a leading zero, so 0.5 is written as .5, and it rounds to three decimals,
    // so 12.3456 further down becomes 12.346.
    EXPECT_TRUE(LogContains("Event loopEvent happens at .5 seconds."));
    EXPECT_TRUE(LogContains("Event turn happens at 1.25 seconds."));
    EXPECT_TRUE(LogContains("Event endEvent happens at 1.5 seconds."));
    zarabel->LogEvents("long", renderer);
    EXPECT_TRUE(LogContains("Event late happens at 12.346 seconds."));
    EXPECT_TRUE(LogContains("Event start happens at  seconds.")) << "\"##.###\" writes no digit for 0";
}

TEST_F(PartsZarabelTest, KeysQueueTheirAnimationsBehindTheCurrentOne) {
    struct Case {
        engine::KeyCode key;
        const char* animation;
    };
    // The key for the animation in animationF is E; the other three keys match the letter of their
    // field.
    for (const Case c : {Case{engine::KeyCode::A, "idle"}, Case{engine::KeyCode::S, "wave"},
                         Case{engine::KeyCode::D, "jump"}, Case{engine::KeyCode::E, "long"}}) {
        SCOPED_TRACE(c.animation);
        // Restarts the walk on each pass, so the entry queued by the previous key is not still
        // waiting behind it.
        zarabel->PlayAnimation();
        engine::Input::SyntheticKey(c.key, true);
        Step();
        engine::Input::SyntheticKey(c.key, false);
        Step();  // held or released: one press queues once
        engine::TrackEntryPtr walk = renderer->state()->GetCurrent(0);
        ASSERT_EQ(walk->animationName(), "walk");
        ASSERT_NE(walk->Next(), nullptr);
        EXPECT_EQ(walk->Next()->animationName(), c.animation);
        EXPECT_TRUE(walk->Next()->loop);
        EXPECT_FLOAT_EQ(walk->Next()->mixDuration, 0.2f);
        // The second frame must not queue again; a repeat would show up here as a further entry.
        EXPECT_EQ(walk->Next()->Next(), nullptr);
    }
}

TEST_F(PartsZarabelTest, TheWalkLoopsBackFromItsEvent) {
    Step();
    StepSeconds(1.4f);  // past "turn" at 1.25: back to "loopEvent" at 0.5
    engine::TrackEntryPtr walk = zarabel->walkEntry();
    // About 1.4 s of play passes 1.25 and returns to 0.5, leaving the track time near 0.65.
    EXPECT_GE(walk->TrackTime(), 0.5f);
    EXPECT_LT(walk->TrackTime(), 1.25f);

    zarabel->walkLoop = false;
    StepSeconds(1);
    // From about 0.65, another second reaches roughly 1.65, past the turn event but still short of
    // the walk's 2 s end.
    EXPECT_GT(walk->TrackTime(), 1.25f) << "plays on without walkLoop";

    zarabel->walkLoop = true;
    zarabel->loopEvent = "nope";
    // Restarts the walk with the changed event name. The restart makes a new track entry, so the
    // last check asks walkEntry() again and does not use the earlier pointer.
    zarabel->PlayAnimation();
    StepSeconds(1.4f);
    EXPECT_TRUE(LogContains("[info] Event nope not found!"));
    // With no event to return to, the walk runs straight past 1.25.
    EXPECT_GT(zarabel->walkEntry()->TrackTime(), 1.25f);
}

}  // namespace
}  // namespace game
