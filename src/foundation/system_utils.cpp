/*
 * Turns outside texts and device values into forms the game can compare. For dates, DateTimeParse
 * tries cultures through TryCulture until one reads the text, moves the result to device-local
 * time and hands it to GetValidatedDate, which uses the seven-day limit to detect an exchanged day
 * and month. The one piece of shared state is current_culture, which the culture search sets and
 * later parses try early. The version functions work on a base-1000 number and keep no state.
 */
#include "foundation/system_utils.h"

#include <array>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/device.h"
#include "engine/platform/wall_clock.h"
#include "engine/text/culture.h"
#include "engine/text/date_parse.h"
#include "engine/text/number_format.h"
#include "engine/text/number_parse.h"

namespace Kelvanto {

const engine::CultureInfo* SystemUtils::current_culture = nullptr;

namespace {
// A process-state reset forgets the remembered culture, so the next parse starts without it.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { SystemUtils::current_culture = nullptr; }), true);

using engine::DateTime;
using engine::DateTimeKind;

// Indexed by the engine's language number (Afrikaans 0 to Vietnamese 39).
constexpr std::array<const char*, 40> kLanguageCodes = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
    "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl",
    "pt", "ro", "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The device's local offset at a UTC instant (daylight saving time makes it depend on the instant).
int OffsetAt(const DateTime& utc) {
    // Without an installed source the system clock answers.
    auto source = engine::WallClock::Source();
    return source ? source->LocalOffsetMinutesAt(utc)
                  : engine::SystemWallClockSource().LocalOffsetMinutesAt(utc);
}

// Unspecified values are taken as local wall time as written; Utc and Local values are moved to
// this device's local time at that instant.
DateTime ToDeviceLocal(const DateTime& d) {
    if (d.kind == DateTimeKind::Unspecified) return d;
    // The offset is looked up for the value's own instant, not for now, so a summer date read in
    // winter gets the summer offset.
    DateTime utc = d.ToUniversalTime();
    return utc.ToLocalTime(OffsetAt(utc));
}

bool TryCulture(const std::string& text, const engine::CultureInfo& culture, DateTime& out) {
    if (engine::TryParseDate(text, culture, out)) return true;
    engine::Log::Info("DateTime parse failed with error: String '" + text +
                      "' was not recognized as a valid DateTime.");
    return false;
}

// Past dates give a negative difference and pass; exactly seven days ahead does not. The cast
// widens the seconds before they are multiplied into ticks.
bool IsLessThanMaxAhead(const DateTime& date, int64_t nowTicks) {
    return ToDeviceLocal(date).ticks - nowTicks <
           static_cast<int64_t>(SystemUtils::MAX_DATE_DIFF_SECONDS) * DateTime::TicksPerSecond;
}
}  // namespace

std::string SystemUtils::GetBundleID(const std::optional<std::string>& bundle_id) {
    // A given but empty id is used as it is; only an absent one asks the device.
    std::string id = bundle_id ? *bundle_id : engine::Device::BundleIdentifier();
    if (id.rfind("air.", 0) == 0) id.erase(0, 4);
    return id;
}

int SystemUtils::ConvertVersionStringToCode(const std::string& version) {
    int code = 0;
    for (const std::string& part : Split(version, '.')) {
        int value = 0;
        if (!engine::TryParseInt(part, value)) {
            engine::Log::Error(
                "SystemUtils.ConvertVersionStringToCode(string version) - string parameter couldn't be "
                "converted "
                "into an int");
            return -1;
        }
        // Computed in 64 bits so that the range check sees the true value: "3000.0.0" goes 3000,
        // 3000000, 3000000000, which is above the int maximum and gives -1.
        int64_t next = static_cast<int64_t>(code) * 1000 + value;
        if (next > std::numeric_limits<int>::max() || next < std::numeric_limits<int>::min()) {
            engine::Log::Error(
                "SystemUtils.ConvertVersionStringToCode(string version) - CHECKED and CAUGHT: Arithmetic "
                "operation "
                "resulted in an overflow.");
            return -1;
        }
        code = static_cast<int>(next);
    }
    return code;
}

// The first group is not reduced, so a four-part code keeps its surplus there: 1002003004 becomes
// "1002_3_4".
std::string SystemUtils::ConvertVersionCodeToString(int code) {
    return engine::FormatInt(code / 1000000) + "_" + engine::FormatInt((code / 1000) % 1000) + "_" +
           engine::FormatInt(code % 1000);
}

DateTime SystemUtils::DateTimeParse(const std::string& text) {
    return DateTimeParse(text, engine::WallClock::Now());
}

DateTime SystemUtils::DateTimeParse(const std::string& text, const DateTime& default_value) {
    DateTime result;
    if (TryCulture(text, engine::Culture::Current(), result))
        return GetValidatedDate(ToDeviceLocal(result), default_value);
    if (current_culture && TryCulture(text, *current_culture, result))
        return GetValidatedDate(ToDeviceLocal(result), default_value);
    // A finite list: a text that no culture reads ends here with the default.
    for (const engine::CultureInfo* culture : engine::Culture::All()) {
        if (TryCulture(text, *culture, result)) {
            current_culture = culture;
            return GetValidatedDate(ToDeviceLocal(result), default_value);
        }
    }
    return default_value;
}

DateTime SystemUtils::GetValidatedDate(const DateTime& date, const DateTime& default_value) {
    const int64_t now = engine::WallClock::Now().ticks;
    if (IsLessThanMaxAhead(date, now)) return date;

    // With now at 5 March, a text read as 3 April is 29 days ahead; exchanged it is 4 March, which
    // is kept. A 25 April cannot be exchanged, as there is no month 25, and gives the default.
    DateTime swapped;
    if (!DateTime::FromParts(date.Year(), date.Day(), date.Month(), date.Hour(), date.Minute(), date.Second(),
                             0, date.kind, swapped)) {
        engine::Log::Info(
            "GetValidatedDate failed to retrieve alternative date with error: Year, Month, and Day "
            "parameters "
            "describe an un-representable DateTime.");
        return default_value;
    }
    // FromParts was given no fraction of a second, so the fraction and the offset are carried over
    // by hand.
    swapped = swapped.AddTicks(date.ticks % DateTime::TicksPerSecond);
    swapped.offsetMinutes = date.offsetMinutes;
    const DateTime& earlier = ToDeviceLocal(swapped).ticks < ToDeviceLocal(date).ticks ? swapped : date;
    return IsLessThanMaxAhead(earlier, now) ? earlier : default_value;
}

std::string SystemUtils::GetSystemLanguageISOCode() {
    int number = static_cast<int>(engine::Device::GetSystemLanguage());
    // Checked before the table is indexed, negative numbers included.
    if (number < 0 || number >= static_cast<int>(kLanguageCodes.size())) return "en";
    return kLanguageCodes[static_cast<size_t>(number)];
}

}  // namespace Kelvanto
