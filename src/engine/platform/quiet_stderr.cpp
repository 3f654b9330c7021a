/*
 * Swaps descriptor 2 for /dev/null on construction and puts back a saved duplicate on destruction.
 */
#include "engine/platform/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) ::dup2(devNull, STDERR_FILENO);
    ::close(devNull);
}

QuietStderr::~QuietStderr() {
    // Negative if opening or duplicating failed: nothing was redirected.
    if (saved_ < 0) return;
    // Text still buffered goes to /dev/null, not the restored stream.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace engine
