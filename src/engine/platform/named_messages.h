#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Component;

// Named messages with one text to a scene object, as a native library sends them: the sender knows
// only the object's name and a method name. Send may be called from any thread; the message is
// delivered on the main thread in the next frame (through MainThreadQueue) to every receiver
// registered under that method on a live object of that name. A receiver belongs to its component:
// once the component or its object is gone it is never called. ProcessState::ResetAll drops every
// receiver and every message not yet delivered.
class NamedMessages {
public:
    using Receiver = std::function<void(const std::string& message)>;

    // Main thread. Registers `receiver` for `method` on the object of `owner`.
    static void Register(Component* owner, const std::string& method, Receiver receiver);
    // Main thread. Drops every receiver of `owner`.
    static void Unregister(Component* owner);
    // Any thread.
    static void Send(const std::string& objectName, const std::string& method, const std::string& message);
    // Main thread. Delivers at once (what the queued delivery runs). Answers whether a receiver took
    // it; a message no receiver takes gets one warning line.
    static bool Deliver(const std::string& objectName, const std::string& method, const std::string& message);
};

}  // namespace engine
