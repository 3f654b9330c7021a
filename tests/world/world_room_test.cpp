/*
 * Checks how the house room is rebuilt from saved data: dolls, balls, dropped coins, gifts,
 * paintings, wall positions and physics. A test loads the scene first, because world() needs a
 * live World, then writes values into SavedData and calls either LoadData, for the loading step,
 * or StartRoom, for the start of play. Results are read from World's live lists and also from the
 * save, since loading writes back to it. Case tables drive the parameterised fixtures, which share
 * RoomTest's helpers. SavedData and some World members are static, so the scene sees values put
 * there without being handed them.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/storage/json_mapping.h"
#include "engine/text/culture.h"
#include "engine/text/date_format.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"
#include "minigames/colouring/painting.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/giftbox.h"
#include "progression/items_display.h"
#include "progression/zuzu_ball.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"
#include "world/doll_behaviour.h"
#include "world/doll_prefab.h"
#include "world/saveable.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kelvanto::SavedData;

// Depth per unit of height on the floor: a point at depth z stands at y = z / kSlope. It is the
// cotangent of 20 degrees, 1 / 0.36397, so a coin at z -1 stands at y -0.364.
constexpr float kSlope = 2.7475f;

// The real house scene, loaded on its title menu; the tests set the save and run the room's steps.
class RoomTest : public testsupport::SceneTest {
protected:
    // Runs before a test and again in its middle through Restart, so these steps must bear being
    // repeated within one test.
    void SetUp() override {
        SceneTest::SetUp();
        RegisterScenes();
        SavedData::Init();
    }

    // A fresh process over the same data folder (the save file stays on disk).
    void Restart() { RoomTest::SetUp(); }

    // Must come before any use of world(). Save entries written after it are picked up by the
    // following LoadData or StartRoom.
    void LoadHouse() {
        engine::SceneManager::LoadScene("Game");
        Step();
    }

    // Reads the static handle on each call instead of keeping a reference, so after a Restart and
    // a new LoadHouse the tests reach the new World.
    World& world() { return *World::instance.Get(); }

    // The room start as the Play button's fade ends.
    void StartRoom() {
        World::inGame = true;
        world().GameStarted();
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper: the
    // clock stays as it was and the calling test runs on, already marked as failed.
    static void SetNow(int year, int month, int day, int hour, int minute, int second,
                       engine::FakeWallClock& clock) {
        engine::DateTime t;
        ASSERT_TRUE(engine::DateTime::FromParts(year, month, day, hour, minute, second, 0,
                                                engine::DateTimeKind::Utc, t));
        clock.SetUtcNow(t);
    }

    // Subtracts from the fake clock's current time, so a negative argument gives a moment ahead:
    // -3600 is an hour in the future.
    static std::string LastTimeSecondsAgo(double seconds) {
        return engine::FormatRoundTrip(engine::WallClock::Now().AddSeconds(-seconds));
    }

    // Writes the least a grown doll needs to load: the state 1 under its own name (a ball has 0)
    // and its x and z. There is no y, since the height follows from the depth.
    static void SaveAdult(const std::string& type, float x, float z) {
        SavedData::SetInt(type, 1);
        SavedData::SetString(type + "x", std::to_string(x));
        SavedData::SetString(type + "z", std::to_string(z));
    }

    template <class List>
    static List Saved(const std::string& key) {
        List list;
        // EXPECT instead of ASSERT, as the function returns a value. With unreadable JSON the test
        // fails, naming the key, and still gets a list back.
        EXPECT_TRUE(engine::Json::FromJson(SavedData::GetJSON(key, ""), list)) << key;
        return list;
    }

    // Plain pointers to the balls still alive, in World's order; handles that have gone null are
    // skipped. The pointers don't follow an object's destruction, so fetch them again after steps
    // or a restart.
    std::vector<ZuzuBall*> Balls() {
        std::vector<ZuzuBall*> out;
        for (const auto& b : world().zuzuBalls)
            if (b) out.push_back(b.Get());
        return out;
    }
};

// ---- time away ----

struct TimeAwayCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<const char*> dolls;
    int savedCoins;
    double secondsAway;  // "LastTime" this long ago (negative: in the future)
    // The total in the room afterwards, saved coins included, not just the coins added.
    size_t expectedCoins;
};

class TimeAwayTest : public RoomTest, public ::testing::WithParamInterface<TimeAwayCase> {};

// Covers the sum and its side effects: the coins due depend on the saved dolls and on the time
// since "LastTime", so both must be in the save before LoadData runs.
TEST_P(TimeAwayTest, OneCoinPerDollPerFiveMinutesUpToTheCap) {
    const TimeAwayCase& c = GetParam();
    LoadHouse();
    float x = -12;
    // The dolls stand at x -8, -4, 0 and 4, well between the first room's walls.
    for (const char* doll : c.dolls) SaveAdult(doll, x += 4, -1);
    TrashList saved;
    // Five saved coins land at x -20 to -12, inside the range checked below, so that loop can
    // treat saved and new coins alike.
    for (int i = 0; i < c.savedCoins; ++i)
        saved.list.emplace_back(-20.0f + 2 * static_cast<float>(i), -2.0f, 1);
    if (c.savedCoins > 0) SavedData::SetJSON("TrashList", engine::Json::ToJson(saved));
    SavedData::SetString("LastTime", LastTimeSecondsAgo(c.secondsAway));

    world().LoadData();

    ASSERT_EQ(world().dolls.size(), c.dolls.size());
    EXPECT_EQ(world().listTrash.list.size(), c.expectedCoins);
    // The same count in the save shows that LoadData stored the new coins, not only placed them.
    EXPECT_EQ(Saved<TrashList>("TrashList").list.size(), c.expectedCoins);
    for (const TrashData& coin : world().listTrash.list) {
        ASSERT_TRUE(coin.go);
        // An untouched room reaches 29 to the left and 19 to the right; coins keep 3 away from
        // both ends, so x lies in -26 to 16.
        EXPECT_GE(coin.x, 3 - 29.0f);
        EXPECT_LE(coin.x, 19.0f - 3);
        EXPECT_NEAR(coin.go->transform()->position().y, coin.go->transform()->position().z / kSlope, 1e-4);
    }
    // The moment is taken as seen: later loads count from now.
    const engine::DateTime last = Kelvanto::SystemUtils::DateTimeParse(SavedData::GetString("LastTime", ""));
    EXPECT_NEAR(engine::DateTime::SecondsBetween(engine::WallClock::Now(), last), 0, 1);
}

// 720 s holds two full spans of 300 s, hence 2 coins, while 299 s holds none. A day holds 288
// spans per doll, so those cases meet the cap: 8 for two dolls, 10 for three, 12 for four. One
// doll with five coins lying there is already full and gains nothing.
INSTANTIATE_TEST_SUITE_P(
    Room, TimeAwayTest,
    ::testing::Values(TimeAwayCase{"TwelveMinutesOneDoll", {"Zarabel"}, 0, 720, 2},
                      TimeAwayCase{"JustUnderFiveMinutes", {"Zarabel"}, 0, 299, 0},
                      TimeAwayCase{
                          "ADayFourDollsCapTwelve", {"Zarabel", "Mimsel", "Pralla", "Rivetta"}, 0, 86400, 12},
                      TimeAwayCase{"ADayTwoDollsCapEight", {"Zarabel", "Mimsel"}, 0, 86400, 8},
                      TimeAwayCase{"ADayThreeDollsCapTen", {"Zarabel", "Mimsel", "Pralla"}, 0, 86400, 10},
                      TimeAwayCase{"FiveCoinsAlreadyOneDoll", {"Zarabel"}, 5, 86400, 5},
                      TimeAwayCase{"NoDollsNoCoins", {}, 0, 86400, 0},
                      TimeAwayCase{"AnHourInTheFutureCountsAsNow", {"Zarabel"}, 0, -3600, 0}),
    [](const auto& param) { return std::string(param.param.name); });

struct FutureLastTimeCase {
    const char* name;
    int month, day;        // today, 10:00 UTC (11:00 here)
    const char* lastTime;  // read month first (the invariant culture)
    // With one doll the result is either its full cap of 5 or nothing, which tells a corrected
    // date from one taken as now.
    size_t expectedCoins;
};

class FutureLastTimeTest : public RoomTest, public ::testing::WithParamInterface<FutureLastTimeCase> {};

TEST_P(FutureLastTimeTest, DayAndMonthWrittenTheOtherWayRoundAreCorrectedAGenuineFutureIsNow) {
    const FutureLastTimeCase& c = GetParam();
    // The clock is set before the scene loads, so that loading already sees the case's date and
    // not the fixture's own.
    SetNow(2026, c.month, c.day, 10, 0, 0, clock());
    LoadHouse();
    SaveAdult("Zarabel", 2, -1);
    SavedData::SetString("LastTime", c.lastTime);
    world().LoadData();
    EXPECT_EQ(world().listTrash.list.size(), c.expectedCoins);
}

// "03/02/2026 12:00:00" is 2 March, an hour ahead; swapped it is 3 February, four weeks ago: the cap.
// Swapped, "01/16/2026" is no date at all.
INSTANTIATE_TEST_SUITE_P(Room, FutureLastTimeTest,
                         ::testing::Values(FutureLastTimeCase{"Swapped", 3, 2, "03/02/2026 12:00:00", 5},
                                           FutureLastTimeCase{"GenuinelyFuture", 1, 15, "01/16/2026 12:00:00",
                                                              0}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- dropped coins, dolls, balls ----

TEST_F(RoomTest, SavedCoinsNeverStandBehindDepthZeroButKeepTheirRecords) {
    LoadHouse();
    TrashList saved;
    // The first coin lies behind depth 0, the second in front of it as the control that must not
    // move.
    saved.list = {TrashData(-6, 0.8f, 1), TrashData(5, -1, 1)};
    SavedData::SetJSON("TrashList", engine::Json::ToJson(saved));
    world().LoadData();
    ASSERT_EQ(world().listTrash.list.size(), 2u);
    const float expected[] = {0, -1};
    for (size_t i = 0; i < 2; ++i) {
        const TrashData& record = world().listTrash.list[i];
        ASSERT_TRUE(record.go);
        const Vector3 p = record.go->transform()->position();
        EXPECT_FLOAT_EQ(p.z, expected[i]);
        // The height must come from the limited depth. Taken from the saved 0.8 it would be 0.29,
        // and the coin would float above its spot.
        EXPECT_FLOAT_EQ(p.y, expected[i] / kSlope);
        EXPECT_EQ(record.go->parentObject(), world().gameParent->gameObject());
    }
    EXPECT_FLOAT_EQ(world().listTrash.list[0].z, 0.8f) << "the saved depth stays";
}

TEST_F(RoomTest, ASaveWithMoreCoinsThanTheRoomHoldsPlacesOnlyTheLimit) {
    LoadHouse();
    AllowLog("[warning] World: the save holds 500 dropped coins");
    TrashList saved;
    // The x values repeat from -10 to 9, all within the room, so that only the number of coins is
    // out of range.
    for (int i = 0; i < 500; ++i) saved.list.push_back(TrashData(static_cast<float>(i % 20) - 10, -1, 1));
    SavedData::SetJSON("TrashList", engine::Json::ToJson(saved));
    world().LoadData();
    EXPECT_EQ(world().listTrash.list.size(), World::kTrashLimit);
    // The save is cut down as well: the 449 records beyond the limit are gone after this load, so
    // a later load finds a list that fits.
    EXPECT_EQ(Saved<TrashList>("TrashList").list.size(), World::kTrashLimit);
    EXPECT_TRUE(LogContains("[warning] World: the save holds 500 dropped coins, more than the room's 51; only the "
                            "first 51 are placed"));
}

struct AdultCase {
    // As stored in the save; the pair below is where the doll must stand after loading.
    float savedX, savedZ;
    float x, z;
};

class AdultPositionTest : public RoomTest, public ::testing::WithParamInterface<AdultCase> {};

// One doll per case, pushed back into the allowed area on both axes. Plain depth limits are -5 and
// 4, as the first two cases show.
TEST_P(AdultPositionTest, AnAdultLoadsWithinTheDepthRangeTheLimitsAndTheWalls) {
    const AdultCase& c = GetParam();
    LoadHouse();
    SaveAdult("Velvra", c.savedX, c.savedZ);
    world().LoadData();
    ASSERT_EQ(world().dolls.size(), 1u);
    DollBehaviour* doll = world().dolls[0].Get();
    ASSERT_NE(doll, nullptr);
    const Vector3 p = doll->transform()->position();
    EXPECT_NEAR(p.x, c.x, 1e-4);
    // The depth limit follows the saved x, before the walls move the doll. Saved at (60, 7) it
    // gets the ramp's limit of -1 and only then goes to x 17, one short of the wall at 18; judged
    // at 17 it would have been allowed depth 4.
    EXPECT_NEAR(p.z, c.z, 1e-4);
    // Saveable writes the position under this key, so it must match the name the doll was loaded
    // from.
    EXPECT_EQ(doll->GetComponent<Saveable>()->key, "Velvra");
}

// The house's limits: the ramp (54..66) and the pool (77..92) no deeper than -1, behind the bed
// (-44..-34) no deeper than 0; the first room reaches from the left wall at -28 to the right one at 18.
INSTANTIATE_TEST_SUITE_P(Room, AdultPositionTest,
                         ::testing::Values(AdultCase{3, 7, 3, 4}, AdultCase{3, -9, 3, -5},
                                           AdultCase{-10, 1.5f, -10, 1.5f}, AdultCase{60, 7, 17, -1},
                                           AdultCase{-40, 2, -27, 0}));

struct FirstBallCase {
    // Empty means that "DollID" is not in the save at all, which must act like id 0.
    std::optional<int> savedDollId;
    float x;
};

class FirstBallTest : public RoomTest, public ::testing::WithParamInterface<FirstBallCase> {};

// The id picks the place, goes into the ball and its save entries, and then the counter moves on
// by one.
TEST_P(FirstBallTest, AnEmptyRoomGetsTheFreeFirstBallAtTheEggPositionOfItsId) {
    const FirstBallCase& c = GetParam();
    LoadHouse();
    if (c.savedDollId) SavedData::SetInt("DollID", *c.savedDollId);
    StartRoom();

    const auto balls = Balls();
    ASSERT_EQ(balls.size(), 1u);
    const Vector3 p = balls[0]->transform()->position();
    EXPECT_FLOAT_EQ(p.x, c.x);
    // The height is only bounded, so the test checks a range. The depth is then tied to it
    // exactly: between about -3.43 and -2.20.
    EXPECT_GE(p.y, -1.25f);
    EXPECT_LE(p.y, -0.8f);
    EXPECT_FLOAT_EQ(p.z, p.y * kSlope);
    EXPECT_EQ(balls[0]->gameObject()->tag, "AnimalBaby");
    ASSERT_TRUE(balls[0]->animalData);
    const int id = c.savedDollId.value_or(0);
    EXPECT_EQ(balls[0]->animalData->id, id);
    EXPECT_EQ(balls[0]->animalData->type, 0);

    // 0 marks a ball, 1 a grown doll. The default of -1 makes a missing entry fail here instead of
    // passing as a ball.
    EXPECT_EQ(SavedData::GetInt("Zarabel", -1), 0);
    EXPECT_EQ(SavedData::GetInt("ZarabelNumber", -1), id);
    EXPECT_EQ(SavedData::GetInt("DollID", -1), id + 1);
    EXPECT_EQ(SavedData::GetString("babyType" + std::to_string(id), ""), "Egg");
    EXPECT_EQ(BallShopController::ownedCount, 1);
    EXPECT_EQ(balls[0]->GetComponent<Saveable>()->key, "Zarabel");
}

// eggPositions of the house start -2, 3, -6, 7; an id beyond the list takes entry 0.
INSTANTIATE_TEST_SUITE_P(Room, FirstBallTest,
                         ::testing::Values(FirstBallCase{std::nullopt, -2}, FirstBallCase{3, 7},
                                           FirstBallCase{25, -2}));

TEST_F(RoomTest, ASavedBallOrDollMeansNoFreeBallButCountsAsHandedOut) {
    LoadHouse();
    SavedData::SetInt("Mimsel", 0);
    SavedData::SetInt("MimselNumber", 4);
    SavedData::SetString("Mimselx", "6.5");
    SavedData::SetString("Mimselz", "-2");
    SavedData::SetInt("Shop_doll 1", 1);
    StartRoom();
    const auto balls = Balls();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0]->animalData->id, 4);
    EXPECT_EQ(balls[0]->animalData->type, 1);
    EXPECT_FLOAT_EQ(balls[0]->transform()->position().x, 6.5f);
    // No y was saved for this ball. Its height comes from the depth: -2 / 2.7475 is about -0.73.
    EXPECT_FLOAT_EQ(balls[0]->transform()->position().y, -2 / kSlope);
    // Reading back the default -1 means the entry was never written.
    EXPECT_EQ(SavedData::GetInt("Zarabel", -1), -1) << "no free ball";
    EXPECT_EQ(BallShopController::ownedCount, 2) << "one bought, plus the free first doll";
    EXPECT_EQ(BallShopController::availableBallItemsData.size(), 18u);
}

TEST_F(RoomTest, ADollWhoseSkinIsMissingIsNeverRegistered) {
    LoadHouse();
    // Allowed ahead of time, because the missing skin is reported as an error while the room
    // starts.
    AllowLog("[error] Skeleton 'NoSkins': no skin named ");
    // The house's doll template, with skeleton data that has no skins.
    world().prefabDoll =
        engine::Prefab{"SkinlessDoll", [](GameObject& root) {
                           // The usual doll is built first and then given other skeleton data, so
                           // the missing skin is the only difference from a working doll.
                           DollPrefab().build(root);
                           root.GetComponent<DollBehaviour>()->skeletonAnimation->SetSkeletonData(
                               engine::SkeletonData::FromJsonText(
                                   R"({"animations": {"idle01": {"duration": 1}}})", "NoSkins"));
                       }};
    SaveAdult("Tollie", 2, 0);
    StartRoom();  // the saved adult starts through its forced init
    EXPECT_TRUE(world().dolls.empty());
    // The second way in: a direct call must return null and leave the list as empty as loading
    // did. A doll that failed to start but stayed in the list would be used by the rest of the
    // room.
    EXPECT_EQ(world().LoadAdult({0, 0, 0}, engine::Quaternion::Identity(), world().gameParent.Get(),
                                AnimalData(5, DollLifeTypes::Adult), false, true),
              nullptr);
    EXPECT_TRUE(world().dolls.empty());
    Step();
    // Being absent from World's list isn't enough; after a step no object in the scene may still
    // carry the behaviour.
    for (GameObject* go : GameObject::AllObjects()) EXPECT_EQ(go->GetComponent<DollBehaviour>(), nullptr);
    EXPECT_EQ(Balls().size(), 1u) << "the room still builds: no doll, so the free ball";
}

// ---- positions ----

TEST_F(RoomTest, PositionsAreSavedWithTwoDecimalsInTheCurrentCultureAndReadBackTolerantly) {
    // German writes a decimal comma, so text made or read with a fixed point would show up in the
    // checks below.
    ASSERT_TRUE(engine::Culture::SetCurrent("de-DE"));
    LoadHouse();
    world().SavePosition("Pralla", {1.234f, -0.5f, 12});
    EXPECT_EQ(SavedData::GetString("Prallax", ""), "1,23");
    EXPECT_EQ(SavedData::GetString("Prallay", ""), "-0,50");
    EXPECT_EQ(SavedData::GetString("Prallaz", ""), "12,00");
    const Vector3 back = world().GetPosition("Pralla");
    EXPECT_FLOAT_EQ(back.x, 1.23f);
    // The height is stored but not read back: "-0,50" is in the save and GetPosition still gives
    // 0.
    EXPECT_FLOAT_EQ(back.y, 0);
    EXPECT_FLOAT_EQ(back.z, 12);

    SavedData::SetString("Orbellex", "not a number");
    EXPECT_FLOAT_EQ(world().GetPosition("Orbelle").x, 0) << "unreadable or missing: 0";
}

TEST_F(RoomTest, SaveableStoresItsObjectsPositionOnceASecond) {
    LoadHouse();
    GameObject* go = GameObject::Create("Thing");
    go->transform()->SetPosition({2.5f, 1, -3});
    go->AddComponent<Saveable>()->key = "EyeSpy";
    // Half a second is too early for the first write; the next 0.6 s bring the total to 1.1 s,
    // past the one-second mark.
    StepSeconds(0.5f);
    EXPECT_FALSE(SavedData::HasKey("EyeSpyx"));
    StepSeconds(0.6f);
    EXPECT_EQ(SavedData::GetString("EyeSpyx", ""), "2.50");
    EXPECT_EQ(SavedData::GetString("EyeSpyy", ""), "1.00");
    EXPECT_EQ(SavedData::GetString("EyeSpyz", ""), "-3.00");
}

// ---- room width ----

struct WidthCase {
    std::vector<float> giftsX;
    // Distances from x 0, both positive: a left width of 29 means the room ends at x -29.
    float left, right;
};

class RoomWidthTest : public RoomTest, public ::testing::WithParamInterface<WidthCase> {};

// Gifts are only a handy way to put something far out; the widths are then read back together with
// the walls that must follow them.
TEST_P(RoomWidthTest, GiftsWidenTheRoomWithinItsLimits) {
    const WidthCase& c = GetParam();
    LoadHouse();
    GiftList gifts;
    for (float x : c.giftsX) gifts.list.emplace_back(x, -1, GiftboxType::Coins, 10, 0);
    SavedData::SetJSON("GiftList", engine::Json::ToJson(gifts));
    world().LoadData();
    EXPECT_FLOAT_EQ(world().roomWidthLeft, c.left);
    EXPECT_FLOAT_EQ(world().roomWidthRight, c.right);
    // The walls stand one unit inside the widths, so the default 29 and 19 put them at x -28 and
    // 18.
    EXPECT_FLOAT_EQ(world().leftWall->localPosition().x, 1 - c.left);
    EXPECT_FLOAT_EQ(world().rightWall->localPosition().x, c.right - 1);
    EXPECT_FLOAT_EQ(world().rightWall->localPosition().y, 2.1f);
    EXPECT_FLOAT_EQ(world().rightWall->localPosition().z, 5);
}

INSTANTIATE_TEST_SUITE_P(Room, RoomWidthTest,
                         ::testing::Values(WidthCase{{}, 29, 19}, WidthCase{{80}, 29, 86},
                                           WidthCase{{80.9f}, 29, 86}, WidthCase{{-30.5f, 12}, 36, 19},
                                           WidthCase{{-80}, 70.7f, 19}, WidthCase{{200}, 29, 103.3f}));

TEST_F(RoomTest, ExtendRoomWidthReachesAPaintingBeyondTheRoom) {
    LoadHouse();
    world().ExtendRoomWidth(40);
    EXPECT_FLOAT_EQ(world().roomWidthRight, 46);
    // The sign picks the side: -50 widens the left to 50 + 6 = 56, as 40 gave 46 on the right.
    world().ExtendRoomWidth(-50);
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 56);
    EXPECT_FLOAT_EQ(world().leftWall->localPosition().x, -55);
}

struct NewPaintingCase {
    // The frame's x, which decides whether the camera can centre on it.
    float frameX;
    bool shown;
};

class NewPaintingTest : public RoomTest, public ::testing::WithParamInterface<NewPaintingCase> {};

TEST_P(NewPaintingTest, AFinishedDrawingIsShownOffOnceWhenItsFrameIsInView) {
    const NewPaintingCase& c = GetParam();
    std::filesystem::create_directories(dataDir() + "/Drawings");
    // 2 by 2 pixels of 4 bytes make the 16 bytes. Both the day and the black-light picture are
    // written for painting 1.
    for (const std::string& path : {Painting::DayPath(1), Painting::BlackLightPath(1)})
        ASSERT_TRUE(engine::Png::WriteFile(path, 2, 2, std::vector<uint8_t>(16, 255)));
    AllowLog("Image0.png is not a readable PNG");
    std::ofstream(Painting::DayPath(0)) << "not a png";  // undecodable: the frame counts as empty
    std::ofstream(Painting::BlackLightPath(0)) << "not a png";
    LoadHouse();
    // Taken before the paintings are set up, so the handle can show that the frame was destroyed
    // and not just dropped from the array.
    engine::Handle<Painting> empty = world().paintings[0];
    // The frame must be moved before InitializePaintings runs, as its place decides the outcome.
    world().paintings[1]->transform()->SetPosition({c.frameX, 4.5f, 7.9f});
    World::newPainting = 1;
    world().LoadData();
    world().InitializePaintings();
    Step();
    EXPECT_FALSE(empty) << "a frame without its drawing removes itself";
    ASSERT_TRUE(world().paintings[1]);
    // The camera's bounds in the first room: [8.89 - 29, 19 - 8.89].
    EXPECT_EQ(World::newPainting, c.shown ? -1 : 1);
    // The camera can go from -20.11 to 10.11, so frames at 4 and -20 can be centred and 10.5
    // cannot. An unreachable drawing stays pending with its number, while a shown one is reset to
    // -1 and isn't shown again.
    EXPECT_EQ(GameObject::Find("FXStars(Clone)") != nullptr, c.shown);
    if (c.shown) {
        EXPECT_FLOAT_EQ(world().gameCamera->transform()->position().x, c.frameX);
    }
}

INSTANTIATE_TEST_SUITE_P(Room, NewPaintingTest,
                         ::testing::Values(NewPaintingCase{4, true}, NewPaintingCase{-20, true},
                                           NewPaintingCase{10.5f, false}));

// ---- gifts ----

struct CoinGiftCase {
    const char* name;
    // Empty leaves "appExitTime" out of the save; without a known exit there is no time away and
    // so no gift.
    std::optional<int64_t> exitSecondsAgo;
    bool coinGiftActive;
    // A coin gift is in the saved list while the "CoinGiftActive" flag is missing, so the two
    // disagree.
    bool coinGiftStanding;
    bool expectGift;
};

class CoinGiftTest : public RoomTest, public ::testing::WithParamInterface<CoinGiftCase> {};

TEST_P(CoinGiftTest, AnHourAwayWithoutACoinGiftGivesTen) {
    const CoinGiftCase& c = GetParam();
    SetNow(2040, 3, 1, 12, 0, 0, clock());  // beyond 32-bit seconds
    LoadHouse();
    const int64_t now = World::UnixSecondsNow();
    // Stored as text: seconds in 2040 exceed 2147483647, the largest 32-bit value.
    if (c.exitSecondsAgo) SavedData::SetString("appExitTime", std::to_string(now - *c.exitSecondsAgo));
    if (c.coinGiftActive) SavedData::SetInt("CoinGiftActive", 1);
    if (c.coinGiftStanding) {
        GiftList gifts;
        gifts.list.emplace_back(4, -0.5f, GiftboxType::Coins, 10, 0);
        SavedData::SetJSON("GiftList", engine::Json::ToJson(gifts));
    }
    world().LoadData();
    // Counted after LoadData, which brings in a standing gift, so the comparisons below see only
    // what TryCreateCoinRewardGift adds.
    const size_t before = world().listGifts.list.size();
    world().gameCamera->transform()->SetPosition({3, 2.5f, -10});
    world().TryCreateCoinRewardGift();

    if (!c.expectGift) {
        EXPECT_EQ(world().listGifts.list.size(), before);
        if (c.coinGiftStanding) {
            // The flag was not set by the test; finding the gift in the room repairs it, and that
            // blocks further coin gifts.
            EXPECT_EQ(SavedData::GetInt("CoinGiftActive", 0), 1) << "found in the room";
        }
        return;
    }
    ASSERT_EQ(world().listGifts.list.size(), before + 1);
    const GiftData& gift = world().listGifts.list.back();
    EXPECT_EQ(gift.type, static_cast<uint8_t>(GiftboxType::Coins));
    EXPECT_EQ(gift.coinAmount, 10);
    EXPECT_EQ(gift.giftIndex, 0);
    EXPECT_FLOAT_EQ(gift.x, 3) << "at the camera";
    EXPECT_FLOAT_EQ(gift.z, -0.5f);
    ASSERT_TRUE(gift.go);
    EXPECT_EQ(gift.go->tag, "Gift");
    EXPECT_FLOAT_EQ(gift.go->transform()->position().y, -0.5f / kSlope);
    EXPECT_EQ(gift.go->GetComponent<Giftbox>()->type, GiftboxType::Coins);
    EXPECT_EQ(SavedData::GetInt("CoinGiftActive", 0), 1);
    // The exit time moves to now, so the same hour away cannot be paid out twice.
    EXPECT_EQ(SavedData::GetString("appExitTime", ""), std::to_string(now));
    EXPECT_EQ(Saved<GiftList>("GiftList").list.size(), before + 1);
}

// The hour is inclusive: 3600 s earns the gift, 3599 s doesn't. A whole day still brings one gift
// of ten, not one per hour.
INSTANTIATE_TEST_SUITE_P(Room, CoinGiftTest,
                         ::testing::Values(CoinGiftCase{"AnHourAway", 3600, false, false, true},
                                           CoinGiftCase{"ADayAway", 86400, false, false, true},
                                           CoinGiftCase{"ASecondShort", 3599, false, false, false},
                                           CoinGiftCase{"NoExitTime", std::nullopt, false, false, false},
                                           CoinGiftCase{"CoinGiftActive", 86400, true, false, false},
                                           CoinGiftCase{"CoinGiftInTheRoom", 86400, false, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoomTest, TheDeveloperMenusGiftIsKeptByTheNextSave) {
    LoadHouse();
    world().LoadData();
    world().LoadGift(GiftData(3, 0, GiftboxType::Coins, 15, 0));
    // The gift carried index 0, and the counter now stands at 1, the next free one.
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 1);
    ASSERT_EQ(world().listGifts.list.size(), 1u);
    ASSERT_TRUE(world().listGifts.list[0].go);

    // Another gift change saves the live list: the developer's gift is still in it.
    world().CreateGift(GiftboxType::Coins, true, {-4, 0, 0}, 20);
    const GiftList saved = Saved<GiftList>("GiftList");
    ASSERT_EQ(saved.list.size(), 2u);
    // Order matters as well: the gift placed first stays first, and the one just made goes to the
    // end.
    EXPECT_FLOAT_EQ(saved.list[0].x, 3);
    EXPECT_EQ(saved.list[0].coinAmount, 15);
    EXPECT_EQ(saved.list[1].coinAmount, 20);
}

TEST_F(RoomTest, TheFirstCoinsGiftComesOnceThereAreCoins) {
    LoadHouse();
    SavedData::SetInt("Coins", 3);
    StartRoom();
    ASSERT_EQ(world().listGifts.list.size(), 1u);
    const GiftData& gift = world().listGifts.list[0];
    EXPECT_FLOAT_EQ(gift.x, -5);
    EXPECT_FLOAT_EQ(gift.z, -0.5f);
    EXPECT_EQ(gift.coinAmount, 15);
    EXPECT_EQ(SavedData::GetInt("FirstGiftCoins", 0), 1);
    // The gift's 15 coins are not added when it appears; the bar still shows the 3 from the save.
    EXPECT_EQ(World::coinsBar->value, 3);
}

// ---- damaged saves ----

TEST_F(RoomTest, DamagedSavedValuesGetTheirDefaultsAndTheRoomStillBuilds) {
    LoadHouse();
    AllowLog("[error] World: the saved \"");
    // Unreadable in different ways: plain words, a number with a letter after it, a word where a
    // state belongs, a list cut off in the middle and text that isn't JSON. Each must fall back by
    // itself, without stopping the values after it.
    SavedData::SetString("Coins", "lots");
    SavedData::SetString("DollID", "7x");
    SavedData::SetString("Mimsel", "adult");
    SavedData::SetString("appExitTime", "yesterday");
    SavedData::SetJSON("TrashList", "{\"list\":[{\"x\":1,");
    SavedData::SetJSON("GiftList", "not json");
    SaveAdult("Pralla", 4, 0);
    SavedData::SetString("PrallaNumber", "two");                  // read by the doll itself
    // The key has id 0 because the unreadable "PrallaNumber" falls back to 0, so this is the flag
    // the doll looks up.
    SavedData::SetString("dollId 0_first_time_appear", "seen");  // so is its first-appearance flag
    StartRoom();

    EXPECT_EQ(World::coinsBar->value, 0);
    EXPECT_TRUE(world().listTrash.list.empty());
    EXPECT_TRUE(world().listGifts.list.empty());
    // Only Pralla: "Mimsel" holds a word instead of 0 or 1 and counts as not present.
    ASSERT_EQ(world().dolls.size(), 1u) << "the readable doll still loads";
    const auto balls = Balls();
    ASSERT_EQ(balls.size(), 0u) << "a doll is there: no free ball";
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 29);
    for (const char* key :
         {"\"Coins\"", "\"DollID\"", "\"Mimsel\"", "\"appExitTime\"", "\"TrashList\"", "\"GiftList\"",
          "\"PrallaNumber\"", "\"dollId 0_first_time_appear\""})
        EXPECT_TRUE(LogContains(key)) << key;
    // The next save writes readable lists again.
    EXPECT_EQ(Saved<TrashList>("TrashList").list.size(), 0u);
}

TEST_F(RoomTest, DollsLiveInAFurnishedRoomWithoutErrors) {
    LoadHouse();
    const char* names[] = {"Zarabel", "Mimsel", "Pralla"};
    for (int i = 0; i < 3; ++i) {
        SaveAdult(names[i], -6.0f + 6 * static_cast<float>(i), -1);
        SavedData::SetInt(std::string(names[i]) + "Number", i);
        // The ids match the numbers saved above, so the three dolls start as ones that have
        // appeared before.
        SavedData::SetInt("dollId " + std::to_string(i) + "_first_time_appear", 1);
    }
    StartRoom();
    world().UnlockAllToys();
    const size_t gifts = ItemsDisplay::instance->sortedObjects.size();
    ASSERT_GT(gifts, 0u);
    // UnlockAllToys must reach the last entry, so the flags are checked one by one for as many
    // items as the display holds.
    for (size_t level = 0; level < gifts; ++level)
        EXPECT_EQ(SavedData::GetInt("SortedItemUnlocked" + std::to_string(level), 0), 1);
    ASSERT_EQ(world().dolls.size(), 3u);
    // Every area opened with the furniture: the room reaches its widest.
    EXPECT_GT(world().roomWidthRight, 19.0f);
    StepSeconds(20);
    // Read after the 20 seconds, together with the dolls, so both describe the same moment. A doll
    // that wandered through a wall would fail here.
    const float left = world().leftWall->position().x, right = world().rightWall->position().x;
    for (const auto& doll : world().dolls) {
        ASSERT_TRUE(doll);
        const Vector3 p = doll->transform()->position();
        EXPECT_GT(p.x, left);
        EXPECT_LT(p.x, right);
    }
    // rfind with position 0 tests only the start of the line, so an error text quoted further in
    // doesn't count.
    for (const std::string& line : logLines()) EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

// ---- the room's physics ----

TEST_F(RoomTest, TheFloorIsThePlaneOfTheRoomMappingAndTheSideWallsLieBeyondTheWidestRoom) {
    LoadHouse();
    std::vector<engine::Rigidbody*> bodies;
    const float depths[] = {-4, 0, 3};
    for (float z : depths) {
        GameObject* ball = GameObject::Create("Probe");
        // The probes start apart, at x 1, 5 and 8, and at height 3, above the floor even at depth
        // 3, where it lies at 1.09.
        ball->transform()->SetPosition({5 + z, 3, z});
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        ball->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        bodies.push_back(body);
    }
    StepSeconds(3);
    for (engine::Rigidbody* body : bodies) {
        const Vector3 p = body->transform()->position();
        // Resting on a floor tilted by 20 degrees, the sphere's lowest point is 0.016 above the plane.
        EXPECT_NEAR(p.y - 0.25f, p.z / kSlope, 0.03f) << "at depth " << p.z;
    }

    GameObject* left = GameObject::Find("Foreground/LeftCollider");
    GameObject* right = GameObject::Find("Foreground/RightCollider");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const auto* l = left->GetComponent<engine::BoxCollider>();
    const auto* r = right->GetComponent<engine::BoxCollider>();
    // The inner faces must lie outside the widest possible room, -70.7 to 103.3, or a fully
    // widened room would have colliders standing in it.
    EXPECT_LT(l->center.x + l->size.x / 2, -70.7f);
    EXPECT_GT(r->center.x - r->size.x / 2, 103.3f);
    EXPECT_EQ(left->tag, "Bounds");
    EXPECT_EQ(world().leftWall->gameObject()->tag, "Bounds");
    EXPECT_NE(world().leftWall->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);
    // A mask with bit 21 alone set, so ground queries see only that layer.
    EXPECT_EQ(world().groundMask, 1 << 21);
}

// ---- across a restart ----

TEST_F(RoomTest, TheRoomComesBackAfterARestart) {
    LoadHouse();
    StartRoom();
    ASSERT_EQ(Balls().size(), 1u);
    DollBehaviour* doll =
        world().LoadAdult({4, 0, 1}, engine::Quaternion::Identity(), world().gameParent.Get(),
                          AnimalData(1, DollLifeTypes::Adult), true, false);
    ASSERT_NE(doll, nullptr);
    // Written by hand so that the save records Mimsel as grown; without it the next start would
    // have no such doll to load.
    SavedData::SetInt("Mimsel", 1);
    world().listTrash.list.emplace_back(-3.0f, -1.0f, 1);
    world().SaveTrash();
    // Longer than Saveable's one-second interval, so both objects have written their places at
    // least once.
    StepSeconds(1.5f);  // the positions are saved
    const Vector3 dollAt = world().GetPosition("Mimsel");
    const Vector3 ballAt = world().GetPosition("Zarabel");
    // The saved place may lag behind a doll that walked on since the last write, hence the wide
    // tolerance.
    EXPECT_NEAR(dollAt.x, doll->transform()->position().x, 0.5f);
    engine::Application::NotifyQuit();

    // The save on disk is what links the two halves: pointers such as doll belong to the first run
    // and must not be used from here on.
    Restart();
    clock().Advance(12 * 60);  // twelve minutes later: two coins for one doll
    LoadHouse();
    StartRoom();
    ASSERT_EQ(world().dolls.size(), 1u);
    const Vector3 dollBack = world().dolls[0]->transform()->position();
    // Exact, because both sides were parsed from the same saved text and no step has run since
    // StartRoom that could move the doll.
    EXPECT_FLOAT_EQ(dollBack.x, dollAt.x);
    EXPECT_FLOAT_EQ(dollBack.z, dollAt.z);
    EXPECT_EQ(world().dolls[0]->animalData->type, 1);
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_FLOAT_EQ(Balls()[0]->transform()->position().x, ballAt.x);
    EXPECT_EQ(Balls()[0]->animalData->id, 0);
    EXPECT_EQ(SavedData::GetInt("Zarabel", -1), 0);
    EXPECT_EQ(SavedData::GetInt("DollID", -1), 1);
    EXPECT_EQ(SavedData::GetString("babyType0", ""), "Egg");
    // The two include the coin saved at x -3, which keeps its place at the front of the list, so
    // the time away added one.
    ASSERT_EQ(world().listTrash.list.size(), 2u);
    EXPECT_FLOAT_EQ(world().listTrash.list[0].x, -3);
    // The free ball, and Mimsel: a doll of the pool standing in the room was handed out.
    EXPECT_EQ(BallShopController::ownedCount, 2);
}

}  // namespace
}  // namespace game
