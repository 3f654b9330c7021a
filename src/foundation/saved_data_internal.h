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
    bool missingServerLogged = false;
};
FileState& File();

// Loading steps 1 and 2: the folder check (with its recovery event) and reading the save files of
// the folder the save is in. Returns whether a main file exists there; out gets the pairs read.
bool LoadFiles(SavedDataParserPairs& out);

// The app-analytics event "saved_data_recovered" with its "error_cause".
void SendRecoveryEvent(const std::string& cause);

}  // namespace Kelvanto::saved_data_internal
