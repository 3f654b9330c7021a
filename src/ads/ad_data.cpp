/*
 * Tracks one ad unit through empty, loading and loaded, with the failure count and wait time that
 * go with each state. SetStartedLoading stamps the time that SetLoaded later subtracts. Failures
 * lead to SetEmpty, which raises the attempt count and turns it into a longer wait. The attempt
 * limit comes from the adapter, so it stays at its default until SetAdService is called.
 */
#include "ads/ad_data.h"

#include <climits>

#include "ads/ad_service.h"
#include "engine/core/time.h"
#include "foundation/jotterel_wrapper.h"

namespace Kelvanto {

AdData::AdData(int ad_network_id, std::string key, std::string key_no_comp, std::string type,
               const std::shared_ptr<AdLocation>& ad_location)
    : ad_network_id(ad_network_id),
      ad_location(ad_location),
      key(std::move(key)),
      key_no_comp(std::move(key_no_comp)),
      type(std::move(type)) {}

void AdData::SetAdService(const std::shared_ptr<AdService>& service) {
    ad_service = service;
    SetMaxAttempts();
}

void AdData::SetMaxAttempts() {
    std::shared_ptr<AdService> service = ad_service.lock();
    // With a null or expired adapter the previous limit stays. So it does for the types not tested
    // below, such as "static" or "playable".
    if (!service) return;
    if (type == TYPE_INTERSTITIAL)
        max_attempts = service->max_interstitial_attempts;
    else if (type == TYPE_INTERSTITIAL_VIDEO)
        max_attempts = service->max_interstitial_video_attempts;
    else if (type == TYPE_VIDEO)
        max_attempts = service->max_rewarded_video_attempts;
    else if (type == TYPE_PANEL)
        max_attempts = service->max_panel_attempts;
    else if (type == TYPE_BANNER)
        max_attempts = service->max_banner_attempts;
}

void AdData::SetStartedLoading() {
    start_load_time = engine::Time::timeAsDouble();
    state = STATE_LOADING;
    preload_timeout = LOAD_TIMEOUT;
}

void AdData::SetLoaded() {
    JotterelWrapper::Log(JotterelWrapper::LOG_CATEGORY_ADS, JotterelWrapper::GetAdNetworkObjectByServiceID(ad_network_id),
                         JotterelWrapper::LOG_TYPE_AD_LOADED, type, engine::Time::timeAsDouble() - start_load_time);
    state = STATE_LOADED;
    attempt = -1;
}

void AdData::SetEmpty() {
    state = STATE_EMPTY;
    // The first failure after a success moves -1 to 0, so the wait is 0 seconds; the next ones
    // give 3, then 6.
    if (attempt < INT_MAX) ++attempt;
    preload_timeout = GetTimeoutLenght(attempt);
}

void AdData::SetFailedToLoad() { SetEmpty(); }

int AdData::GetTimeoutLenght(int iteration) {
    if (iteration <= 0) return 0;
    int length = DEFAULT_TIMEOUT_LENGHT;
    for (int i = 1; i < iteration; ++i) {
        // Tested before doubling, because signed overflow is undefined.
        if (length > INT_MAX / 2) return INT_MAX;
        length *= 2;
    }
    return length;
}

// With a limit of 3, attempts 0 to 2 pass and 3 is refused.
bool AdData::CanLoadAd() const { return max_attempts < 0 || attempt < max_attempts; }

void AdData::UpdateAdLocation(const std::shared_ptr<AdLocation>& location) { ad_location = location; }

}  // namespace Kelvanto
