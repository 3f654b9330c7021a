#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Kelvanto {

// A record of the calls that the root makes into the services that are still stand-ins (the
// configuration loader, A/B tests, ad mediation, web analytics, frame-rate tracker, self-tests and
// SDK debugging log), so that the order of start-up and of each frame can be checked. Recording is
// off unless a test switches it on, so a long run keeps nothing. Main thread only.
class StandInCalls {
public:
    static void SetRecording(bool on);
    // Called by the stand-ins with "Class::Method".
    static void Record(const std::string& call);
    static const std::vector<std::string>& Calls();
    static void Clear();
    // Runs for every recorded call, when it is recorded (to look at other state at that moment).
    static void SetObserver(std::function<void(const std::string&)> observer);
};

}  // namespace Kelvanto
