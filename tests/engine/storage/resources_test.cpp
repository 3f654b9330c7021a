/*
 * Checks resource loading against a small directory tree that the fixture writes for each test,
 * with the root at "assets" and one file placed beside it. A failed load yields nullopt and one
 * log message, so log lines are collected in a vector and checked together with the return value.
 * The root is process-wide, which is why state is reset on both sides of a test.
 */
#include "engine/storage/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
        // Takes messages of any level. JsonParseErrorIsLogged counts lines without clearing them
        // first, so the rest of SetUp must not log.
        Log::AddListener([this](LogLevel, const std::string& m) { lines.push_back(m); });
        // Must come before the writes, because ofstream does not create parent directories.
        fs::create_directories(base.path() / "assets" / "skeletons");
        Write("assets/skeletons/doll.json", R"({"z": 1, "a": [true, null], "m": "x"})");
        Write("assets/readme.txt", "hello\nworld\n");
        Write("assets/broken.json", R"({"a": )");
        Write("secret.txt", "outside the assets folder");
        Resources::SetRoot((base.path() / "assets").string());
    }
    void TearDown() override { ProcessState::ResetAll(); }
    void Write(const std::string& rel, const std::string& text) {
        // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the
        // end of the statement, so the file is complete before a load.
        std::ofstream(base.path() / rel, std::ios::binary) << text;
    }

    testsupport::TempDir base;
    std::vector<std::string> lines;
};

TEST_F(ResourcesTest, LoadsTextAndJsonKeepingMemberOrder) {
    EXPECT_EQ(Resources::LoadText("readme.txt"), "hello\nworld\n");
    EXPECT_EQ(Resources::LoadText("./skeletons/../readme.txt"), std::nullopt);  // ".." is refused even inside
    auto json = Resources::LoadJson("skeletons/doll.json");
    ASSERT_TRUE(json);
    // A container sorted by key would give a, m, z here.
    EXPECT_EQ(json->dump(), R"({"z":1,"a":[true,null],"m":"x"})");
    EXPECT_TRUE(Resources::Exists("skeletons/doll.json"));
    EXPECT_FALSE(Resources::Exists("skeletons"));
}

TEST_F(ResourcesTest, MissingFileGivesNulloptAndAWarning) {
    for (const char* rel : {"nope.json", "skeletons", "skeletons/nope/deeper.json"}) {
        SCOPED_TRACE(rel);
        lines.clear();
        EXPECT_EQ(Resources::LoadText(rel), std::nullopt);
        EXPECT_EQ(Resources::LoadJson(rel), std::nullopt);
        // One line per loader: LoadJson must not add a parse error when the file was never read.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Resources: no file " + (base.path() / "assets" / rel).string());
    }
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
    std::string secret = (base.path() / "secret.txt").string();
    // The embedded NUL matters: cut at it, the name would become "readme.txt", which exists.
    for (const std::string& rel : std::vector<std::string>{"../secret.txt", "skeletons/../../secret.txt", "..", secret, "/etc/passwd",
                                  std::string("readme.txt") + '\0' + "x", ""}) {
        SCOPED_TRACE(rel);
        lines.clear();
        EXPECT_EQ(Resources::LoadText(rel), std::nullopt);
        EXPECT_FALSE(Resources::Exists(rel));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Resources: refused \"", 0), 0u) << lines[0];
    }
}

TEST_F(ResourcesTest, JsonParseErrorIsLogged) {
    EXPECT_EQ(Resources::LoadJson("broken.json"), std::nullopt);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 is a prefix test, so the parser's own wording stays free.
    EXPECT_EQ(lines[0].rfind("Resources: broken.json is not valid JSON: ", 0), 0u) << lines[0];
}

TEST_F(ResourcesTest, RootResetsToTheBuildDefault) {
    Resources::SetRoot("");
    std::string def = Resources::Root();
    EXPECT_FALSE(def.empty());
    Resources::SetRoot("/somewhere/else");
    EXPECT_EQ(Resources::Root(), "/somewhere/else");
    ProcessState::ResetAll();
    EXPECT_EQ(Resources::Root(), def);
}

}  // namespace
}  // namespace engine
