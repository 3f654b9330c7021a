#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/json_mapping.h"

namespace Kelvanto {

// The save file as the JSON mapping reads it: {"pairs": [{"k": key, "v": value}, ...]}; other
// members are ignored.
struct SavedDataParserPair {
    std::string k;
    std::string v;
};
ENGINE_JSON_RECORD(SavedDataParserPair, k, v)

struct SavedDataParserPairs {
    std::vector<SavedDataParserPair> pairs;
};
ENGINE_JSON_RECORD(SavedDataParserPairs, pairs)

// A saved text read as an integer that is not one.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's one persistent key/value store. Every value is text in an ordered dictionary (keys in
// the order they were first added, compared exactly); typed getters and setters convert. Each set
// is mirrored at once into the engine's preferences store under the same key (in memory; flushed by
// Save), and the dictionary goes to the save file one second after the first unsaved change
// (Update), on quit (the service root) and on request.
//
// The file (saved_data.json in the persistent data folder, with saved_data_temp.json and
// saved_data_backup.json beside it) is written through a temporary file that is parsed back before
// it replaces the main file, and the replaced main file stays as the backup; reading falls back
// from the main file to the temporary file, then to the backup, and finally to the preferences
// mirror. See saved_data_file.cpp.
//
// Init must run before anything else (the service root calls it first, from its creation); only
// HasKey runs it itself. Everything here runs on the main thread. A save that cannot be written
// leaves the store modified (the autosave tries again a second later) and the main file as it was.
//
// Nothing saved is given up on the way: when Init goes on from the preferences mirror, or reads a
// copy that lacks values the mirror holds, those values go back into the dictionary, so the next
// save writes them to the file again. A data folder that cannot be written is said once, at Init.
class SavedData {
public:
    static constexpr const char* SAVED_DATA_FILE = "saved_data.json";
    static constexpr const char* SAVED_DATA_FILE_TEMP = "saved_data_temp.json";
    static constexpr const char* SAVED_DATA_FILE_BACKUP = "saved_data_backup.json";
    static constexpr double AUTOSAVE_TIMEOUT = 1.0;
    static constexpr int ERROR_LIMIT = 5;
    // The file text is padded with spaces up to this many bytes.
    static constexpr size_t FILE_PADDED_SIZE = 100000;

    // Keys that live in the preferences store only.
    static constexpr const char* PREF_DATA_PATH = "android_persistentDataPath";
    static constexpr const char* PREF_HAS_BACKUP = "PlayerPref_has_backup";
    // The keys this store has mirrored into the preferences store (a JSON list), so that Clear can
    // take them out again.
    static constexpr const char* PREF_MIRROR_KEYS = "SavedData_mirror_keys";

    // Identity of the install and the launch, set by Init and written into the store by Save.
    static std::string player_id;          // 16 characters: 3 digits, then 13 of 0-9 A-Z
    static bool first_run;                 // this launch made a new save
    static int session_num;                // launches so far, this one included
    static double total_play_time;         // seconds of game time over all launches
    static double first_launch_timestamp;  // Unix seconds (with fraction) of the first launch
    static int first_launch_version_code;  // SystemUtils::ConvertVersionStringToCode of the app version

    static bool initialized;
    static bool has_modifications;
    static double time_since_first_modification;
    static int error_counter;  // save error reports sent in this run

    // Loads the save (or makes a new one), counts the launch, saves once. A second call reloads from
    // disk and counts the launch again.
    static void Init();
    // Each frame: play time, and the save once a second has passed since the first unsaved change.
    static void Update();
    // Writes the identity keys into the store and the store to the file; flushes the preferences
    // store. Returns whether the file now holds the store.
    static bool Save();

    static bool HasKey(const std::string& key);
    // Throws FormatError when the stored text is not an integer.
    static int GetInt(const std::string& key, int default_val);
    static void SetInt(const std::string& key, int val);
    // Culture-tolerant; a text that is no number gives default_val.
    static double GetDouble(const std::string& key, double default_val);
    static void SetDouble(const std::string& key, double val);
    static std::string GetString(const std::string& key, const std::string& default_val);
    static void SetString(const std::string& key, const std::string& val);
    // Stores val with a backslash before every double quote. GetJSON gives the JSON text back: text
    // in that form loses the backslash of every backslash-quote pair; text with plain quotes (a JSON
    // value read back from the file) is returned as it is.
    static void SetJSON(const std::string& key, const std::string& val);
    static std::string GetJSON(const std::string& key, const std::string& default_val);
    static void SetModified();
    // Deletes the main file and empties the store, and takes the store's keys out of the preferences
    // mirror (the identity keys stay there, as do keys others keep in the preferences store), so a
    // cleared store stays cleared after a restart. Nothing is marked modified.
    static void Clear();

    // The dictionary in order (empty before Init).
    static const std::vector<std::pair<std::string, std::string>>& pairs();

    // ---- the file (saved_data_file.cpp) ----

    // The first of main, temp and backup in folder (the current persistent data folder when empty)
    // that exists and parses; an empty record if none does. *mainParsed tells whether the main file
    // was the one.
    static SavedDataParserPairs GetSavedData(const std::string& folder = "", bool* mainParsed = nullptr);
    // Absent if the file is missing, or (reported and logged) if it does not parse or holds no
    // "pairs" list. Damaged entries are read tolerantly: a number or true/false value as its JSON
    // text, anything else left out; each with a line naming the key.
    static std::optional<SavedDataParserPairs> ReadSavedData(const std::string& path);
    // The file text of the dictionary, without padding.
    static std::string BuildFileText();
    // Pads text, writes the temp file, validates it and moves it into place. False (reported and
    // logged once, the temp file removed) when the save reached no file; the main file is then
    // unchanged. A backup that cannot be replaced does not stop it; while something other than a
    // file stands at the main file's place, the backup takes the save.
    static bool SaveToFile(std::string& text);
    static void AddPadding(std::string& text);
    // The file exists and parses as a save file; otherwise reported and logged.
    static bool IsJsonFileValid(const std::string& path);
    // Text in exactly the form BuildFileText writes (padding allowed): the opening, "k"/"v" entries
    // whose strings are valid JSON strings, the closing, then only white space. Every such text is
    // valid JSON that loads as those pairs.
    static bool IsSaveFileText(std::string_view text);
    // One save error report to the event server, unless ERROR_LIMIT were sent in this run.
    static void SendError(const std::string& message);

    // Text as it stands between the quotes of the file: valid JSON string content that reads back
    // as the same text. A JSON value (first character "{") in the form SetJSON makes keeps its
    // backslash-quote pairs, so it reads back with plain quotes; in plain form it is escaped in full.
    static void AppendFileText(std::string& out, const std::string& text, bool jsonValue);
    // True for text in the form SetJSON makes: every double quote has a backslash before it. JSON
    // text with plain quotes (as read back from the file) always has a quote without one.
    static bool IsEscapedJson(const std::string& text);
};

}  // namespace Kelvanto
