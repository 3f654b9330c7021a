#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The engine's preferences store: small typed values (int, float, text) by key, kept in the
// persistent data folder as "prefs.json".
//
// The store is read from disk on first use, and again when the persistent data folder has changed
// since (pending changes are first saved into the folder they were made for). Writes stay in memory
// until Save(); the application saves the store on quit. A getter of a key that holds another type
// returns the default. Keys and texts are any byte strings; they come back exactly as given.
//
// Nothing here throws: disk problems are logged ("PlayerPrefs: ...") and leave the in-memory store
// as it was (still unsaved, so the next Save tries again); a failure that repeats is logged once,
// until a save succeeds. A prefs file that does not parse is logged, copied aside as
// "prefs.json.corrupt", and the store starts empty; a folder (or anything but a file) in the file's
// place is logged once and the store is kept in memory only. Main thread only.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    // The text stored under key; nullopt when the key is absent or holds an int or a float.
    static std::optional<std::string> FindString(const std::string& key);
    // Every key, in byte order.
    static std::vector<std::string> Keys();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store to disk if anything changed since the last save: a new file beside the old
    // one, flushed, then renamed over it, so a crash leaves either the old or the new file whole.
    // Creates the folder if needed. True when the disk now holds the store.
    static bool Save();
};

}  // namespace engine
