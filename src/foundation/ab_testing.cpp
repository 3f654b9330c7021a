/*
 * Chooses at most one test and variant for an install and keeps the choice in statics backed by
 * SavedData. Init restores a stored choice or, on a first run, leaves the state at INITIALIZING.
 * Update then waits for the configuration and calls Assign, which leaves that state whatever the
 * outcome, so the draw happens once.
 */
#include "foundation/ab_testing.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

int ABTesting::state = ABTesting::STATE_DISABLED;
int ABTesting::test_id = 0;
int ABTesting::variant_id = 0;
std::string ABTesting::variant_parameters;

namespace {
void ResetStatics() {
    ABTesting::state = ABTesting::STATE_DISABLED;
    ABTesting::test_id = 0;
    ABTesting::variant_id = 0;
    ABTesting::variant_parameters.clear();
}
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

bool CountryAllowed(const std::optional<std::string>& enabled, const std::string& country) {
    // A missing list or ALL admits every country. Otherwise a whole entry between semicolons must
    // match exactly: "US;DE" admits DE but not D or de.
    if (!enabled || *enabled == "ALL") return true;
    size_t start = 0;
    while (true) {
        const size_t end = enabled->find(';', start);
        if (enabled->compare(start, end == std::string::npos ? std::string::npos : end - start, country) == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}
}  // namespace

void ABTesting::Init() {
    StandInCalls::Record("ABTesting::Init");  // the root's start-up order trace
    if (SavedData::first_run) {
        state = STATE_INITIALIZING;
        return;
    }
    // A stored id of 0, also the default, means no test was assigned.
    test_id = SavedData::GetInt("ab_test_id", 0);
    if (test_id != 0) {
        state = STATE_ENABLED;
        variant_id = SavedData::GetInt("ab_test_variant_id", 0);
        variant_parameters = SavedData::GetString("ab_test_variant_parameters", "");
    } else {
        state = STATE_DISABLED;
    }
}

void ABTesting::Update() {
    StandInCalls::Record("ABTesting::Update");
    if (state != STATE_INITIALIZING || AppConfig::state != AppConfig::STATE_LOADED) return;
    // Dividing by 2^32 maps a 32-bit value into [0, 1), so 1 itself is never drawn.
    Assign(engine::Random::NextUInt() / 4294967296.0);
}

void ABTesting::Assign(double r) {
    const AppConfigABTests& block = AppConfig::settings.ab_tests;
    // Set before the checks so that each early return ends DISABLED and Update does not draw
    // again.
    state = STATE_DISABLED;
    if (block.tests.empty()) return;
    if (!CountryAllowed(block.enabled_countries, AppConfig::info.country)) return;
    double sum = 0;
    const AppConfigABTest* chosen = nullptr;
    for (const auto& test : block.tests) {
        // Percentages are fractions of 1 and add up along the list: with 0.2 and 0.3, a draw of
        // 0.1 picks the first test, 0.4 the second and 0.7 none.
        sum += test.percentage;
        if (r < sum) {
            chosen = &test;
            break;
        }
    }
    if (!chosen) return;
    if (chosen->variants.empty()) {
        engine::Log::Warning("ABTesting: test " + std::to_string(chosen->test_id) + " has no variants; no test");
        return;
    }
    // The variant comes from a second draw; r only decides the test.
    const auto& variant = chosen->variants[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(chosen->variants.size())))];
    test_id = chosen->test_id;
    variant_id = variant.variant_id;
    variant_parameters = variant.parameters;
    SavedData::SetInt("ab_test_id", test_id);
    SavedData::SetInt("ab_test_variant_id", variant_id);
    SavedData::SetString("ab_test_variant_parameters", variant_parameters);
    state = STATE_ENABLED;
    engine::Log::Info("ABTesting selected test: " + std::to_string(test_id) + ", variant: " +
                      std::to_string(variant_id));
}

}  // namespace Kelvanto
