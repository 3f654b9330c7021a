/*
 * Checks the values that describe the device to game code: platform, screen, language, model,
 * application identity and processor count. They are process-wide static state, so a test
 * overrides them through setters and reads them back, and the fixture resets the process state
 * around it. Several values follow one pattern, where a set value wins until it is cleared or
 * reset and a derived or default value applies otherwise. The free functions for locale and
 * platform names are tested through tables of inputs and expected results.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/settings.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps a test independent of state left by code that ran
    // outside this fixture, and leaves nothing behind for the next one.
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override { ProcessState::ResetAll(); }
};

TEST_F(DeviceTest, DesktopBuildReportsLinuxPlayerAndIsNotMobile) {
    EXPECT_EQ(Device::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_STREQ(Device::PlatformName(), "LinuxPlayer");
    EXPECT_FALSE(Device::IsMobile());
}

TEST_F(DeviceTest, PlatformNamesRoundTripAndDecideMobile) {
    struct Case { RuntimePlatform platform; const char* name; bool mobile; };
    const Case cases[] = {
        {RuntimePlatform::OSXEditor, "OSXEditor", false},
        {RuntimePlatform::OSXPlayer, "OSXPlayer", false},
        {RuntimePlatform::WindowsPlayer, "WindowsPlayer", false},
        {RuntimePlatform::WindowsEditor, "WindowsEditor", false},
        {RuntimePlatform::IPhonePlayer, "IPhonePlayer", true},
        {RuntimePlatform::Android, "Android", true},
        {RuntimePlatform::LinuxPlayer, "LinuxPlayer", false},
        {RuntimePlatform::LinuxEditor, "LinuxEditor", false},
        {RuntimePlatform::WebGLPlayer, "WebGLPlayer", false},
    };
    // Each row is tested in both directions: the enum value gives the name and the mobile flag,
    // and the name parses back to the same enum value.
    for (const auto& c : cases) {
        Device::SetPlatform(c.platform);
        EXPECT_STREQ(Device::PlatformName(), c.name);
        EXPECT_EQ(Device::IsMobile(), c.mobile) << c.name;
        RuntimePlatform parsed = RuntimePlatform::WebGLPlayer;
        ASSERT_TRUE(RuntimePlatformFromName(c.name, parsed)) << c.name;
        EXPECT_EQ(parsed, c.platform);
    }
    // Parsing is case-sensitive, and a failed parse reports false without writing to its output
    // argument, so a caller may preset a fallback there.
    RuntimePlatform untouched = RuntimePlatform::Android;
    EXPECT_FALSE(RuntimePlatformFromName("android", untouched));
    EXPECT_FALSE(RuntimePlatformFromName("", untouched));
    EXPECT_EQ(untouched, RuntimePlatform::Android);
}

TEST_F(DeviceTest, OrientationIsDerivedFromTheSizeUntilSet) {
    EXPECT_EQ(Device::ScreenWidth(), 1920);
    EXPECT_EQ(Device::ScreenHeight(), 1080);
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::LandscapeLeft);

    struct Case { int w, h; ScreenOrientation expected; };
    // Taller than wide is portrait and wider than tall is landscape, with a single pixel being
    // enough (1081 by 1080). Equal sides, including 0 by 0, give no orientation.
    for (auto c : {Case{1080, 2340, ScreenOrientation::Portrait}, Case{2340, 1080, ScreenOrientation::LandscapeLeft},
                   Case{800, 800, ScreenOrientation::Unknown}, Case{0, 0, ScreenOrientation::Unknown},
                   Case{1081, 1080, ScreenOrientation::LandscapeLeft}}) {
        Device::SetScreenSize(c.w, c.h);
        EXPECT_EQ(Device::Orientation(), c.expected) << c.w << "x" << c.h;
    }

    Device::SetScreenSize(1080, 1920);
    Device::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::PortraitUpsideDown);
    Device::SetScreenSize(1920, 1080);  // a set orientation is not re-derived
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::PortraitUpsideDown);
    // Clearing goes back to deriving from the current size, 1920 by 1080, and not from the
    // portrait size in force when the orientation was set.
    Device::ClearOrientation();
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(DeviceTest, SafeAreaIsTheFullScreenUntilSet) {
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1920, 1080}));
    Device::SetScreenSize(1170, 2532);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1170, 2532}));

    // The rectangle leaves 102 pixels free at both ends of the 2532 pixel height, since 102 + 2328
    // = 2430.
    const Rect notch{0, 102, 1170, 2328};
    Device::SetSafeArea(notch);
    EXPECT_EQ(Device::SafeArea(), notch);
    // A set area is kept as given, neither rotated nor clipped: its height of 2328 stays even
    // though the screen is now just 1170 high.
    Device::SetScreenSize(2532, 1170);
    EXPECT_EQ(Device::SafeArea(), notch);
    Device::ClearSafeArea();
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 2532, 1170}));
}

TEST_F(DeviceTest, LanguageFromLocaleNames) {
    struct Case { const char* locale; SystemLanguage expected; };
    // The rows pin down the parsing rules. Case, surrounding spaces and whatever follows the
    // language code do not matter, except for Chinese, where TW, HK or Hant select the traditional
    // form and the rest falls to simplified. Some codes share a language, such as sr with hr and
    // iw with he. A code must match as a whole, so "eng" is not taken for "en".
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"en_US", SystemLanguage::English},
        {"en-GB", SystemLanguage::English},
        {"FR_fr.utf8", SystemLanguage::French},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"es", SystemLanguage::Spanish},
        {"tr_TR", SystemLanguage::Turkish},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"he_IL", SystemLanguage::Hebrew},
        {"ca_ES@valencia", SystemLanguage::Catalan},
        {"de:en", SystemLanguage::German},
        {"  it_IT  ", SystemLanguage::Italian},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"eng", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected)
            << "'" << c.locale << "' gave " << SystemLanguageName(SystemLanguageFromLocale(c.locale));
    }
}

// The first argument that is neither null nor empty wins, from left to right; if there is none the
// result is an empty string, which the locale parser maps to Unknown.
TEST_F(DeviceTest, MessagesLocalePrecedence) {
    EXPECT_EQ(SelectMessagesLocale("de_DE", "fr_FR", "en_US"), "de_DE");
    EXPECT_EQ(SelectMessagesLocale("", "fr_FR", "en_US"), "fr_FR");
    EXPECT_EQ(SelectMessagesLocale(nullptr, nullptr, "en_US"), "en_US");
    EXPECT_EQ(SelectMessagesLocale(nullptr, "", ""), "");
}

// Game code indexes its own tables by these numbers, so they and their codes must not move.
TEST_F(DeviceTest, LanguageNumbersAndIsoCodesAreFixed) {
    // The position of a code in this list is the number of its language: af is 0, en is 10 and vi
    // is 39. Inserting or reordering an enum value therefore breaks the comparison from that point
    // on.
    std::istringstream codes(
        "af ar eu be bg ca zh cs da nl en et fo fi fr de el he hu is id it ja ko lv lt no pl pt ro ru sr sk sl es sv "
        "th tr uk vi");
    int number = 0;
    for (std::string code; codes >> code; ++number) {
        EXPECT_EQ(SystemLanguageIsoCode(static_cast<SystemLanguage>(number)), code) << number;
    }
    // Confirms that the whole list was read; the two written forms of Chinese and Unknown come
    // after it, at 40 to 42.
    EXPECT_EQ(number, 40);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_STREQ(SystemLanguageIsoCode(SystemLanguage::ChineseTraditional), "zh");
    EXPECT_STREQ(SystemLanguageIsoCode(SystemLanguage::Unknown), "");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    // Every language's own code reads back as that language (Chinese has its two written forms).
    for (int i = 0; i < 40; ++i) {
        auto language = static_cast<SystemLanguage>(i);
        // The code "zh" is read as ChineseSimplified (40), so the plain Chinese value (6) cannot
        // survive the round trip.
        if (language == SystemLanguage::Chinese) continue;
        EXPECT_EQ(SystemLanguageFromLocale(SystemLanguageIsoCode(language)), language) << i;
    }
}

TEST_F(DeviceTest, SetLanguageGivesItsIsoCode) {
    Device::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Korean);
    EXPECT_EQ(Device::GetSystemLanguageIsoCode(), "ko");
}

TEST_F(DeviceTest, DeviceModelFromTheDmiFile) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to the reader.
        std::ofstream(dir.path() / name) << text;
        return (dir.path() / name).string();
    };
    // The model is the first line with surrounding blanks removed. When that leaves nothing, or
    // the path cannot be read as a file, the answer is "PC".
    EXPECT_EQ(Device::DeviceModelFromFile(write("model", "  Brickbook Pro 14 \n2nd line\n")), "Brickbook Pro 14");
    EXPECT_EQ(Device::DeviceModelFromFile(write("blank", " \n")), "PC");
    EXPECT_EQ(Device::DeviceModelFromFile(write("empty", "")), "PC");
    EXPECT_EQ(Device::DeviceModelFromFile((dir.path() / "missing").string()), "PC");
    EXPECT_EQ(Device::DeviceModelFromFile(dir.str()), "PC");  // a folder

    // The unset model depends on the machine running the test, so all that can be required is that
    // it is not empty.
    EXPECT_FALSE(Device::DeviceModel().empty());
    Device::SetDeviceModel("Pixel 7");
    EXPECT_EQ(Device::DeviceModel(), "Pixel 7");
}

// Three sources are tried in order: the value set in code, the deployment setting, then the
// built-in default.
TEST_F(DeviceTest, BundleIdAndVersionComeFromSetValueThenSettingThenDefault) {
    EXPECT_EQ(Device::BundleIdentifier(), "com.kelvanto.partyhouse");
    EXPECT_EQ(Device::AppVersion(), "1.0.0");

    Settings::Set("bundle_id", "air.com.example.house");
    Settings::Set("app_version", "2.3.4");
    EXPECT_EQ(Device::BundleIdentifier(), "air.com.example.house");
    EXPECT_EQ(Device::AppVersion(), "2.3.4");

    Device::SetBundleIdentifier("com.example.test");
    Device::SetAppVersion("9.9");
    EXPECT_EQ(Device::BundleIdentifier(), "com.example.test");
    EXPECT_EQ(Device::AppVersion(), "9.9");

    // Without this reset the values set in code above would still win, and the empty settings
    // would never be consulted.
    ProcessState::ResetAll();
    Settings::Set("bundle_id", "");  // an empty deployment value means "not configured"
    Settings::Set("app_version", "");
    EXPECT_EQ(Device::BundleIdentifier(), "com.kelvanto.partyhouse");
    EXPECT_EQ(Device::AppVersion(), "1.0.0");
}

TEST_F(DeviceTest, ResetDropsEverythingSet) {
    Device::SetPlatform(RuntimePlatform::Android);
    Device::SetScreenSize(720, 1280);
    Device::SetDpi(320);
    Device::SetOrientation(ScreenOrientation::LandscapeRight);
    Device::SetSafeArea({10, 10, 700, 1200});
    Device::SetSystemLanguage(SystemLanguage::Arabic);
    Device::SetDeviceModel("Phone");
    Device::SetOperatingSystem("Android OS 13");
    Device::SetProcessorCount(3);

    ProcessState::ResetAll();
    EXPECT_EQ(Device::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Device::ScreenWidth(), 1920);
    EXPECT_EQ(Device::ScreenHeight(), 1080);
    EXPECT_EQ(Device::Dpi(), 96);
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1920, 1080}));
    // Model and processor count come from the host after a reset, so these checks are loose: the
    // host could even have the 3 processors set above.
    EXPECT_NE(Device::DeviceModel(), "Phone");
    // A search limited to position 0 returns 0 just when the text starts with "Linux".
    EXPECT_EQ(Device::OperatingSystem().rfind("Linux", 0), 0u) << Device::OperatingSystem();
    EXPECT_GE(Device::ProcessorCount(), 1);
}

// A count of 0 is raised to 1, so code that divides by it or starts that many workers has at least
// one.
TEST_F(DeviceTest, ProcessorCountIsAtLeastOne) {
    Device::SetProcessorCount(0);
    EXPECT_EQ(Device::ProcessorCount(), 1);
    Device::SetProcessorCount(6);
    EXPECT_EQ(Device::ProcessorCount(), 6);
}

}  // namespace
}  // namespace engine
