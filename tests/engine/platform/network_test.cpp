/*
 * Checks how the reachability answer is chosen: an answer set by a test outranks the setting, the
 * setting outranks the default, and the default is reachable.
 */
#include "engine/platform/network.h"

#include <gtest/gtest.h>

#include "engine/core/process_state.h"
#include "engine/platform/settings.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class NetworkTest : public testsupport::EngineTest {};

TEST_F(NetworkTest, ADesktopIsReachableUnlessTheSettingOrATestSaysOtherwise) {
    EXPECT_TRUE(Network::IsReachable()) << "no setting";
    // Of these values only "false" and "0" turn the network off; an unknown word such as "maybe"
    // still counts as reachable.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"1", true}, {"false", false}, {"0", false}, {"", true}, {"maybe", true}};
    for (const auto& [value, reachable] : cases) {
        Settings::Set("network_reachable", value);
        EXPECT_EQ(Network::IsReachable(), reachable) << '"' << value << '"';
    }
    Settings::Set("network_reachable", "true");
    Network::SetReachable(false);
    EXPECT_FALSE(Network::IsReachable()) << "a test's answer comes first";
    // Taking the answer back uncovers the setting "true" stored above.
    Network::SetReachable(std::nullopt);
    EXPECT_TRUE(Network::IsReachable());
}

TEST_F(NetworkTest, ATestsAnswerGoesWithTheProcessState) {
    Network::SetReachable(false);
    ProcessState::ResetAll();
    EXPECT_TRUE(Network::IsReachable());
}

}  // namespace
}  // namespace engine
