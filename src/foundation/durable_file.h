#pragma once

#include <string>
#include <string_view>

namespace Kelvanto {

// The file steps of a crash-safe save, over POSIX calls: each one has reached the disk when it
// returns true, so a later step can rely on it. On failure nothing throws; error gets one line
// ("<what> <path>: <reason>"). Main thread only.
class DurableFile {
public:
    // A regular file (or a link to one) is at path.
    static bool Exists(const std::string& path);
    // Something other than a regular file is at path (a folder, a device ...): no file can be
    // written there.
    static bool OccupiedByOther(const std::string& path);
    static bool IsFolder(const std::string& path);
    static bool ReadAll(const std::string& path, std::string& out, std::string& error);
    // Creates or truncates path, writes all bytes and flushes the file to the disk.
    static bool WriteAndSync(const std::string& path, std::string_view bytes, std::string& error);
    // Makes `to` a second name of the file `from` (a hard link under a scratch name, renamed over
    // `to`), so an earlier `to` is replaced in one step and `from` never goes away. Where the file
    // system has no hard links, a flushed copy takes the link's place. `from` stays untouched either way.
    static bool LinkReplacing(const std::string& from, const std::string& to, std::string& error);
    // rename(2): `to` is replaced in one step.
    static bool Rename(const std::string& from, const std::string& to, std::string& error);
    // Flushes the folder's entry list, so that renames and new names in it survive a power cut.
    static bool SyncFolder(const std::string& folder, std::string& error);
    // Removes a file; a missing one counts as removed.
    static bool Remove(const std::string& path, std::string& error);
};

}  // namespace Kelvanto
