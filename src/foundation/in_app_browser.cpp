/*
 * Keeps the current browser in resettable state and creates the logging default only when Get
 * finds none.
 */
#include "foundation/in_app_browser.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace Kelvanto {
namespace {
class LoggingInAppBrowser : public IInAppBrowser {
public:
    void OpenURL(const std::string& url, const InAppBrowserOptions&) override {
        engine::Log::Info("InAppBrowser: open " + url);
    }
};
struct BrowserState {
    std::shared_ptr<IInAppBrowser> browser;
};
BrowserState& S() {
    static engine::ResettableState<BrowserState> s;
    return s.Get();
}
}  // namespace

IInAppBrowser& InAppBrowser::Get() {
    auto& s = S();
    // This covers the first use, a reset and Set(nullptr) alike. Callers should not keep the
    // returned reference, since a later Set may destroy the browser behind it.
    if (!s.browser) s.browser = std::make_shared<LoggingInAppBrowser>();
    return *s.browser;
}

void InAppBrowser::Set(std::shared_ptr<IInAppBrowser> browser) { S().browser = std::move(browser); }

}  // namespace Kelvanto
