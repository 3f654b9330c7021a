/*
 * Holds the one process-wide Java bridge that callers reach through JavaInterop::Get, and supplies
 * a default whose lookups and calls throw. Set replaces the bridge; setting null brings the
 * default back at the next Get.
 */
#include "engine/platform/java_interop.h"

#include "engine/core/process_state.h"

namespace engine {
namespace {
class UnavailableJava : public IJavaInterop {
public:
    // Being noreturn lets the overrides that answer a JavaRef end without a return statement.
    [[noreturn]] static void Fail(const std::string& what) {
        throw JavaException("Java interop is not available on this platform (" + what + ")");
    }
    JavaRef FindClass(const std::string& name) override { Fail(name); }
    JavaRef GetStaticObjectField(const JavaRef&, const std::string& field) override { Fail(field); }
    void CallStatic(const JavaRef&, const std::string& method, const std::vector<JavaValue>&) override {
        Fail(method);
    }
    JavaRef CallStaticObject(const JavaRef&, const std::string& method,
                             const std::vector<JavaValue>&) override {
        Fail(method);
    }
    JavaRef CallObject(const JavaRef&, const std::string& method, const std::vector<JavaValue>&) override {
        Fail(method);
    }
    // Does not throw, unlike the other operations: this class never hands out a handle, so there
    // is nothing to release.
    void ReleaseClass(const JavaRef&) override {}
};

struct Holder {
    std::shared_ptr<IJavaInterop> java;
};
Holder& TheHolder() {
    static ResettableState<Holder> s;
    return s.Get();
}
}  // namespace

IJavaInterop& JavaInterop::Get() {
    auto& h = TheHolder();
    // Filled on demand, so the dereference below never meets null. The returned reference does not
    // keep the bridge alive across a later Set.
    if (!h.java) h.java = std::make_shared<UnavailableJava>();
    return *h.java;
}

void JavaInterop::Set(std::shared_ptr<IJavaInterop> java) { TheHolder().java = std::move(java); }

std::string JavaInterop::Describe(const JavaValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
    // The other three alternatives are ruled out above, so this get finds a JavaRef, which may
    // itself be null.
    const JavaRef& ref = std::get<JavaRef>(value);
    return ref ? ref->className : "null";
}

}  // namespace engine
