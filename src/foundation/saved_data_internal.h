#pragma once

// Shared by the two halves of SavedData (the store in saved_data.cpp, the file in
// saved_data_file.cpp); not for other code.

#include <string>

#include "foundation/saved_data.h"

namespace Kelvanto::saved_data_internal {

// What the file half keeps between calls.
struct FileState {
    // The main file of the current folder is known to parse (read at start-up, or written by us),
    // so it may become the backup when the next save replaces it.
    bool mainVerified = false;
    // The main file read at start-up had entries that could not be taken (skipped, logged): it
    // must not push a whole backup out.
    bool mainLossy = false;
    // Entries skipped by the last ReadSavedData.
    size_t lastReadSkipped = 0;
    bool missingServerLogged = false;
    // Something other than a file stands at the main file's place (said once; saves go to the
    // backup meanwhile).
    bool mainBlockedLogged = false;
    // The backup could not be replaced at the last save (said once until it can again).
    bool backupFailureLogged = false;
    // The last save failure logged; the same failure again is not logged until a save succeeds.
    std::string lastSaveFailure;
};
FileState& File();

// Loading steps 1 and 2: the folder check (with its recovery event) and reading the save files of
// the folder the save is in. Returns whether a main file exists there; out gets the pairs read.
bool LoadFiles(SavedDataParserPairs& out);

// The app-analytics event "saved_data_recovered" with its "error_cause".
void SendRecoveryEvent(const std::string& cause);

// A saved text (key or value) as it may stand in a log line: escaped, and cut after 64 bytes.
std::string Quoted(const std::string& text);

}  // namespace Kelvanto::saved_data_internal
