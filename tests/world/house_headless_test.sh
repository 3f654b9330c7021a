#!/bin/sh
# Usage: house_headless_test.sh PROGRAM DATA_DIR
# Runs the program headless for 5 seconds in a fresh data folder. Passes when it exits 0 and its log
# shows the service root starting and then the house's title menu (the "Start" page view).
program=$1
dir=$2
rm -rf "$dir"
log=$("$program" --headless --seconds 5 --data-dir "$dir" 2>&1)
code=$?
[ "$code" -eq 0 ] || { echo "exit code $code:"; echo "$log"; exit 1; }
root=$(printf '%s\n' "$log" | grep -n 'Bundle ID: ' | head -n 1 | cut -d: -f1)
start=$(printf '%s\n' "$log" | grep -n 'World: page view "Start"' | head -n 1 | cut -d: -f1)
[ -n "$root" ] || { echo "no start line of the service root:"; echo "$log"; exit 1; }
[ -n "$start" ] || { echo "no \"Start\" page view of the house:"; echo "$log"; exit 1; }
[ "$root" -lt "$start" ] || { echo "the title menu came before the service root:"; echo "$log"; exit 1; }
echo "ok: $(printf '%s\n' "$log" | sed -n "${root}p"); $(printf '%s\n' "$log" | sed -n "${start}p")"
