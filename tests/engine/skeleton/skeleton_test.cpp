/*
 * Checks the skeleton data and what is built on it: reading JSON into slots, skins, clips and
 * colours, working out what a slot shows, loading by name through a cache, and playing clips in a
 * component. Most tests share one doll parsed from text in SetUp, while the file tests write JSON
 * into a temporary resource folder and load it from there. Failed loads are expected to return
 * null and log an error, whereas mistakes that affect only the look give a warning and still load.
 * Several tests compare log wording, so changing a message means changing them as well.
 */
#include "engine/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/process_state.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_test_support.h"
#include "engine/storage/resources.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

class SkeletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = SkeletonData::FromJsonText(skeletontest::kDollJson, "doll");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the data
        // without checking it again.
        ASSERT_TRUE(data);
    }
    // The skin and name of what a slot shows, "-" for nothing.
    static std::string Shows(const Skeleton& s, const char* slot) {
        // The slot must exist: FindSlot returns null for an unknown name and the result is
        // dereferenced here.
        const SkinAttachment* a = s.VisibleAttachment(*s.FindSlot(slot));
        // The attachment's own skin is shown, not the selected one, which makes a fallback to
        // "default" visible.
        return a ? a->skin + "/" + a->name : "-";
    }
    // Read-only and shared by whatever a test builds on it; changes such as a slot's colour are
    // made on the Skeleton.
    std::shared_ptr<const SkeletonData> data;
};

TEST_F(SkeletonTest, DataHoldsSlotsSkinsAndSortedEvents) {
    EXPECT_EQ(data->name(), "doll");
    ASSERT_EQ(data->slots().size(), 3u);
    EXPECT_EQ(data->slots()[1].name, "hat");
    EXPECT_EQ(data->slots()[1].bone, "head");
    EXPECT_EQ(data->slots()[1].color, (Color{1, 0.5f, 0.5f, 1}));
    // A slot that shows nothing in the setup pose has an empty attachment name.
    EXPECT_EQ(data->slots()[2].attachment, "");
    EXPECT_EQ(data->skins().front().name(), "default");
    EXPECT_TRUE(data->FindSkin("Zarabel_front"));
    // This name is absent from the data, and the next test uses it to provoke a refusal.
    EXPECT_FALSE(data->FindSkin("Zarabel_sideLeft"));
    const SkeletonClip* walk = data->FindAnimation("walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->duration, 1.0f);
    ASSERT_EQ(walk->events.size(), 3u);
    EXPECT_EQ(walk->events[0].name, "s0");  // sorted by time
    EXPECT_EQ(walk->events[2].name, "e1");
    EXPECT_EQ(data->FindBoneIndex("head"), 1);
}

TEST_F(SkeletonTest, SkinsResolveAttachmentsWithDefaultFallback) {
    Skeleton s(data);
    // Null means that no skin is selected; attachments then come from "default" alone.
    EXPECT_EQ(s.skin(), nullptr);
    EXPECT_EQ(Shows(s, "body"), "default/body");
    EXPECT_EQ(Shows(s, "hat"), "-");  // only in named skins

    EXPECT_TRUE(s.SetSkin("Zarabel_front"));
    EXPECT_EQ(s.skinName(), "Zarabel_front");
    EXPECT_EQ(Shows(s, "hat"), "Zarabel_front/hat");
    EXPECT_EQ(Shows(s, "body"), "default/body");  // not in the skin: from "default"

    EXPECT_FALSE(s.SetSkin("Zarabel_sideLeft"));
    EXPECT_TRUE(LogContains("[error] Skeleton 'doll': no skin named 'Zarabel_sideLeft'"));
    EXPECT_EQ(s.skinName(), "Zarabel_front");  // unchanged

    EXPECT_TRUE(s.SetSkin("Zarabel_sideRight"));
    // The skin has its own body, which takes precedence over the default one.
    EXPECT_EQ(Shows(s, "body"), "Zarabel_sideRight/body");
    // An empty name is a valid request that deselects the skin, unlike an unknown name, which is
    // refused.
    EXPECT_TRUE(s.SetSkin(""));
    EXPECT_EQ(s.skin(), nullptr);
}

TEST_F(SkeletonTest, AttachmentsSetClearedAndResetBySetupPose) {
    Skeleton s(data);
    s.SetSkin("Zarabel_front");
    // The name is looked up in the selected skin first and then in "default", as the carrot below
    // shows.
    EXPECT_TRUE(s.SetAttachment("hat", "crown"));
    EXPECT_EQ(Shows(s, "hat"), "Zarabel_front/crown");
    EXPECT_TRUE(s.SetAttachment("food1", "carrot1"));  // from the default skin
    EXPECT_EQ(Shows(s, "food1"), "default/carrot1");
    EXPECT_TRUE(s.SetAttachment("food1", ""));  // cleared
    EXPECT_EQ(Shows(s, "food1"), "-");

    EXPECT_FALSE(s.SetAttachment("food1", "cookie1"));
    EXPECT_TRUE(LogContains("[warning] Skeleton 'doll': slot 'food1' has no attachment 'cookie1'"));
    EXPECT_FALSE(s.SetAttachment("wing", "hat"));
    EXPECT_TRUE(LogContains("[warning] Skeleton 'doll': no slot named 'wing'"));

    // Another skin keeps the slot's attachment name; one the skin lacks shows nothing.
    s.SetSkin("Zarabel_sideRight");
    // The slot still holds "crown", which this skin does not have. Its hat appears only after the
    // setup pose puts the name "hat" back.
    EXPECT_EQ(Shows(s, "hat"), "-");
    // Changed so that the reset is seen to restore the colour as well as the attachment.
    s.FindSlot("hat")->color = Color::Red();
    s.SetSlotsToSetupPose();
    // The reset works on the slots; the selected skin stays.
    EXPECT_EQ(Shows(s, "hat"), "Zarabel_sideRight/hat");
    EXPECT_EQ(s.FindSlot("hat")->color, (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(s.FindSlot("nothing"), nullptr);
}

TEST_F(SkeletonTest, CombinedSkinLaterSkinsWinAndKeepTheirOrigin) {
    Skeleton s(data);
    // Both Zarabel skins have a hat, so the order of the list decides: the one named last wins.
    EXPECT_TRUE(s.SetCombinedSkin("new-skin", {"Zarabel_sideRight", "shoes", "Zarabel_front"}));
    EXPECT_EQ(s.skinName(), "new-skin");
    EXPECT_EQ(Shows(s, "hat"), "Zarabel_front/hat");
    EXPECT_TRUE(s.SetAttachment("body", "boots"));
    // The origin stays "shoes" although the selected skin is "new-skin".
    EXPECT_EQ(Shows(s, "body"), "shoes/boots");

    EXPECT_FALSE(s.SetCombinedSkin("broken", {"shoes", "missing"}));
    // One unknown name refuses the whole list, and the earlier skin stays selected.
    EXPECT_EQ(s.skinName(), "new-skin");

    // Built by hand, as the doll's skin merge does.
    Skin merged("merged");
    merged.AddSkin(*data->FindSkin("shoes"));
    // Skins are keyed by slot index, not by slot name, so the index has to come from the same
    // data.
    merged.SetAttachment(data->FindSlotIndex("hat"), "cap");
    s.SetSkin(merged);
    EXPECT_TRUE(s.SetAttachment("hat", "cap"));
    // An attachment added directly to a skin carries that skin's name as its origin.
    EXPECT_EQ(Shows(s, "hat"), "merged/cap");
}

TEST_F(SkeletonTest, TheFigureNamesTheWindowsShapeAndABadOneDrawsADoll) {
    EXPECT_EQ(data->figure(), "") << "a doll";
    // Slots, skins and animations may all be left out; an object with only a figure loads.
    auto ball = SkeletonData::FromJsonText(R"({"figure": "ballTop"})", "ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->figure(), "ballTop");
    auto bad = SkeletonData::FromJsonText(R"({"figure": 3})", "odd");
    ASSERT_TRUE(bad) << "only the look depends on it";
    EXPECT_EQ(bad->figure(), "");
    EXPECT_TRUE(LogContains("[warning] Skeleton data 'odd': \"figure\" is not a text"));
}

TEST_F(SkeletonTest, TintAndMirroringAreSkeletonFields) {
    Skeleton s(data);
    EXPECT_EQ(s.color, Color::White());
    s.color = Color{0.3f, 0.5f, 0.9f, 1};
    s.scaleX = -1;
    s.Update(0.5f);
    s.Update(-2);  // ignored
    // Had the negative step counted, the time would be -1.5.
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.SetToSetupPose();
    EXPECT_EQ(s.scaleX, -1);  // mirroring is not part of the pose
}

// The figure colour: "#rrggbb" when given, else the name's own colour; a bad value only warns.
TEST_F(SkeletonTest, ColorIsReadFromHexOrMadeFromTheName) {
    struct Case {
        const char* member;  // the "color" member's JSON, "" for none
        Color expected;
        bool warns;
    };
    // The JSON names the doll "doll" but it is loaded as "file": the fallback colour comes from
    // the former, the warning carries the latter.
    const Color own = Sprites::PlaceholderColor("doll");
    // Each pair of hex digits, in either case, is divided by 255, so "80" gives 128 / 255. The
    // warning rows have no "#", too few digits, digits that are not hex, and a value that is not
    // text.
    const Case cases[] = {
        {"", own, false},
        {R"("#FF8000")", Color{1, 128 / 255.0f, 0, 1}, false},
        {R"("#0a0b0c")", Color{10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 1}, false},
        {R"("ff8000")", own, true},
        {R"("#ff80")", own, true},
        {R"("#ff80zz")", own, true},
        {R"([1, 0, 0])", own, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Without this, a warning left by an earlier row would count for a later one.
        ClearLog();
        // The member is pasted in as raw JSON, so a row can supply a string or an array; an empty
        // one leaves the key out altogether.
        std::string json = std::string(R"({"name": "doll")") +
                           (*c.member ? std::string(R"(, "color": )") + c.member : "") + "}";
        auto loaded = SkeletonData::FromJsonText(json, "file");
        ASSERT_TRUE(loaded);
        EXPECT_NEAR(loaded->color().r, c.expected.r, 1e-6);
        EXPECT_NEAR(loaded->color().g, c.expected.g, 1e-6);
        EXPECT_NEAR(loaded->color().b, c.expected.b, 1e-6);
        EXPECT_EQ(loaded->color().a, 1);
        // Compared with the flag rather than just expected, so a warning on a good value fails
        // too.
        EXPECT_EQ(LogContains("Skeleton data 'file': \"color\" is not"), c.warns);
    }
    EXPECT_EQ(data->color(), own);  // the shared test file has no colour
}

// ---- loading ----

struct LoadErrorCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* json;
    // Follows the fixed prefix directly, but may stop before the end of the message.
    const char* logFragment;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const LoadErrorCase& c, std::ostream* os) { *os << c.name; }

class SkeletonLoadErrors : public SkeletonTest, public ::testing::WithParamInterface<LoadErrorCase> {};

TEST_P(SkeletonLoadErrors, GiveNullAndOneErrorLine) {
    const auto& c = GetParam();
    // The load has to come first, as it writes the log line checked next.
    EXPECT_EQ(SkeletonData::FromJsonText(c.json, "bad"), nullptr);
    EXPECT_TRUE(LogContains(std::string("[error] Skeleton data 'bad': ") + c.logFragment))
        << logLines().back();
}

// Each row breaks one rule and keeps the rest of its text valid, so the expected message points to
// that rule. For example, an event at 1.25 s is refused because its clip lasts 1 s.
INSTANTIATE_TEST_SUITE_P(
    Skeleton, SkeletonLoadErrors,
    ::testing::Values(
        LoadErrorCase{"NotJson", "{\"slots\": [", "not JSON"},
        LoadErrorCase{"NotAnObject", "[1, 2]", "the top level is not an object"},
        LoadErrorCase{"EventBeyondDuration",
                      R"({"animations": {"walk": {"duration": 1, "events": [{"name": "e", "time": 1.25}]}}})",
                      "animation 'walk': event 'e' at 1.25 s is beyond the duration 1 s"},
        LoadErrorCase{"EventBeforeStart",
                      R"({"animations": {"walk": {"duration": 1, "events": [{"name": "e", "time": -0.5}]}}})",
                      "animation 'walk': event 'e' at -0.5 s is before the start"},
        LoadErrorCase{"EventWithoutTime",
                      R"({"animations": {"walk": {"duration": 1, "events": [{"name": "e"}]}}})",
                      "animation 'walk': event 'e' has no time"},
        LoadErrorCase{"EventWithoutName",
                      R"({"animations": {"walk": {"duration": 1, "events": [{"time": 0}]}}})",
                      "animation 'walk': an event has no name"},
        LoadErrorCase{
            "EventIntNotInteger",
            R"({"animations": {"a": {"duration": 1, "events": [{"name": "e", "time": 0, "int": 1.5}]}}})",
            "animation 'a': event 'e': \"int\" is not an integer"},
        LoadErrorCase{"NegativeDuration", R"({"animations": {"walk": {"duration": -1}}})",
                      "animation 'walk': \"duration\" is not a number of seconds >= 0"},
        LoadErrorCase{"SkinNamesUnknownSlot", R"({"slots": [{"name": "a"}], "skins": {"s": {"b": ["x"]}}})",
                      "skin 's': unknown slot 'b'"},
        LoadErrorCase{"DuplicateSlot", R"({"slots": [{"name": "a"}, {"name": "a"}]})",
                      "slot 'a' is listed twice"},
        LoadErrorCase{"SlotOnUnknownBone", R"({"bones": ["root"], "slots": [{"name": "a", "bone": "arm"}]})",
                      "slot 'a': unknown bone 'arm'"},
        LoadErrorCase{"BadColour", R"({"slots": [{"name": "a", "color": "red"}]})",
                      "slot 'a': \"color\" must be 3 or 4 numbers"}),
    [](const ::testing::TestParamInfo<LoadErrorCase>& p) { return std::string(p.param.name); });

class SkeletonFilesTest : public SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        // An output stream does not create folders, so without this the writes would fail
        // silently.
        std::filesystem::create_directories(root.path() / "skeletons");
        Resources::SetRoot(root.str());
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test loads it.
        std::ofstream(root.path() / "skeletons" / (name + ".json")) << text;
    }
    testsupport::TempDir root;
};

TEST_F(SkeletonFilesTest, LoadIsCachedPerNameAndResetWithProcessState) {
    Write("doll", skeletontest::kDollJson);
    auto a = SkeletonData::Load("doll");
    ASSERT_TRUE(a);
    // Compares pointers: the second load returns the same object, not an equal one.
    EXPECT_EQ(SkeletonData::Load("doll"), a);
    Write("doll", R"({"name": "doll", "slots": []})");  // cached: the file is not read again
    EXPECT_EQ(SkeletonData::Load("doll")->slots().size(), 3u);
    // Empties the cache. The resource root is set again before the next load, which needs it to
    // find the file.
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    Resources::SetRoot(root.str());
    // The rewritten file has no slots, so 0 shows that it was read this time.
    EXPECT_EQ(SkeletonData::Load("doll")->slots().size(), 0u);
}

TEST_F(SkeletonFilesTest, FileErrorsGiveNull) {
    EXPECT_EQ(SkeletonData::Load("ghost"), nullptr);
    EXPECT_TRUE(LogContains("[error] Skeleton data 'ghost': no file skeletons/ghost.json"));
    Write("broken", "{ not json");
    EXPECT_EQ(SkeletonData::Load("broken"), nullptr);
    EXPECT_TRUE(LogContains("[error] Skeleton data 'broken':"));
    // A name that leads out of the folder and an empty name both give null.
    EXPECT_EQ(SkeletonData::Load("../escape"), nullptr);
    EXPECT_EQ(SkeletonData::Load(""), nullptr);
    // Failures are not cached: a fixed file loads.
    Write("broken", skeletontest::kDollJson);
    EXPECT_TRUE(SkeletonData::Load("broken"));
}

// ---- the component ----

TEST_F(SkeletonFilesTest, ComponentLoadsByNameAndAdvancesWithTheFrame) {
    Write("doll", skeletontest::kDollJson);
    auto* go = GameObject::Create("doll");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(anim->valid());  // no name yet when Awake ran
    anim->skeletonDataName = "doll";
    anim->initialSkinName = "Zarabel_front";
    anim->animationName = "walk";
    anim->loop = true;
    anim->timeScale = 2;
    // Reads the fields set above, so they must be filled in first; the skin is selected as part of
    // this call.
    ASSERT_TRUE(anim->Initialize());
    EXPECT_EQ(anim->skeleton()->skinName(), "Zarabel_front");
    std::vector<std::string> events;
    // The state exists only after Initialize. Subscribing now still catches "s0", because the
    // event fires in the first update, not when the animation is set.
    anim->state()->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) { events.push_back(e.name); });
    Step(1, 0.2f);  // Start, then Update: 0.4 s of animation
    EXPECT_EQ(events, (std::vector<std::string>{"s0"}));
    // The 0.2 s frame times a timeScale of 2 gives 0.4 s, still short of the clip's middle event.
    EXPECT_FLOAT_EQ(anim->state()->GetCurrent(0)->TrackTime(), 0.4f);
    ASSERT_EQ(anim->skeleton()->appliedTracks().size(), 1u);
    // The pose was applied after the state advanced; the other way round, this would still be the
    // time before the step.
    EXPECT_FLOAT_EQ(anim->skeleton()->appliedTracks()[0].time, 0.4f);
    // The skeleton's own clock is scaled as well.
    EXPECT_FLOAT_EQ(anim->skeleton()->time(), 0.4f);
}

TEST_F(SkeletonFilesTest, ComponentWithMissingDataStaysInert) {
    auto* go = GameObject::Create("ghost");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->skeletonDataName = "ghost";
    Step(2);
    EXPECT_FALSE(anim->valid());
    // Both pointers are null without data, so calling code has to check before using them.
    EXPECT_EQ(anim->skeleton(), nullptr);
    EXPECT_EQ(anim->state(), nullptr);
    EXPECT_TRUE(LogContains("[error] Skeleton data 'ghost': no file skeletons/ghost.json"));
}

TEST_F(SkeletonTest, HandlerDestroyingTheObjectInsideTheFrameIsSafe) {
    auto* go = GameObject::Create("doll");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    // Hands over parsed data directly, so this test needs no file or resource root.
    ASSERT_TRUE(anim->SetSkeletonData(data));
    anim->state()->SetAnimation(0, "walk", true);
    // The raw pointer would dangle after the destruction; the handle can be asked whether the
    // object still exists.
    Handle<GameObject> handle(go);
    // The walk has an event at time 0, so the object is destroyed from inside the state's own
    // update, and the remaining frame runs without it.
    anim->state()->onEvent.Subscribe(
        [go](TrackEntry&, const SkeletonEvent&) { Object::DestroyImmediate(go); });
    Step(2);
    EXPECT_FALSE(handle);
}

TEST_F(SkeletonTest, HandlerReinitialisingTheComponentIsSafe) {
    auto* anim = GameObject::Create("doll")->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(anim->SetSkeletonData(data));
    // Holding the entry lets the test query it after the component has dropped it.
    auto old = anim->state()->SetAnimation(0, "walk", true);
    // Forces a new start while the state that owns this handler is still updating. It captures the
    // component, which survives, and not the state.
    anim->state()->onEvent.Subscribe([anim](TrackEntry&, const SkeletonEvent&) { anim->Initialize(true); });
    anim->Advance(0.1f);
    EXPECT_FALSE(old->IsCurrent());
    // No animationName was set, so nothing plays after the new start.
    EXPECT_EQ(anim->state()->GetCurrent(0), nullptr);
}

}  // namespace
}  // namespace engine
