#pragma once

namespace engine {

// While it lives, the process's standard error goes to /dev/null. For platform libraries (the sound
// system's and the display's) that print their own lines while we probe them, when we report the
// outcome ourselves in one line. Main thread only; nothing of ours may log meanwhile.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine
