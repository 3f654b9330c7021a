#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

// The platforms the engine knows, by the names it reports for them.
enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};
const char* RuntimePlatformName(RuntimePlatform platform);
// Exact, case-sensitive name as RuntimePlatformName gives it; false leaves out untouched.
bool RuntimePlatformFromName(const std::string& name, RuntimePlatform& out);

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
const char* ScreenOrientationName(ScreenOrientation orientation);

// Device languages. The numbers are fixed (game code keeps tables indexed by them): Afrikaans 0 to
// Vietnamese 39 in alphabetical order, then the two written forms of Chinese, then Unknown.
enum class SystemLanguage {
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English = 10, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian = 20, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian = 30, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified = 40, ChineseTraditional, Unknown,
};
const char* SystemLanguageName(SystemLanguage language);
// ISO 639-1 code ("de"; "zh" for all three Chinese values); empty for Unknown.
const char* SystemLanguageIsoCode(SystemLanguage language);
// A POSIX locale name ("de_DE.UTF-8", "pt_BR", "zh_TW", "sr@latin") or a language tag ("en-GB",
// "zh-Hant"); case does not matter. "C", "POSIX", empty and unknown languages give Unknown.
SystemLanguage SystemLanguageFromLocale(const std::string& locale);
// The locale that decides the messages language: the first non-empty of LC_ALL, LC_MESSAGES, LANG
// (null pointers count as empty).
std::string SelectMessagesLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Facts about the device and its screen. Each reads the real device on first use (on this desktop
// build: the build's platform, /sys for the model, uname for the system, the locale variables for the
// language) and each can be set, for tests, the harness and the window backend (which sets the screen
// size when the window changes). ProcessState::ResetAll drops everything set and re-reads on next use.
// Main thread only.
class Device {
public:
    static RuntimePlatform Platform();
    static const char* PlatformName() { return RuntimePlatformName(Platform()); }
    static void SetPlatform(RuntimePlatform platform);
    // Android and IPhonePlayer.
    static bool IsMobile();

    // Desktop: the DMI product name if readable, else "PC".
    static std::string DeviceModel();
    static void SetDeviceModel(const std::string& model);
    // The first line of the file, trimmed; "PC" when it cannot be read or is blank.
    static std::string DeviceModelFromFile(const std::string& path);

    // Desktop: "Linux <release> <machine>" from uname.
    static std::string OperatingSystem();
    static void SetOperatingSystem(const std::string& text);

    // Screen in pixels; 1920x1080 until the window backend (or a test) sets it.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    static float Dpi();  // 96 by default
    static void SetDpi(float dpi);

    // Derived from the size (wider: LandscapeLeft, taller: Portrait, square: Unknown) unless set.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static void ClearOrientation();  // back to deriving it from the size

    // The part of the screen not covered by notches or rounded corners, in pixels from the bottom
    // left; the full screen unless set. A set area stays when the size changes.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();

    static engine::SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(engine::SystemLanguage language);
    static std::string GetSystemLanguageIsoCode() { return SystemLanguageIsoCode(GetSystemLanguage()); }

    // Set value, else the "bundle_id" setting when not empty, else "com.kelvanto.partyhouse".
    static std::string BundleIdentifier();
    static void SetBundleIdentifier(const std::string& id);
    // Set value, else the "app_version" setting when not empty, else "1.0.0".
    static std::string AppVersion();
    static void SetAppVersion(const std::string& version);

    // Logical processors for worker pools; at least 1.
    static int ProcessorCount();
    static void SetProcessorCount(int count);
};

}  // namespace engine
