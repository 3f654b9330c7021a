/*
 * Checks messages addressed by object name and message name. Send may be called from any thread
 * and merely queues the message; the handler registered for that pair runs during a later Step.
 */
#include "engine/platform/named_messages.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// An empty component is enough, because handlers are registered against a component and found
// through the name of its object.
class Receiving : public Component {};

class NamedMessagesTest : public testsupport::EngineTest {};

TEST_F(NamedMessagesTest, AMessageFromAnotherThreadReachesTheNamedObjectsReceiverInTheNextFrame) {
    std::vector<std::string> got;
    auto* target = GameObject::Create("Kelvanto")->AddComponent<Receiving>();
    auto* stranger = GameObject::Create("Other")->AddComponent<Receiving>();
    NamedMessages::Register(target, "OnLoaded", [&](const std::string& m) { got.push_back("target " + m); });
    NamedMessages::Register(target, "OnClosed", [&](const std::string& m) { got.push_back("closed " + m); });
    NamedMessages::Register(stranger, "OnLoaded",
                            [&](const std::string& m) { got.push_back("stranger " + m); });
    std::thread([] { NamedMessages::Send("Kelvanto", "OnLoaded", "a b"); }).join();
    EXPECT_TRUE(got.empty());
    Step();
    // Of the three handlers just one matches both names; the others differ in either the message
    // or the object.
    EXPECT_EQ(got, std::vector<std::string>{"target a b"});
}

TEST_F(NamedMessagesTest, AGoneReceiverIsNeverCalledAndAnUntakenMessageIsWarnedAbout) {
    int calls = 0;
    auto* target = GameObject::Create("Kelvanto")->AddComponent<Receiving>();
    NamedMessages::Register(target, "OnLoaded", [&](const std::string&) { ++calls; });
    NamedMessages::Send("Kelvanto", "OnLoaded", "");
    // The object goes away between sending and delivery, so the receiver has to be looked up at
    // delivery time. The handler must not run, and the lost message leaves a warning in the log.
    Object::DestroyImmediate(target->gameObject());
    Step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(LogContains("[warning] NamedMessages: no receiver OnLoaded on an object named \"Kelvanto\""));
}

}  // namespace
}  // namespace engine
