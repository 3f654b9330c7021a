#include "foundation/ab_testing.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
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
}  // namespace

void ABTesting::Init() {
    StandInCalls::Record("ABTesting::Init");
    try {
        test_id = SavedData::GetInt("ab_test_id", 0);
        variant_id = SavedData::GetInt("ab_test_variant_id", 0);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ABTesting::Init: ") + e.what());
        test_id = 0;
        variant_id = 0;
    }
    variant_parameters = SavedData::GetString("ab_test_variant_parameters", "");
    state = test_id > 0 ? STATE_ENABLED : STATE_DISABLED;
}

void ABTesting::Update() { StandInCalls::Record("ABTesting::Update"); }

}  // namespace Kelvanto
