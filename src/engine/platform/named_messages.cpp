/*
 * Queues named text messages for the main thread and hands each one to the receivers whose
 * component sits on an object of the given name. Send only posts a closure; when the queue runs
 * it, Deliver looks up the registry, so what counts is who is registered and what the object is
 * called at that moment, not at the time of the send. The registry is shared by the static methods
 * without a lock, so only Send may leave the main thread.
 */
#include "engine/platform/named_messages.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/platform/main_thread_queue.h"

namespace engine {
namespace {
struct Entry {
    Handle<Component> owner;
    const Component* key = nullptr;  // to unregister an owner that is being destroyed
    std::string method;
    NamedMessages::Receiver receiver;
};
struct Registry {
    std::vector<Entry> entries;
};
Registry& TheRegistry() {
    static ResettableState<Registry> s;
    return s.Get();
}
}  // namespace

void NamedMessages::Register(Component* owner, const std::string& method, Receiver receiver) {
    if (!owner || !receiver) return;
    TheRegistry().entries.push_back({Handle<Component>(owner), owner, method, std::move(receiver)});
}

void NamedMessages::Unregister(Component* owner) {
    auto& entries = TheRegistry().entries;
    // The stored address is compared and never dereferenced, so it still matches when the handle
    // no longer resolves. Entries of other dead owners are swept out in the same pass.
    std::erase_if(entries, [owner](const Entry& e) { return e.key == owner || !e.owner; });
}

void NamedMessages::Send(const std::string& objectName, const std::string& method,
                         const std::string& message) {
    // The strings are captured by value because the closure runs after the caller's own strings
    // may be gone.
    MainThreadQueue::Post([objectName, method, message] { Deliver(objectName, method, message); });
}

bool NamedMessages::Deliver(const std::string& objectName, const std::string& method,
                            const std::string& message) {
    auto& entries = TheRegistry().entries;
    std::erase_if(entries, [](const Entry& e) { return !e.owner; });
    // A receiver may register or unregister others: deliver to the ones there now.
    std::vector<Entry> targets;
    // Matching entries are copied, receiver included, since a Register call from inside a receiver
    // can reallocate the vector and invalidate references into it.
    for (const Entry& e : entries) {
        Component* c = e.owner.Get();
        if (c && e.method == method && c->gameObject() && c->gameObject()->name == objectName)
            targets.push_back(e);
    }
    bool taken = false;
    for (const Entry& e : targets) {
        if (!e.owner) continue;  // gone through an earlier receiver
        taken = true;
        e.receiver(message);
    }
    if (!taken)
        Log::Warning("NamedMessages: no receiver " + PrintableText(method) + " on an object named \"" +
                     PrintableText(objectName) + "\"");
    return taken;
}

}  // namespace engine
