/*
 * Formats log lines to stderr and passes them to registered listeners. Info, Warning and Error all
 * funnel into Write, which shares the listener list, the echo flag and the nesting depth through
 * State().
 */
#include "engine/core/log.h"

#include <cstdio>
#include <vector>

#include "engine/core/process_state.h"

namespace engine {
namespace {
struct LogState {
    struct Entry {
        int id;
        Log::Listener fn;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
    bool echo = true;
    int depth = 0;
};
LogState& State() {
    static ResettableState<LogState> s;
    return s.Get();
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
    auto& s = State();
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
    // A listener that logs would recurse for ever; its own lines go to stderr only.
    if (s.depth > 0) return;
    // While depth is above zero, a nested Write returns before it reaches the listeners.
    ++s.depth;
    // The copy keeps each callback alive while it runs, even if it removes itself. A listener
    // removed by an earlier one still receives this line.
    auto snapshot = s.listeners;
    for (auto& e : snapshot) e.fn(level, message);
    --s.depth;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    s.listeners.push_back({s.nextId, std::move(listener)});
    return s.nextId++;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const LogState::Entry& e) { return e.id == id; });
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

}  // namespace engine
