#!/bin/sh
# Usage: two_runs_test.sh PROGRAM DATA_DIR
# Runs the program headless twice in a fresh data folder. Passes when the second run is session 2 of
# the same player (a 16-character id) and the second run left the backup beside the save file.
program=$1
dir=$2
rm -rf "$dir"

# The value saved under a key: the "v" line right after the key's "k" line.
value() {
    awk -v key="\"k\":\"$1\"," 'found { sub(/^[ \t]*"v":"/, ""); sub(/"[ \t]*$/, ""); print; exit } index($0, key) { found = 1 }' "$dir/saved_data.json"
}

"$program" --headless --seconds 2 --data-dir "$dir" 2>/dev/null || { echo "first run failed"; exit 1; }
first_id=$(value player_id)
"$program" --headless --seconds 2 --data-dir "$dir" 2>/dev/null || { echo "second run failed"; exit 1; }
second_id=$(value player_id)
session=$(value session_num)

[ "${#first_id}" -eq 16 ] || { echo "player_id '$first_id' is not 16 characters"; exit 1; }
[ "$second_id" = "$first_id" ] || { echo "player_id changed: '$first_id' then '$second_id'"; exit 1; }
[ "$session" = "2" ] || { echo "session_num is '$session', expected 2"; exit 1; }
[ -f "$dir/saved_data_backup.json" ] || { echo "no saved_data_backup.json beside saved_data.json"; exit 1; }
echo "ok: player $first_id, session $session, files: $(ls "$dir" | tr '\n' ' ')"
