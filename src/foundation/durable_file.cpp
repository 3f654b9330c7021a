/*
 * Wraps POSIX file calls so that content can be put on disk and then given its final name.
 * Failures return false with a message naming the step, the path and the system's reason.
 * WriteAndSync flushes a file's content but not its folder entry, so a new or renamed file needs
 * SyncFolder on its folder afterwards for the name to survive a power loss.
 */
#include "foundation/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Kelvanto {
namespace {
std::string Failure(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// write may accept fewer bytes than asked: if 4 of 10 are taken, the next round starts at offset 4
// with 6 left. On false, errno still holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The link that cannot be made on this file system (FAT, some shared storage).
bool LinksUnsupported(int err) {
    // EXDEV means the names lie on different file systems, and EMLINK that the file has reached
    // its link limit. A copy can stand in for the link in these cases.
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EXDEV || err == EMLINK;
}
}  // namespace

bool DurableFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Not the opposite of Exists: both are false when stat fails, as for a missing path. stat follows
// symbolic links, so the target's type decides.
bool DurableFile::OccupiedByOther(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool DurableFile::IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DurableFile::ReadAll(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure("cannot open", path, errno);
        return false;
    }
    out.clear();
    struct stat st {};
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows or reports size zero is still read in full.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Failure("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool DurableFile::WriteAndSync(const std::string& path, std::string_view bytes, std::string& error) {
    // O_TRUNC discards the old content at once, so a failure further down leaves an empty or
    // partial file at this path.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Failure("cannot create", path, errno);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        // The message is built before close, which could overwrite errno.
        error = Failure("cannot write", path, errno);
        ::close(fd);
        return false;
    }
    if (::fsync(fd) != 0) {
        error = Failure("cannot flush", path, errno);
        ::close(fd);
        return false;
    }
    // close can report a delayed write error, so its result counts as well.
    if (::close(fd) != 0) {
        error = Failure("cannot close", path, errno);
        return false;
    }
    return true;
}

// link refuses an existing target, so the link is made under a scratch name and renamed over `to`;
// readers see either the old file or the new one. After a successful link both names share one
// file, so writing in place through one changes the other.
bool DurableFile::LinkReplacing(const std::string& from, const std::string& to, std::string& error) {
    // The scratch name of a cut-off earlier attempt may still be there.
    const std::string scratch = to + ".link";
    if (::unlink(scratch.c_str()) != 0 && errno != ENOENT) {
        error = Failure("cannot remove", scratch, errno);
        return false;
    }
    if (::link(from.c_str(), scratch.c_str()) != 0) {
        int err = errno;
        if (!LinksUnsupported(err)) {
            error = Failure("cannot link", from, err);
            return false;
        }
        std::string bytes;
        // The copy is flushed before the rename, so `to` never names content that is still
        // unwritten.
        if (!ReadAll(from, bytes, error) || !WriteAndSync(scratch, bytes, error)) {
            ::unlink(scratch.c_str());
            return false;
        }
    }
    if (!Rename(scratch, to, error)) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

bool DurableFile::Rename(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Failure("cannot rename", from, errno) + " (to " + to + ")";
        return false;
    }
    return true;
}

bool DurableFile::SyncFolder(const std::string& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure("cannot open folder", folder, errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = Failure("cannot flush folder", folder, errno);
    ::close(fd);
    return ok;
}

bool DurableFile::Remove(const std::string& path, std::string& error) {
    // A file that is already gone counts as removed, so the call can be repeated.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = Failure("cannot remove", path, errno);
        return false;
    }
    return true;
}

}  // namespace Kelvanto
