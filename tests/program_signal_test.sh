#!/bin/sh
# Usage: program_signal_test.sh PROGRAM DATA_DIR SIGNAL
# Starts a long headless run, sends SIGNAL (TERM or INT) once the title menu is up, and passes when
# the run ends as a closed app does: exit code 0, its stop line, and the quit-time save on disk.
program=$1 dir=$2 sig=$3
rm -rf "$dir"
mkdir -p "$dir"
"$program" --headless --seconds 100000 --data-dir "$dir/data" 2>"$dir/log" &
pid=$!
tries=0
until grep -q 'World: page view "Start"' "$dir/log"; do
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || { kill -9 "$pid"; echo "the title menu never came up:"; cat "$dir/log"; exit 1; }
    sleep 0.1
done
kill -"$sig" "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || { echo "exit code $code after SIG$sig, expected 0"; tail -n 5 "$dir/log"; exit 1; }
grep -q "Headless run: SIG$sig received, stopping as a closed app does" "$dir/log" ||
    { echo "no stop line for SIG$sig"; tail -n 5 "$dir/log"; exit 1; }
grep -q '"k":"appExitTime"' "$dir/data/saved_data.json" ||
    { echo "the quit save did not reach saved_data.json"; exit 1; }
echo "ok: SIG$sig ended the run with exit 0 and the quit save"
