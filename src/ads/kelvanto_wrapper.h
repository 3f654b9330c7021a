#pragma once

#include "ads/ad_service.h"

namespace Kelvanto {

// The adapter of the maker's own ad network (network id 17). The network's facade and its native
// bridge are not part of the game yet, so for now the adapter starts enabled and answers every
// load like a network without ads: the unit is emptied at once with its back-off, so it is
// retried ever more rarely and never offered. Panels are asked to hide as usual.
class KelvantoWrapper : public AdService {
public:
    // The app-group identifier of the network's shared data.
    static constexpr const char* shared_data_name = "group.com.kelvanto.shared";

    bool completed = false;

    KelvantoWrapper();

    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;
    void HidePanelAd(bool show_animation) override;
};

}  // namespace Kelvanto
