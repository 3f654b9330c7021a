#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A reference to a Java class or object held by the Java side. Dropping the last copy releases it.
struct JavaObject {
    std::string className;  // the class it is (or is an instance of)
    bool isClass = false;
    int id = 0;  // told apart by the Java side
};
using JavaRef = std::shared_ptr<const JavaObject>;

// One argument of a Java call: boolean, int, String or an object.
using JavaValue = std::variant<bool, int, std::string, JavaRef>;

// A Java call that failed (a missing class, method or field, or an exception on the Java side).
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the game calls of the Java virtual machine on Android. Main thread only. Every operation
// throws JavaException on failure.
class IJavaInterop {
public:
    virtual ~IJavaInterop() = default;
    virtual JavaRef FindClass(const std::string& name) = 0;
    virtual JavaRef GetStaticObjectField(const JavaRef& cls, const std::string& field) = 0;
    // Static methods of a class, or of the class of an object.
    virtual void CallStatic(const JavaRef& target, const std::string& method,
                            const std::vector<JavaValue>& args) = 0;
    virtual JavaRef CallStaticObject(const JavaRef& target, const std::string& method,
                                     const std::vector<JavaValue>& args) = 0;
    // An instance method answering an object.
    virtual JavaRef CallObject(const JavaRef& object, const std::string& method,
                               const std::vector<JavaValue>& args) = 0;
    // The class handle is not needed any longer.
    virtual void ReleaseClass(const JavaRef& cls) = 0;
};

// The Java side in use. Without one installed (every platform here: there is no Java virtual
// machine) every call fails. The program installs a stand-in; tests install fakes.
// ProcessState::ResetAll goes back to the failing default.
class JavaInterop {
public:
    static IJavaInterop& Get();
    static void Set(std::shared_ptr<IJavaInterop> java);
    // The text of a value as a call record shows it: true/false, the number, "text", or the class name.
    static std::string Describe(const JavaValue& value);
};

}  // namespace engine
