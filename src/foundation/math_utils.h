#pragma once

#include <string>

namespace engine {
class CultureInfo;
}

namespace Kelvanto {

// Reads numbers that were written under any culture. Main thread only (the cached culture is not
// guarded).
class MathUtils {
public:
    // The culture that last read a text holding both "." and "," (null until one did).
    static const engine::CultureInfo* culture_info;

    // A text with both "." and "," is read with the current culture, then the cached one, then every
    // culture in turn (the first that reads it is cached). Any other text has its "," taken as the
    // decimal point and is read with the invariant culture, allowing white space, signs, thousands
    // separators, an exponent and a currency symbol; failing that, where the current culture writes
    // other signs or another decimal separator ("\u22121,5" in fi-FI), with the current culture, so
    // that what this device wrote reads back. Failures give default_value; each failed try logs a line.
    static double ParseDouble(const std::string& text, double default_value);
    // The same in single precision; a result that is not a number also gives default_value.
    static float ParseFloat(const std::string& text, float default_value);
};

}  // namespace Kelvanto
