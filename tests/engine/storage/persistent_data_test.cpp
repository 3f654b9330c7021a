/*
 * Checks where the data folder lies and how it is created. The default path is worked out from
 * environment variables, which ScopedEnv changes and puts back, and SetPath overrides it until an
 * empty path or a process reset brings the default back. The fixture resets the process state
 * around each test, so neither a path nor a log listener leaks into the next one.
 */
#include "engine/storage/persistent_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "support/temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // A null value clears the variable. The name is kept as a pointer and used again in the
    // destructor, so it must outlive this object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value before changing it, because the text getenv points to may not
        // survive setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An unset variable is unset again rather than set to "", which keeps the two states apart.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PersistentDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override { ProcessState::ResetAll(); }
    testsupport::TempDir tmp;
};

TEST_F(PersistentDataTest, DefaultFollowsXdgDataHomeThenHome) {
    std::string home = tmp.str() + "/home";
    struct Case {
        const char* xdg;
        std::string expected;
    };
    // A trailing slash must not double up in the result. A relative or empty XDG_DATA_HOME counts
    // as unset and falls back to the folder under HOME.
    for (const auto& c : {Case{"/srv/data", "/srv/data/partyhouse"},
                          Case{"/srv/data/", "/srv/data/partyhouse"},
                          Case{"relative/data", home + "/.local/share/partyhouse"},  // must be absolute
                          Case{"", home + "/.local/share/partyhouse"},
                          Case{nullptr, home + "/.local/share/partyhouse"}}) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", home.c_str());
        // Drops the state left by the previous round, so the path is worked out from the variables
        // just set.
        ProcessState::ResetAll();
        EXPECT_EQ(PersistentData::Path(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(PersistentDataTest, SetPathIsAbsoluteAndResetsToDefault) {
    std::string def = PersistentData::Path();
    // The "." step and the trailing slash are removed: /a/./b/ becomes /a/b.
    PersistentData::SetPath(tmp.str() + "/a/./b/");
    EXPECT_EQ(PersistentData::Path(), tmp.str() + "/a/b");

    PersistentData::SetPath("relative/dir");
    EXPECT_EQ(PersistentData::Path(), (fs::current_path() / "relative/dir").string());

    PersistentData::SetPath("");
    EXPECT_EQ(PersistentData::Path(), def);

    PersistentData::SetPath(tmp.str());
    ProcessState::ResetAll();
    EXPECT_EQ(PersistentData::Path(), def);
}

TEST_F(PersistentDataTest, EnsureExistsCreatesParents) {
    std::string p = tmp.str() + "/x/y/z";
    PersistentData::SetPath(p);
    EXPECT_FALSE(fs::exists(p));
    EXPECT_TRUE(PersistentData::EnsureExists());
    EXPECT_TRUE(fs::is_directory(p));
    EXPECT_TRUE(PersistentData::EnsureExists());  // already there
}

TEST_F(PersistentDataTest, EnsureExistsFailsWhenAFileIsInTheWay) {
    // A regular file stands where a parent folder is needed, so creating blocker/data must fail.
    // The temporary stream closes at the end of the statement, before the file is used.
    std::ofstream(tmp.path() / "blocker") << "x";
    std::vector<std::string> lines;
    Log::AddListener([&](LogLevel, const std::string& m) { lines.push_back(m); });
    PersistentData::SetPath(tmp.str() + "/blocker/data");
    EXPECT_FALSE(PersistentData::EnsureExists());
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the rest of the message free to vary.
    EXPECT_EQ(lines[0].rfind("PersistentData: cannot create " + tmp.str() + "/blocker/data", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace engine
