/*
 * Keeps the two callbacks in static slots, one per kind of call, and registers a reset that
 * empties both. A later call replaces the callback stored by an earlier one of the same kind, and
 * neither call runs what it is given.
 */
#include "foundation/att_request.h"

#include "engine/core/process_state.h"

namespace Kelvanto {

std::function<void(const std::string&)> ATTRequest::att_request_response;
std::function<void(const std::string&)> ATTRequest::att_status_response;

namespace {
// The comma expression makes the registration run during static initialisation and yields true for
// the constant.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    ATTRequest::att_request_response = nullptr;
                                                    ATTRequest::att_status_response = nullptr;
                                                }),
                                                true);
}  // namespace

void ATTRequest::Request(std::function<void(const std::string&)> callback) {
    att_request_response = std::move(callback);
}

void ATTRequest::GetStatus(std::function<void(const std::string&)> callback) {
    att_status_response = std::move(callback);
}

}  // namespace Kelvanto
