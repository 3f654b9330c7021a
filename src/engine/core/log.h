#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine log. Lines go to stderr (unless muted) and to every listener, in order.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // Returns an id for RemoveListener. A listener may remove itself while it runs.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // stderr output on or off (tests keep stderr quiet; listeners always run).
    static void SetEchoToStderr(bool echo);
};

}  // namespace engine
