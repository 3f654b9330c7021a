#pragma once

#include <optional>
#include <string>

#include "engine/core/date_time.h"

namespace engine {
class CultureInfo;
}

namespace Kelvanto {

// Platform facts and tolerant readers of texts that other devices or cultures wrote: the bundle id,
// version texts and codes, dates, the device language. Main thread only (the cached culture is not
// guarded).
class SystemUtils {
public:
    static constexpr int MAX_DATE_DIFF_SECONDS = 604800;  // seven days

    // The culture that last read a date when the current one could not (null until one did).
    static const engine::CultureInfo* current_culture;

    // The given id, or the app's bundle id when none is given; a leading "air." is dropped.
    static std::string GetBundleID(const std::optional<std::string>& bundle_id = std::nullopt);

    // "a.b.c" -> a * 1000000 + b * 1000 + c: each part moves the code up by 1000 ("2.10" -> 2010).
    // -1 with an error line when a part is not a number or the code leaves the int range.
    static int ConvertVersionStringToCode(const std::string& version);
    // The code's three groups joined by "_" (1002003 -> "1_2_3").
    static std::string ConvertVersionCodeToString(int code);

    // Reads a date written under any culture: the current one, then the one that last worked, then
    // every culture in turn (the first that reads it is kept for next time). The result goes through
    // GetValidatedDate; a text no culture reads gives default_value. Every failed try logs a line.
    // Texts with "Z" or an offset come back as local time of this device.
    static engine::DateTime DateTimeParse(const std::string& text, const engine::DateTime& default_value);
    // The same with the current local time as the default.
    static engine::DateTime DateTimeParse(const std::string& text);

    // A date less than seven days ahead of now is kept (past dates always are). Otherwise the same
    // date with day and month exchanged is tried, and the earlier of the two is kept if it is less than
    // seven days ahead; else default_value. Dates are compared as local wall times.
    static engine::DateTime GetValidatedDate(const engine::DateTime& date,
                                             const engine::DateTime& default_value);

    // The device language as a two-letter code ("en" for languages beyond the table).
    static std::string GetSystemLanguageISOCode();
};

}  // namespace Kelvanto
