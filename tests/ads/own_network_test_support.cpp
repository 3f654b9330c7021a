#include "ads/own_network_test_support.h"

#include "engine/core/game_object.h"
#include "engine/platform/named_messages.h"

namespace adstest {

void OwnNetworkTest::SetUp() {
    AdsTest::SetUp();
    network =
        std::make_shared<Kelvanto::SimulatedAdNetwork>("KelvAds", Kelvanto::AdService::SERVICE_KELVANTO);
    java = std::make_shared<Kelvanto::Ads::VendraBridgeStandIn>(network);
    engine::JavaInterop::Set(java);
    CreateFacade();
}

void OwnNetworkTest::Restart() {
    TearDown();
    ClearLog();
    SetUp();
}

Kelvanto::Ads::KelvAds* OwnNetworkTest::CreateFacade(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<Kelvanto::Ads::KelvAds>();
}

void OwnNetworkTest::Notify(const std::string& receiver, const std::string& message) {
    engine::NamedMessages::Send(Kelvanto::Ads::Utils::KELV_ADS_OBJECT_NAME, receiver, message);
    Step();
}

std::vector<std::string> OwnNetworkTest::Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind from position 0 matches at the start alone; an empty prefix returns the whole record.
    for (const auto& c : network->calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

}  // namespace adstest
