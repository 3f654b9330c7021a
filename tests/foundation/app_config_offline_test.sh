#!/bin/sh
# Usage: app_config_offline_test.sh PROGRAM SETTINGS_JSON WORK_DIR
# Runs the program headless with both configuration servers at a refused port. Passes when it starts
# on the built-in configuration, logs "Config loaded: " exactly once and caches nothing.
program=$1
settings=$2
dir=$3
rm -rf "$dir"
mkdir -p "$dir/data"

sed -e 's|"config_server_primary": *"[^"]*"|"config_server_primary": "http://127.0.0.1:9/config/"|' \
    -e 's|"config_server_secondary": *"[^"]*"|"config_server_secondary": "http://127.0.0.1:9/config2/"|' \
    "$settings" > "$dir/settings.json"
grep -q '127.0.0.1:9/config2/' "$dir/settings.json" || { echo "could not point the servers at the refused port"; exit 1; }

"$program" --headless --seconds 3 --settings "$dir/settings.json" --data-dir "$dir/data" > "$dir/out.log" 2>&1 ||
    { cat "$dir/out.log"; echo "the run failed"; exit 1; }

loaded=$(grep -c 'Config loaded: ' "$dir/out.log")
[ "$loaded" -eq 1 ] || { cat "$dir/out.log"; echo "\"Config loaded: \" logged $loaded times, expected once"; exit 1; }
grep -q 'AppConfig: configuration source: embedded' "$dir/out.log" ||
    { cat "$dir/out.log"; echo "not started on the built-in configuration"; exit 1; }
[ "$(grep -c 'Config failed to load' "$dir/out.log")" -eq 2 ] || { cat "$dir/out.log"; echo "expected two failed servers"; exit 1; }
[ ! -e "$dir/data/app_config.json" ] || { echo "the built-in configuration was cached"; exit 1; }
echo "ok: $(grep 'Config loaded: ' "$dir/out.log")"
