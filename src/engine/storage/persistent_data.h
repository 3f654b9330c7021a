#pragma once

#include <string>

namespace engine {

// The folder where the game keeps what survives between launches (save files, preferences).
// Default: $XDG_DATA_HOME/partyhouse when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/partyhouse. The program may point it elsewhere at start-up (command line or
// settings) before anything reads or writes there. Main thread only.
class PersistentData {
public:
    // The folder in use, absolute and without a trailing separator. Does not create it.
    static std::string Path();
    // Uses path from now on (made absolute against the current folder); an empty path goes back
    // to the default.
    static void SetPath(const std::string& path);
    // Creates the folder and its parents if missing. False (and a log line) if it cannot be made
    // or exists as something other than a folder.
    static bool EnsureExists();

    // Whether a file can be made in the folder now (a scratch file is created and removed). False,
    // with the system's reason, for a read-only or unwritable folder. The answer is remembered for
    // KnownUnwritable.
    static bool ProbeWritable(std::string& reason);
    // The last probe found the folder unwritable and nothing has been written there since: the
    // stores then leave their own failure lines out, since one line at start already said so.
    static bool KnownUnwritable();
    // A store has just written the folder: it is writable after all.
    static void NoteWritten();
};

}  // namespace engine
