#include "diagnostics/integration_test_controller.h"

#include "foundation/stand_in_calls.h"

namespace Kelvanto {

void IntegrationTestController::Init() { StandInCalls::Record("IntegrationTestController::Init"); }

void IntegrationTestController::Update() { StandInCalls::Record("IntegrationTestController::Update"); }

}  // namespace Kelvanto
