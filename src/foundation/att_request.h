/*
 * Declares the prompt text, the status strings and two static callback slots, which Request and
 * GetStatus fill independently of each other.
 */
#pragma once

#include <functional>
#include <string>

namespace Kelvanto {

// Holder of the tracking-authorization request. On this platform there is no prompt: Request and
// GetStatus only remember their callbacks. Main thread only.
class ATTRequest {
public:
    static constexpr const char* ATT_MESSAGE =
        "By allowing tracking, we'll be able to continue developing the game and improving your in-game "
        "experience, including better tailored-ads";
    // The first four values follow the cases of Apple's ATTrackingManager.AuthorizationStatus; the
    // other two name situations outside that enumeration.
    static constexpr const char* ATT_CALLBACK_AUTHORIZED = "ATTrackingManagerAuthorizationStatusAuthorized";
    static constexpr const char* ATT_CALLBACK_DENIED = "ATTrackingManagerAuthorizationStatusDenied";
    static constexpr const char* ATT_CALLBACK_RESTRICTED = "ATTrackingManagerAuthorizationStatusRestricted";
    static constexpr const char* ATT_CALLBACK_NOT_DETERMINED = "ATTrackingManagerAuthorizationStatusNotDetermined";
    static constexpr const char* ATT_CALLBACK_IOS_LOWER_THAN_14 = "iOSVersionLowerThan14";
    static constexpr const char* ATT_CALLBACK_NOT_SUPPORTED = "ATTrackingManagerNotSupported";

    // Empty until the matching call, and again after a process reset. Invoking an empty
    // std::function throws std::bad_function_call, so test a slot before calling it.
    static std::function<void(const std::string&)> att_request_response;
    static std::function<void(const std::string&)> att_status_response;

    static void Request(std::function<void(const std::string&)> callback);
    static void GetStatus(std::function<void(const std::string&)> callback);
};

}  // namespace Kelvanto
