// The seat protocol in the real house room, stepped at 1/60 s: the three ways in, the coin and the
// analytics hit of a drop, refusals, the leave point, the way back to Empty, touches, cool-downs
// and a seat without its hover feedback.
#include "world/furniture/toy_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/synthetic_input.h"
#include "engine/physics/sphere_collider.h"
#include "furniture_room_fixture.h"
#include "world/cool_down_timer.h"
#include "engine/audio/audio_source.h"
#include "world/furniture/furniture_bed.h"
#include "world/furniture/furniture_drums.h"
#include "world/furniture/furniture_guitar.h"
#include "world/furniture/furniture_swing_chair.h"
#include "world/music_controller.h"
#include "world/visual/scale_by_z.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::FurnitureRoomTest;

// Length of one simulated frame in seconds. Tolerances below are written as multiples of it, so
// 2.5f * kFrame allows about 42 ms.
constexpr float kFrame = 1.0f / 60;

TEST_F(FurnitureRoomTest, ADropJumpsIntoAFreePieceSendsOneHitAndPaysOneCoinASecondLater) {
    DollBehaviour* doll = EnterRoomWithDoll();
    ASSERT_NE(doll, nullptr);
    auto* bed = Piece<FurnitureBed>("Bed");
    ASSERT_NE(bed, nullptr);
    const int coins = Coins();

    // Everything checked up to the next step is set by the drop itself, before a frame runs: the
    // seat is reserved, the doll belongs to it and the hit is counted.
    Drop(doll, bed);
    EXPECT_EQ(bed->state, ToyState::Equipping);
    EXPECT_EQ(bed->equipType, EquipType::Force);
    EXPECT_EQ(doll->State(), AnimalState::InToy);
    EXPECT_EQ(doll->activeToy.Get(), bed);
    EXPECT_EQ(FurnitureHits("Bed"), 1);
    EXPECT_EQ(AllFurnitureHits(), 1);

    // The flight takes half a second; the coin comes a second after the drop.
    Step(29);
    EXPECT_EQ(bed->state, ToyState::Equipping);
    // StepUntil returns the seconds it stepped, so the 29 frames already run (0.483 s) are added
    // to get the whole flight. Arrival on the next frame gives 30 / 60 = 0.5 s.
    const float flight = 29 * kFrame + StepUntil([&] { return bed->state == ToyState::Equipped; }, 0.2f);
    EXPECT_EQ(bed->state, ToyState::Equipped);
    EXPECT_NEAR(flight, 0.5f, 2.5f * kFrame);
    const Vector3 seat = bed->toySnapPosition->position();
    EXPECT_LT(Vector3::Distance(doll->transform()->position(), seat), 1e-3f);
    // Tops the time up to about 0.97 s after the drop whatever the flight took. With a 0.5 s
    // flight, 0.47 * 60 = 28.2 rounds to 28 frames, 58 in all; the five that follow reach 63
    // frames, or 1.05 s, just past the payment.
    Step(static_cast<int>(std::lround((0.97f - flight) / kFrame)));
    EXPECT_EQ(Coins(), coins) << "not before a second";
    Step(5);
    EXPECT_EQ(Coins(), coins + 1);
    StepSeconds(2);
    EXPECT_EQ(Coins(), coins + 1) << "one coin";
    EXPECT_EQ(AllFurnitureHits(), 1) << "one hit";
    // The credit has to reach the saved data as well, not just the count that Coins() reads.
    EXPECT_EQ(Kelvanto::SavedData::GetInt("Coins", 0), coins + 1);
}

// The way a person does it: the finger picks the doll up, carries it over the bed (which grows
// under it) and lets go; the doll lies down and gets up again later.
TEST_F(FurnitureRoomTest, ADollDraggedOntoTheBedLiesDownAndLeavesLater) {
    DollBehaviour* doll = EnterRoomWithDoll(-20.5f, -1.5f);
    auto* bed = Piece<FurnitureBed>("Bed");
    // The drag runs in screen coordinates, so the camera must be in place before the two end
    // points are converted. Moving it later would make both points stale.
    world().CenterCameraOn(-22);
    // The doll must stand still between the moment its position is read and the press, or the
    // finger would land beside it.
    Hold(doll);
    Step();
    engine::Camera* cam = world().gameCamera.Get();
    const Vector3 at = doll->transform()->position();
    const engine::Vector2 from = cam->WorldToScreenPoint({at.x, at.y + 0.7f, 0}).XY();
    const engine::Vector2 drop = DropPoint(bed);
    const engine::Vector2 to = cam->WorldToScreenPoint({drop.x, drop.y, 0}).XY();
    const ScaleByZ* depth = bed->hoverFeedback->scaleByZ.Get();
    // Keeps the largest multiplier seen. The growth is gone again by the end of the test, so a
    // single late reading would miss it.
    float grown = 0;
    // The synthetic input runs this callback as the drag proceeds, which lets the room advance
    // while the finger is down. The scale is sampled after the step, when the hover feedback has
    // had its frame.
    engine::SyntheticInput input([&] {
        Step();
        grown = std::max(grown, depth->scaleMultiplier);
    });
    input.Drag(from, to, 40);
    EXPECT_GT(grown, 1.05f) << "the bed grew under the carried doll";
    EXPECT_EQ(bed->state, ToyState::Equipping);
    StepUntil([&] { return bed->state == ToyState::Equipped; }, 1);
    ASSERT_EQ(bed->state, ToyState::Equipped);
    EXPECT_EQ(bed->animal.Get(), doll);
    EXPECT_EQ(doll->skeletonAnimation->state()->GetCurrent(0)->animationName(), "objectBed");
    EXPECT_EQ(FurnitureHits("Bed"), 1);
    // The 25 s are a limit for the wait, not an expected duration. Running into it is caught by
    // the check of the state that follows.
    StepUntil([&] { return bed->state == ToyState::Empty; }, 25);
    EXPECT_EQ(bed->state, ToyState::Empty);
    EXPECT_EQ(doll->State(), AnimalState::Walking);
    EXPECT_NEAR(depth->scaleMultiplier, 1, 1e-3f);
}

TEST_F(FurnitureRoomTest, TheCoinOfADropSurvivesAQuitRightAfterIt) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* bed = Piece<FurnitureBed>("Bed");
    const int coins = Coins();
    Drop(doll, bed);
    // Ten frames are 0.17 s: the doll is still in flight and the coin is not due for most of a
    // second.
    Step(10);
    // The handler is called directly and the room goes on living, so a payment left pending could
    // still fire. That is what the further 1.5 s are for: they reach about 1.67 s after the drop,
    // past the normal due time.
    world().OnApplicationQuit();
    EXPECT_EQ(Kelvanto::SavedData::GetInt("Coins", 0), coins + 1) << "credited at the quit";
    StepSeconds(1.5f);
    EXPECT_EQ(Coins(), coins + 1) << "and not a second time";
}

TEST_F(FurnitureRoomTest, ADollWalkingInIsSeatedAtOnceWithNoHitAndNoCoin) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* bed = Piece<FurnitureBed>("Bed");
    const int coins = Coins();
    WalkPast(doll, bed);
    // Remembers whether the jump state was ever seen. The wait ends at the first state other than
    // Empty, so a seat that started a jump would stop it at Equipping and fail the assertion as
    // well.
    bool sawEquipping = false;
    StepUntil(
        [&] {
            sawEquipping = sawEquipping || bed->state == ToyState::Equipping;
            return bed->state != ToyState::Empty;
        },
        6);
    ASSERT_EQ(bed->state, ToyState::Equipped) << "snapped in, no jump";
    EXPECT_FALSE(sawEquipping);
    EXPECT_EQ(bed->equipType, EquipType::Auto);
    EXPECT_EQ(doll->State(), AnimalState::InToy);
    EXPECT_NEAR(doll->transform()->position().x, bed->toySnapPosition->position().x, 1e-3f);
    // Long enough for the one-second coin of a drop to have shown up if this entry had wrongly
    // scheduled one.
    StepSeconds(2);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(AllFurnitureHits(), 0);
}

TEST_F(FurnitureRoomTest, ARefusalChangesNothing) {
    DollBehaviour* doll = EnterRoomWithDoll();
    ToyBase* bench = Piece("Bench");
    ASSERT_NE(bench, nullptr);
    // One reason to refuse: arrange creates it, undo takes it away again, and withDoll chooses
    // between passing the doll and passing null.
    struct Case {
        const char* why;
        std::function<void()> arrange;
        std::function<void()> undo;
        bool withDoll;
    };
    const Case cases[] = {
        {"the piece is in use", [&] { bench->state = ToyState::Equipped; }, [&] { bench->state = ToyState::Empty; },
         true},
        {"no doll", [] {}, [] {}, false},
        {"the doll is in a jump", [&] { doll->jumpState = JumpState::InAir; },
         [&] { doll->jumpState = JumpState::Neutral; }, true},
        {"the hover gate is closed", [&] { bench->hoverFeedback->canHover = false; },
         [&] { bench->hoverFeedback->canHover = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Gives each case the same starting state, one that neither seating nor leaving would set,
        // so a stray state change shows up.
        doll->SetState(AnimalState::GetBackUp);
        c.arrange();
        // Read after arrange, because the first case puts the bench into Equipped itself. The
        // refusal must keep that value, not reset it to Empty.
        const ToyState before = bench->state;
        const Vector3 p = doll->transform()->position();
        const int coins = Coins();
        // The first flag makes a successful call count an analytics hit, as the seat without hover
        // feedback shows further down. A refusal that got too far would therefore be visible in
        // the hits below.
        EXPECT_FALSE(bench->EquipToy(c.withDoll ? doll : nullptr, true, true));
        EXPECT_EQ(bench->state, before);
        EXPECT_FALSE(bench->animal);
        EXPECT_EQ(doll->State(), AnimalState::GetBackUp);
        EXPECT_FALSE(doll->activeToy);
        EXPECT_EQ(doll->transform()->position(), p) << "not snapped";
        // Without the hold the doll could walk into a piece while time passes, and the checks
        // would no longer be about the refused call. The 1.1 s then cover the one-second delay of
        // a coin.
        Hold(doll);
        StepSeconds(1.1f);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(AllFurnitureHits(), 0);
        // The reasons must not pile up: a leftover from one case could cause the refusal in the
        // next and hide a missing check.
        c.undo();
    }
}

TEST_F(FurnitureRoomTest, TheLeavePointKeepsTheEntryXAndClampsTheDepth) {
    DollBehaviour* doll = EnterRoomWithDoll();
    ToyBase* bench = Piece("Bench");
    // Depths are limited to -4 through 1.5: -6 becomes -4 and 3 becomes 1.5, while 0.3 passes
    // unchanged. The values -4 and 1.5 test the limits themselves.
    const struct {
        float z, expected;
    } cases[] = {{-6, -4}, {-4, -4}, {0.3f, 0.3f}, {1.5f, 1.5f}, {3, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // The previous row left the doll walking after EndRemove. Each row starts from a waiting
        // doll at a position set by hand.
        doll->SetState(AnimalState::Waiting);
        doll->transform()->SetPosition({3.5f, 0.7f, c.z});
        ASSERT_TRUE(bench->EquipToy(doll, false, false));
        EXPECT_FLOAT_EQ(bench->beginPos.x, 3.5f);
        EXPECT_FLOAT_EQ(bench->beginPos.z, c.expected);
        // Height follows from the clamped depth, not from the doll's own y of 0.7. For an entry at
        // z = -6 the expected y is -4 / kSlope.
        EXPECT_FLOAT_EQ(bench->beginPos.y, c.expected / kSlope);
        // Ends the use at once, without the timed stay or the jump out. The frame after it is
        // needed because the seat goes from Removed to Empty one frame later, and a seat in use
        // refuses the next row.
        bench->EndRemove();
        Step();
        // Leaving started a cool-down for this bench; clearing it keeps one row from affecting the
        // next.
        doll->coolDownTimer->Reset();
    }
}

TEST_F(FurnitureRoomTest, ATimedSeatHoldsTheDollThenItJumpsOutAndTheSeatIsEmptyAFrameAfterRemoved) {
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    ToyBase* bench = Piece("Bench");
    ASSERT_TRUE(bench->EquipToy(doll, false, false));
    ASSERT_EQ(bench->state, ToyState::Equipped);
    // Copied while the doll is seated, to be compared with where it lands after the jump.
    const Vector3 leave = bench->beginPos;

    // The doll was seated without a flight, so the time measured here is the stay alone and can be
    // compared directly with timeInToy.
    const float held = StepUntil([&] { return bench->state != ToyState::Equipped; }, 10);
    EXPECT_NEAR(held, bench->timeInToy, 1.5f * kFrame);
    EXPECT_EQ(bench->state, ToyState::Removing);
    // The doll has no tracked entry to wait for: the jump starts at once.
    Step();
    EXPECT_EQ(doll->jumpState, JumpState::InAir);
    StepUntil([&] { return bench->state == ToyState::Removed; }, 1);
    ASSERT_EQ(bench->state, ToyState::Removed);
    EXPECT_NEAR(doll->transform()->position().x, leave.x, 0.05f);
    EXPECT_EQ(doll->State(), AnimalState::Walking);
    EXPECT_FALSE(doll->activeToy);
    // The timer holds the object the doll has just left, which is how a cool-down can apply to one
    // piece and not to the others.
    EXPECT_EQ(doll->coolDownTimer->timerObject.Get(), bench->gameObject());
    EXPECT_TRUE(doll->sphereCollider->enabled());
    EXPECT_TRUE(bench->hoverFeedback->canHover);
    // Removed lasts for one frame, so code that watches for it has to look in that frame.
    Step();
    EXPECT_EQ(bench->state, ToyState::Empty);
}

TEST_F(FurnitureRoomTest, ADollCoolingDownForAPieceDoesNotWalkBackInButAnotherPieceTakesIt) {
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    ToyBase* bench = Piece("Bench");
    ToyBase* drums = Piece("Drums");
    ASSERT_TRUE(bench->EquipToy(doll, false, false));
    bench->EndRemove();
    Step();
    ASSERT_EQ(bench->state, ToyState::Empty);
    // The trigger is called by hand with the doll's collider, which tests the walk-in path without
    // depending on where the doll happens to walk.
    bench->TriggerEnter(doll->sphereCollider.Get());
    EXPECT_EQ(bench->state, ToyState::Empty) << "cooling down for this piece";
    EXPECT_EQ(doll->State(), AnimalState::Walking);
    // The cool-down is still running here, but it names the bench, so the drums seat the doll
    // without waiting.
    drums->TriggerEnter(doll->sphereCollider.Get());
    EXPECT_EQ(drums->state, ToyState::Equipped) << "another piece at once";
}

TEST_F(FurnitureRoomTest, TouchingASeatedDollSpawnsTheEffectAboveItAndKeepsItSeated) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* bed = Piece<FurnitureBed>("Bed");
    ASSERT_TRUE(bed->EquipToy(doll, false, false));
    const Vector3 p = doll->transform()->position();
    engine::Camera* cam = world().gameCamera.Get();
    // The touch is aimed at the doll's own position as the camera shows it, and carries that same
    // camera.
    const Vector3 screen = cam->WorldToScreenPoint(p);
    doll->OnTouch(std::make_shared<KelvTouch>(screen.x, screen.y, cam));
    // The effect is found by the name an instantiated copy gets, with the "(Clone)" suffix.
    GameObject* fx = GameObject::Find("ToyInteractFX(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_LT(Vector3::Distance(fx->transform()->position(), p + Vector3{0, 1.6f, 0}), 1e-4f);
    EXPECT_EQ(doll->State(), AnimalState::InToy);
    EXPECT_EQ(bed->state, ToyState::Equipped);
    // Touching a free doll can begin a drag; touching a seated one must not, or it would be pulled
    // out of its seat.
    EXPECT_FALSE(world().isDraggingObject);
}

TEST_F(FurnitureRoomTest, AfterLeavingTheDollWalksToTheCustomDestination) {
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    ToyBase* bench = Piece("Bench");
    GameObject* dest = GameObject::Create("Dest");
    dest->transform()->SetPosition({-5, -0.4f, 0});
    // The piece takes a transform, and the doll's destination must match its x and y once the doll
    // is released.
    bench->customDest = dest->transform();
    ASSERT_TRUE(bench->EquipToy(doll, false, false));
    bench->EndRemove();
    EXPECT_EQ(doll->State(), AnimalState::Walking);
    EXPECT_FLOAT_EQ(doll->destination.x, -5);
    EXPECT_FLOAT_EQ(doll->destination.y, -0.4f);
}

TEST_F(FurnitureRoomTest, AMissingEventIsLoggedAndTheEntryStays) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* bed = Piece<FurnitureBed>("Bed");
    ASSERT_TRUE(bed->EquipToy(doll, false, false));
    engine::TrackEntryPtr entry = doll->skeletonAnimation->state()->GetCurrent(0);
    ASSERT_TRUE(entry);
    // With the list emptied, no event name can be found, whatever the animation contains.
    bed->events.clear();
    bed->skeAnim = doll->skeletonAnimation.Get();
    // The time before the call. A failed lookup must leave the entry there instead of jumping to
    // some default position.
    const float t = entry->TrackTime();
    bed->PlayAnimationFromEventPosition("loopEvent", entry.get());
    EXPECT_TRUE(LogContains("[error] Event loopEvent not found!"));
    EXPECT_FLOAT_EQ(entry->TrackTime(), t);
}

TEST_F(FurnitureRoomTest, ASeatWithoutHoverFeedbackHasNoGateAndIsNeverDereferenced) {
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    GameObject* go = GameObject::Create("BareSeat");
    go->transform()->SetPosition({6, 0, 0});
    // A plain ToyBase built in code, so nothing from the scene fills in its hover feedback.
    auto* seat = go->AddComponent<ToyBase>();
    // The type supplies the name used both in the log line and in the analytics hit, which is why
    // "Pool" is expected below for an object called BareSeat.
    seat->furnitureType = FurnitureType::Pool;
    Step();
    EXPECT_TRUE(LogContains("Pool (BareSeat) has no hover feedback"));
    doll->SetState(AnimalState::GetBackUp);
    ASSERT_TRUE(seat->EquipToy(doll, true, false));
    // Runs through the whole cycle, since flight, stay, jump out and release could each reach for
    // the absent hover feedback.
    StepUntil([&] { return seat->state == ToyState::Empty; }, 8);
    EXPECT_EQ(seat->state, ToyState::Empty) << "in, held, out and free again";
    EXPECT_EQ(FurnitureHits("Pool"), 1);
}

// A doll that goes away mid-use (the room cleared under it) frees the seat, and the piece undoes
// its own play: no music left on, nothing left hidden.
TEST_F(FurnitureRoomTest, ADollRemovedWhileSeatedFreesTheSeatAndThePieceUndoesItsPlay) {
    // A piece and a test of whether its own effects are gone. The generic seat checks are shared
    // by all cases in the loop.
    struct Case {
        const char* piece;
        std::function<bool(ToyBase*)> undone;
    };
    // Reads the volume when called, not when defined, so the cases see the value after the doll
    // has gone.
    auto drumsMusic = [] { return MusicController::instance->drumsMusic->volume; };
    auto guitarMusic = [] { return MusicController::instance->guitarMusic->volume; };
    const Case cases[] = {
        {"Bed", [](ToyBase* p) { return static_cast<FurnitureBed*>(p)->bedObjects[0]->enabled(); }},
        {"Drums",
         [&](ToyBase* p) {
             auto* drums = static_cast<FurnitureDrums*>(p);
             return drumsMusic() == 0 && !drums->discoLights[0]->enabled() && drums->skeAnim->gameObject()->tag == "Untagged";
         }},
        {"Guitar",
         [&](ToyBase* p) {
             return guitarMusic() == 0 && static_cast<FurnitureGuitar*>(p)->spriteRenderer->enabled();
         }},
        {"SwingChair", [](ToyBase* p) { return static_cast<FurnitureSwingChair*>(p)->spriteRenderer->enabled(); }},
    };
    EnterRoomWithDoll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        // A new doll for each case, because the case destroys it. The one brought in by entering
        // the room is not seated here.
        DollBehaviour* doll = world().LoadAdult({0, 0, -2}, engine::Quaternion::Identity(), world().gameParent.Get(),
                                                AnimalData(1, DollLifeTypes::Adult), false, false);
        ASSERT_NE(doll, nullptr);
        ToyBase* piece = Piece(c.piece);
        ASSERT_TRUE(piece->EquipToy(doll, false, false));
        Step(2);
        // The doll vanishes without EndRemove or a jump out, so the piece has to notice the loss
        // by itself. The frames before let its play begin; those after give it time to react.
        engine::Object::Destroy(doll->gameObject());
        Step(2);
        EXPECT_EQ(piece->state, ToyState::Empty);
        EXPECT_TRUE(piece->hoverFeedback->canHover);
        EXPECT_TRUE(piece->hoverFeedback->GetComponent<engine::Collider2D>()->enabled());
        // Half a second for the effects to settle before they are judged; the seat itself had to
        // be free already.
        StepSeconds(0.5f);
        EXPECT_TRUE(c.undone(piece));
    }
    // rfind with start 0 can match at the beginning of the line and nowhere else, so it works as a
    // prefix test: an error line gives 0, and a line that mentions "[error]" further on gives
    // npos.
    for (const std::string& line : logLines()) EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace game
