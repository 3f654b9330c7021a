#include "diagnostics/content_sdk_debugging.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"

namespace Kelvanto::Utils::Debug::Console {

std::vector<SDKDebuggingEntry*> SDKDebuggingEntry::instances;
std::vector<SDKDebuggingLogEntry*> SDKDebuggingLogEntry::instances;
engine::Handle<ContentSDKDebugging> ContentSDKDebugging::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    SDKDebuggingEntry::instances.clear();
                                                    SDKDebuggingLogEntry::instances.clear();
                                                    ContentSDKDebugging::instance.Reset();
                                                }),
                                                true);

template <class T>
void Unregister(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// ---- SDKDebuggingEntry ----

void SDKDebuggingEntry::Awake() {
    instances.push_back(this);
    if (engine::Button* b = btn.Get()) {
        engine::Handle<SDKDebuggingEntry> self(this);
        b->onClick.AddListener([self] {
            if (SDKDebuggingEntry* e = self.Get()) e->OnClick();
        });
    }
}

void SDKDebuggingEntry::OnDestroy() { Unregister(instances, this); }

void SDKDebuggingEntry::Init(SDKDebug::ServiceName service) {
    filter = static_cast<int>(service);
    if (engine::Text* t = textTitle.Get()) t->text = SDKDebug::Name(service);
    isEnabled = SDKDebug::StoredSwitch(service) == 1;
    Refresh();
}

void SDKDebuggingEntry::Refresh() {
    if (engine::Text* t = textButton.Get()) t->text = isEnabled ? "Enabled" : "Disabled";
    if (engine::Image* i = img.Get()) i->color = isEnabled ? engine::Color::Green() : engine::Color::Red();
}

void SDKDebuggingEntry::OnClick() {
    const bool enabled = !isEnabled;
    const auto service = static_cast<SDKDebug::ServiceName>(filter);
    SavedData::SetInt(SDKDebug::SwitchKey(service), enabled ? 1 : 0);
    // Every switch row of the service (one registered twice has two) and every log row follow.
    for (SDKDebuggingEntry* e : instances)
        if (e->filter == filter) {
            e->isEnabled = enabled;
            e->Refresh();
        }
    for (SDKDebuggingLogEntry* row : SDKDebuggingLogEntry::instances)
        if (row->filter == filter) row->gameObject()->SetActive(enabled);
}

// ---- SDKDebuggingLogEntry ----

void SDKDebuggingLogEntry::Awake() { instances.push_back(this); }
void SDKDebuggingLogEntry::OnDestroy() { Unregister(instances, this); }

// ---- ContentSDKDebugging ----

void ContentSDKDebugging::Init() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance = this;
    for (SDKDebug::ServiceName service : SDKDebug::activated_debug_services) AddRow(service);
}

void ContentSDKDebugging::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void ContentSDKDebugging::InitDebugService(SDKDebug::ServiceName service) {
    if (ContentSDKDebugging* page = instance.Get()) page->AddRow(service);
}

void ContentSDKDebugging::AddRow(SDKDebug::ServiceName service) {
    if (!rowTemplate) return;
    engine::Transform* parent = tList.Get();
    engine::GameObject* go = engine::Instantiate(rowTemplate, parent ? parent : transform());
    if (!go) return;
    if (auto* entry = go->GetComponent<SDKDebuggingEntry>()) entry->Init(service);
    if (engine::Text* loading = textLoading.Get()) loading->gameObject()->SetActive(false);
}

bool ContentSDKDebugging::IsServiceShown(int filter) {
    for (SDKDebuggingEntry* e : SDKDebuggingEntry::instances)
        if (e->filter == filter && e->isEnabled) return true;
    return false;
}

}  // namespace Kelvanto::Utils::Debug::Console
