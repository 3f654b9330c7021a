#pragma once

#include <vector>

#include "diagnostics/sdk_debug.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Kelvanto::Utils::Debug::Console {

class ContentText;

// One switch row of the SDK debugging page: the service's name and an "Enabled" / "Disabled"
// button (green / red). A tap flips the stored switch and shows or hides that service's SDK log
// rows, and updates every switch row of the same service.
class SDKDebuggingEntry : public engine::Component {
public:
    // Live switch rows (registered when made, so rows of a page not yet shown count too).
    static std::vector<engine::Handle<SDKDebuggingEntry>> instances;
    static std::vector<SDKDebuggingEntry*> Live();

    engine::Handle<engine::Text> textTitle;  // scene-set (the row template)
    engine::Handle<engine::Text> textButton;
    engine::Handle<engine::Button> btn;
    engine::Handle<engine::Image> img;
    int filter = -1;  // the service number
    bool isEnabled = false;

    void Init(SDKDebug::ServiceName service);
    void OnClick();
    void Refresh();

    void Awake() override;

private:
    void Bind();
    bool bound_ = false;
};

// Marks an SDK log row with its service.
class SDKDebuggingLogEntry : public engine::Component {
public:
    static std::vector<engine::Handle<SDKDebuggingLogEntry>> instances;
    static std::vector<SDKDebuggingLogEntry*> Live();
    int filter = -1;

    void Init(int service);
};

// The console's SDK debugging page: one switch row per registered service.
class ContentSDKDebugging : public engine::Component {
public:
    static engine::Handle<ContentSDKDebugging> instance;

    engine::Prefab rowTemplate;               // scene-set: a row with SDKDebuggingEntry
    engine::Handle<engine::Transform> tList;  // row parent
    engine::Handle<engine::Text> textLoading;
    engine::Handle<ContentText> content_sdk_debugging_logs;

    // Called by the debug console when it is created: the one page, with a row for every service
    // registered so far. A second page destroys itself.
    void Init();
    // A switch row for the service now, when the page exists.
    static void InitDebugService(SDKDebug::ServiceName service);
    // Whether an SDK log row of that service is visible: a switch row for it exists and is on.
    static bool IsServiceShown(int filter);

    void OnDestroy() override;

private:
    void AddRow(SDKDebug::ServiceName service);
};

}  // namespace Kelvanto::Utils::Debug::Console
