#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kelvanto {

// Display options of the in-app web browser (the others stay at the browser's defaults).
struct InAppBrowserOptions {
    int insetTop = 0, insetLeft = 0, insetBottom = 0, insetRight = 0;
    bool hidesHistoryButtons = false;
    bool operator==(const InAppBrowserOptions&) const = default;
};

// What the game needs of the in-app web browser: open an address full-screen. Main thread only;
// the browser runs outside the frame loop.
class IInAppBrowser {
public:
    virtual ~IInAppBrowser() = default;
    virtual void OpenURL(const std::string& url, const InAppBrowserOptions& options) = 0;
};

// Keeps every opened address (tests).
class RecordingInAppBrowser : public IInAppBrowser {
public:
    struct Opened {
        std::string url;
        InAppBrowserOptions options;
    };
    void OpenURL(const std::string& url, const InAppBrowserOptions& options) override {
        opened.push_back({url, options});
    }
    std::vector<Opened> opened;
};

// The browser in use. The desktop has none: the default stand-in logs "InAppBrowser: open <url>".
// ProcessState::ResetAll goes back to it.
class InAppBrowser {
public:
    static IInAppBrowser& Get();
    static void Set(std::shared_ptr<IInAppBrowser> browser);  // nullptr: the default
};

}  // namespace Kelvanto
