#include "foundation/math_utils.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/culture.h"
#include "engine/text/number_parse.h"

namespace Kelvanto {

const engine::CultureInfo* MathUtils::culture_info = nullptr;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { MathUtils::culture_info = nullptr; }), true);

bool TryParse(const std::string& text, const engine::CultureInfo& culture, double& out,
              engine::NumberStyles styles) {
    return engine::TryParseDouble(text, culture, out, styles);
}
bool TryParse(const std::string& text, const engine::CultureInfo& culture, float& out,
              engine::NumberStyles styles) {
    return engine::TryParseFloat(text, culture, out, styles);
}

// One try; a failure is logged with the caller's prefix.
template <class T>
bool Attempt(const std::string& text, const engine::CultureInfo& culture, T& out, const char* logPrefix,
             engine::NumberStyles styles = engine::NumberStyles::FloatThousands) {
    if (TryParse(text, culture, out, styles)) return true;
    engine::Log::Info(std::string(logPrefix) + "Input string was not in a correct format.");
    return false;
}

bool WritesOtherSigns(const engine::CultureInfo& culture) {
    const engine::NumberFormatInfo& nf = culture.NumberFormat();
    return (nf.decimalSeparator != "." && nf.decimalSeparator != ",") || nf.negativeSign != "-" ||
           nf.positiveSign != "+";
}

template <class T>
T Parse(const std::string& text, T default_value, const char* logPrefix) {
    T out{};
    if (text.find('.') != std::string::npos && text.find(',') != std::string::npos) {
        if (Attempt(text, engine::Culture::Current(), out, logPrefix)) return out;
        if (MathUtils::culture_info && Attempt(text, *MathUtils::culture_info, out, logPrefix)) return out;
        // A finite list: a text that no culture reads ends here with the default.
        for (const engine::CultureInfo* culture : engine::Culture::All()) {
            if (Attempt(text, *culture, out, logPrefix)) {
                MathUtils::culture_info = culture;
                return out;
            }
        }
        return default_value;
    }
    std::string pointed = text;
    for (char& c : pointed)
        if (c == ',') c = '.';
    if (Attempt(pointed, engine::Culture::Invariant(), out, logPrefix, engine::NumberStyles::Any)) return out;
    // A number this device wrote under its own culture, where that culture has signs or a decimal
    // separator the reading above does not know ("\u22121,5" in fi-FI, "1\u066B5" in ar-SA): the
    // store writes doubles and positions so, and must read them back.
    const engine::CultureInfo& current = engine::Culture::Current();
    if (WritesOtherSigns(current) && Attempt(text, current, out, logPrefix)) return out;
    return default_value;
}
}  // namespace

double MathUtils::ParseDouble(const std::string& text, double default_value) {
    return Parse<double>(text, default_value, "ParseDouble parse failed with error: ");
}

float MathUtils::ParseFloat(const std::string& text, float default_value) {
    float value = Parse<float>(text, default_value, "ParseFloat parse failed with error: ");
    return std::isnan(value) ? default_value : value;
}

}  // namespace Kelvanto
