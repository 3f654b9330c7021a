/*
 * Keeps three things in step for each SDK service: its stored switch, its switch rows and the
 * visibility of its log rows. The page's Init adds rows for the services activated so far, and
 * InitDebugService adds one later if the page exists. Rows and log rows enter static registries
 * when initialised, and a tap stores the new value and then walks both registries. IsServiceShown
 * reads the same switch rows, which lets a new log row start with the right visibility.
 */
#include "diagnostics/content_sdk_debugging.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"

namespace Kelvanto::Utils::Debug::Console {

std::vector<engine::Handle<SDKDebuggingEntry>> SDKDebuggingEntry::instances;
std::vector<engine::Handle<SDKDebuggingLogEntry>> SDKDebuggingLogEntry::instances;
engine::Handle<ContentSDKDebugging> ContentSDKDebugging::instance;

namespace {
// The registries and the page handle are static and outlive the objects they point to, so a
// process-state reset has to empty them.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    SDKDebuggingEntry::instances.clear();
                                                    SDKDebuggingLogEntry::instances.clear();
                                                    ContentSDKDebugging::instance.Reset();
                                                }),
                                                true);

// The live members of a registry; destroyed ones are dropped from it.
template <class T>
std::vector<T*> LiveOf(std::vector<engine::Handle<T>>& list) {
    // Pruning first means the pointers collected below are not null. They are plain pointers,
    // meant for use at once, since they do not turn empty on destruction as handles do.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
    std::vector<T*> out;
    for (const auto& h : list) out.push_back(h.Get());
    return out;
}

template <class T>
void Register(std::vector<engine::Handle<T>>& list, T* item) {
    // Initialising the same component again must not list it twice.
    for (const auto& h : list)
        if (h.Get() == item) return;
    list.emplace_back(item);
}
}  // namespace

// ---- SDKDebuggingEntry ----

std::vector<SDKDebuggingEntry*> SDKDebuggingEntry::Live() { return LiveOf(instances); }
std::vector<SDKDebuggingLogEntry*> SDKDebuggingLogEntry::Live() { return LiveOf(instances); }

void SDKDebuggingEntry::Awake() { Bind(); }

void SDKDebuggingEntry::Bind() {
    // Awake and Init both come here. A second listener would run OnClick twice per tap, flipping
    // the switch on and straight off again.
    if (bound_) return;
    bound_ = true;
    if (engine::Button* b = btn.Get()) {
        // The listener holds a handle, not `this`, so a click after the row is destroyed does
        // nothing.
        engine::Handle<SDKDebuggingEntry> self(this);
        b->onClick.AddListener([self] {
            if (SDKDebuggingEntry* e = self.Get()) e->OnClick();
        });
    }
}

void SDKDebuggingEntry::Init(SDKDebug::ServiceName service) {
    Register(instances, this);
    Bind();  // a row of a page not yet shown has not woken up
    filter = static_cast<int>(service);
    if (engine::Text* t = textTitle.Get()) t->text = SDKDebug::Name(service);
    // Only a stored value of exactly 1 counts as on; whatever else StoredSwitch returns shows as
    // "Disabled".
    isEnabled = SDKDebug::StoredSwitch(service) == 1;
    Refresh();
}

void SDKDebuggingEntry::Refresh() {
    if (engine::Text* t = textButton.Get()) t->text = isEnabled ? "Enabled" : "Disabled";
    if (engine::Image* i = img.Get()) i->color = isEnabled ? engine::Color::Green() : engine::Color::Red();
}

void SDKDebuggingEntry::OnClick() {
    // The target value is fixed before the loop, which also rewrites isEnabled on this row, as it
    // is in the registry too.
    const bool enabled = !isEnabled;
    const auto service = static_cast<SDKDebug::ServiceName>(filter);
    SavedData::SetInt(SDKDebug::SwitchKey(service), enabled ? 1 : 0);
    // Every switch row of the service (one registered twice has two) and every log row follow.
    for (SDKDebuggingEntry* e : Live())
        if (e->filter == filter) {
            e->isEnabled = enabled;
            e->Refresh();
        }
    // The registry holds handles whatever the active state, so rows hidden by an earlier tap are
    // found and shown again.
    for (SDKDebuggingLogEntry* row : SDKDebuggingLogEntry::Live())
        if (row->filter == filter) row->gameObject()->SetActive(enabled);
}

// ---- SDKDebuggingLogEntry ----

void SDKDebuggingLogEntry::Init(int service) {
    filter = service;
    Register(instances, this);
}

// ---- ContentSDKDebugging ----

void ContentSDKDebugging::Init() {
    // Calling Init again on the page already registered is not treated as a duplicate.
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance = this;
    for (SDKDebug::ServiceName service : SDKDebug::activated_debug_services) AddRow(service);
}

void ContentSDKDebugging::OnDestroy() {
    // A rejected second page also ends up here and must leave the first page's handle in place.
    if (instance.Get() == this) instance.Reset();
}

void ContentSDKDebugging::InitDebugService(SDKDebug::ServiceName service) {
    // Without a page nothing is added now; Init later makes rows from activated_debug_services.
    if (ContentSDKDebugging* page = instance.Get()) page->AddRow(service);
}

void ContentSDKDebugging::AddRow(SDKDebug::ServiceName service) {
    if (!rowTemplate) return;
    engine::Transform* parent = tList.Get();
    engine::GameObject* go = engine::Instantiate(rowTemplate, parent ? parent : transform());
    if (!go) return;
    if (auto* entry = go->GetComponent<SDKDebuggingEntry>()) entry->Init(service);
    // The loading text goes away as soon as one row exists.
    if (engine::Text* loading = textLoading.Get()) loading->gameObject()->SetActive(false);
}

bool ContentSDKDebugging::IsServiceShown(int filter) {
    // One enabled row is enough. A service with no switch row gives false, so its log rows start
    // hidden.
    for (SDKDebuggingEntry* e : SDKDebuggingEntry::Live())
        if (e->filter == filter && e->isEnabled) return true;
    return false;
}

}  // namespace Kelvanto::Utils::Debug::Console
