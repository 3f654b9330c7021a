/*
 * Answers questions about the device, its screen, the locale and the app from one process-wide
 * record, and turns platform, orientation and language values into text and back. Platform, model,
 * system, language and processor count are worked out on the first read and stored. Orientation,
 * safe area, bundle id and version are worked out again on each read until a setter stores a
 * value. Setters write the same fields the getters check first, so a set value wins whether it
 * comes before or after the first read. Nothing here locks the record.
 */
#include "engine/platform/device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/process_state.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {
constexpr const char* kDefaultBundleId = "com.kelvanto.partyhouse";
constexpr const char* kDefaultAppVersion = "1.0.0";
// Linux sysfs file with the product name the firmware reports; where it does not exist, the model
// becomes "PC".
constexpr const char* kDmiProductName = "/sys/devices/virtual/dmi/id/product_name";

// Every field empty means "not set yet": read from the device (or the default) on first use.
struct DeviceState {
    std::optional<RuntimePlatform> platform;
    std::optional<std::string> model;
    std::optional<std::string> operatingSystem;
    // Size and dpi are plain values, not optionals, because nothing here measures them: these
    // defaults hold until a setter runs.
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 96;
    // While empty, the answer is derived from the current size and not stored here.
    std::optional<ScreenOrientation> orientation;
    std::optional<Rect> safeArea;
    std::optional<SystemLanguage> language;
    std::optional<std::string> bundleId;
    std::optional<std::string> appVersion;
    std::optional<int> processorCount;
};

// The static is built on the first call, so the order in which other files' globals are
// initialised does not matter.
DeviceState& State() {
    static ResettableState<DeviceState> s;
    return s.Get();
}

// Decided at compile time by the first matching macro. The editor, iPhone and WebGL values are
// never detected; they come only from SetPlatform.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

// Joins three uname fields with spaces, for example "Linux 6.1.0 x86_64"; if uname fails, only
// "Linux" is left.
std::string ReadOperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Trim(const std::string& s) {
    // Takes unsigned char because isspace is undefined for negative values, which bytes above 127
    // become where char is signed.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto b = std::find_if(s.begin(), s.end(), notSpace);
    // The reverse search stops at the last non-space and base() points just past it: for "  ab " b
    // is at index 2 and e at index 4, giving "ab".
    auto e = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    // In an all-blank string b ends at the end and e at the beginning, so this test keeps a
    // reversed range from reaching the constructor.
    return b < e ? std::string(b, e) : std::string();
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct LanguageEntry {
    SystemLanguage language;
    const char* name;
    const char* iso;
};
// Indexed by the enum's number.
constexpr LanguageEntry kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},   {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},         {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},   {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},       {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},         {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},       {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},       {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},         {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},           {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},   {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"}, {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},     {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},       {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},   {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"}, {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},       {SystemLanguage::SerboCroatian, "SerboCroatian", "sr"},
    {SystemLanguage::Slovak, "Slovak", "sk"},         {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},       {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},             {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},   {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh"},
    {SystemLanguage::Unknown, "Unknown", ""},
};
constexpr int kLanguageCount = static_cast<int>(sizeof(kLanguages) / sizeof(kLanguages[0]));
// Stops the build when an enum value is added without a row. It checks only the count, so the rows
// must be kept in enum order by hand.
static_assert(kLanguageCount == static_cast<int>(SystemLanguage::Unknown) + 1);

const LanguageEntry& Entry(SystemLanguage language) {
    int i = static_cast<int>(language);
    // A number outside the table, such as -1 or 99 cast to the enum, gets the last row, which must
    // therefore stay Unknown.
    return kLanguages[i >= 0 && i < kLanguageCount ? i : kLanguageCount - 1];
}

// Codes the tables above do not spell that still name one of the languages.
struct Alias {
    const char* code;
    SystemLanguage language;
};
// Searched before kLanguages, so a code listed here wins. The mapping is one-way: "hr" gives
// SerboCroatian, whose own code is "sr".
constexpr Alias kAliases[] = {
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"iw", SystemLanguage::Hebrew},  // old code
    {"in", SystemLanguage::Indonesian},    // old code
};
}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
    }
    // Reached only by a number that is not one of the enumerators.
    return "LinuxPlayer";
}

bool RuntimePlatformFromName(const std::string& name, RuntimePlatform& out) {
    // Relies on the enum being contiguous from 0 with WebGLPlayer last; a value added after it
    // would not be found.
    for (int i = 0; i <= static_cast<int>(RuntimePlatform::WebGLPlayer); ++i) {
        auto p = static_cast<RuntimePlatform>(i);
        if (name == RuntimePlatformName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

const char* ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Unknown: return "Unknown";
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    return "Unknown";
}

const char* SystemLanguageName(SystemLanguage language) { return Entry(language).name; }
const char* SystemLanguageIsoCode(SystemLanguage language) { return Entry(language).iso; }

SystemLanguage SystemLanguageFromLocale(const std::string& locale) {
    // A GNU LANGUAGE-style list ("de:en") names the preferred one first.
    std::string s = Lower(Trim(locale.substr(0, locale.find(':'))));
    // The text is already trimmed and lower case, so "C.UTF-8" arrives as "c.utf-8" and is caught
    // by the prefix test, while "ca_ES" passes on as Catalan.
    if (s.empty() || s == "c" || s == "posix" || s.rfind("c.", 0) == 0) return SystemLanguage::Unknown;
    // "pt_br.utf-8" splits into "pt" and "_br.utf-8". Without a separator end is npos, and substr
    // then takes the whole text as the language.
    size_t end = s.find_first_of("_-.@");
    std::string lang = s.substr(0, end);
    // Region or script, without codeset or modifier: "tw" of "zh_TW.UTF-8", "hant" of "zh-Hant-HK".
    std::string rest = end == std::string::npos ? "" : s.substr(end);
    // "_br.utf-8" becomes "_br", and "@latin" becomes empty, so letters of a codeset or modifier
    // cannot be mistaken for a region.
    rest = rest.substr(0, rest.find_first_of(".@"));

    if (lang == "zh") {
        // Searches anywhere in the rest, so "-hant-hk" and "_tw" both match; "zh" alone or "zh_CN"
        // matches none and gives the simplified form.
        for (const char* traditional : {"hant", "tw", "hk", "mo"}) {
            if (rest.find(traditional) != std::string::npos) return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::ChineseSimplified;
    }
    for (const auto& alias : kAliases) {
        if (lang == alias.code) return alias.language;
    }
    // The skip by >= below needs the two written forms of Chinese and Unknown to stay the last
    // three enum values.
    for (const auto& e : kLanguages) {
        // Plain Chinese is handled above; Unknown has no code.
        if (e.language == SystemLanguage::Chinese || e.language >= SystemLanguage::ChineseSimplified) continue;
        if (lang == e.iso) return e.language;
    }
    return SystemLanguage::Unknown;
}

std::string SelectMessagesLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* v : {lcAll, lcMessages, lang}) {
        // Null is tested before the pointer is read. A non-empty "C" in lcAll still wins over a
        // real language in lang, and later parses to Unknown.
        if (v && *v) return v;
    }
    return "";
}

RuntimePlatform Device::Platform() {
    auto& s = State();
    if (!s.platform) s.platform = BuildPlatform();
    return *s.platform;
}
void Device::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

// Goes through Platform(), so a platform set by a test changes this answer too.
bool Device::IsMobile() {
    auto p = Platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Device::DeviceModel() {
    auto& s = State();
    // The "PC" fallback is stored like a real name, so a failed read is not tried again until the
    // state is reset.
    if (!s.model) s.model = DeviceModelFromFile(kDmiProductName);
    return *s.model;
}
void Device::SetDeviceModel(const std::string& model) { State().model = model; }

std::string Device::DeviceModelFromFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "PC";
    line = Trim(line);
    return line.empty() ? "PC" : line;
}

std::string Device::OperatingSystem() {
    auto& s = State();
    if (!s.operatingSystem) s.operatingSystem = ReadOperatingSystem();
    return *s.operatingSystem;
}
void Device::SetOperatingSystem(const std::string& text) { State().operatingSystem = text; }

int Device::ScreenWidth() { return State().screenWidth; }
int Device::ScreenHeight() { return State().screenHeight; }
void Device::SetScreenSize(int width, int height) {
    auto& s = State();
    // Negative sizes become 0: (-5, 600) is stored as 0 by 600, which then derives Portrait.
    s.screenWidth = std::max(0, width);
    s.screenHeight = std::max(0, height);
}
float Device::Dpi() { return State().dpi; }
void Device::SetDpi(float dpi) { State().dpi = dpi; }

// The derived value is not stored, so a resize shows on the next call; the default 1920 by 1080
// gives LandscapeLeft.
ScreenOrientation Device::Orientation() {
    auto& s = State();
    if (s.orientation) return *s.orientation;
    if (s.screenWidth > s.screenHeight) return ScreenOrientation::LandscapeLeft;
    if (s.screenHeight > s.screenWidth) return ScreenOrientation::Portrait;
    return ScreenOrientation::Unknown;
}
// Setting Unknown also counts as set and suppresses the derivation until ClearOrientation.
void Device::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Device::ClearOrientation() { State().orientation.reset(); }

Rect Device::SafeArea() {
    auto& s = State();
    if (s.safeArea) return *s.safeArea;
    return {0, 0, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}
void Device::SetSafeArea(const Rect& area) { State().safeArea = area; }
void Device::ClearSafeArea() { State().safeArea.reset(); }

SystemLanguage Device::GetSystemLanguage() {
    auto& s = State();
    if (!s.language) {
        // The environment is read only once; an Unknown result is stored as well, so later changes
        // to the variables have no effect.
        s.language = SystemLanguageFromLocale(
            SelectMessagesLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    }
    return *s.language;
}
void Device::SetSystemLanguage(SystemLanguage language) { State().language = language; }

std::string Device::BundleIdentifier() {
    auto& s = State();
    // A set value is returned even when it is an empty string; only an empty setting falls through
    // to the default. The setting is asked for on each call and not stored.
    if (s.bundleId) return *s.bundleId;
    std::string fromSettings = Settings::Get("bundle_id");
    return fromSettings.empty() ? kDefaultBundleId : fromSettings;
}
void Device::SetBundleIdentifier(const std::string& id) { State().bundleId = id; }

std::string Device::AppVersion() {
    auto& s = State();
    if (s.appVersion) return *s.appVersion;
    std::string fromSettings = Settings::Get("app_version");
    return fromSettings.empty() ? kDefaultAppVersion : fromSettings;
}
void Device::SetAppVersion(const std::string& version) { State().appVersion = version; }

int Device::ProcessorCount() {
    auto& s = State();
    // hardware_concurrency may return 0 when the count is not known, which becomes 1 here. The
    // literal is 1u because std::max needs both arguments of one type.
    if (!s.processorCount) s.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return *s.processorCount;
}
// Zero and negative counts are stored as 1, so a pool sized by this number has at least one
// worker.
void Device::SetProcessorCount(int count) { State().processorCount = std::max(1, count); }

}  // namespace engine
