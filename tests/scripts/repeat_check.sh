#!/bin/sh
# Runs one scripted check headless twice, each from its own copy of the same data folder, and
# passes when both runs saved the same files byte for byte and wrote the same log line by line.
# Usage: repeat_check.sh PROGRAM SCRIPT_DIR NAME WORK_DIR
program=$1 dir=$2 name=$3 work=$4
here=$(dirname "$0")
for run in 1 2; do
    sh "$here/run_script.sh" headless "$program" "$dir" "$name" "$work/run$run" >/dev/null ||
        { echo "run $run of $name failed its checks"; exit 1; }
done
failed=0
for f in $(cd "$work/run1/data" && find . -type f | sort); do
    cmp -s "$work/run1/data/$f" "$work/run2/data/$f" || { echo "the two runs saved $f differently:"; diff "$work/run1/data/$f" "$work/run2/data/$f" | head -n 10; failed=1; }
done
[ "$(cd "$work/run1/data" && find . -type f | sort)" = "$(cd "$work/run2/data" && find . -type f | sort)" ] ||
    { echo "the two runs saved different files"; failed=1; }
if ! diff "$work/run1/log" "$work/run2/log" >"$work/log.diff"; then
    echo "the two runs logged differently:"; head -n 20 "$work/log.diff"; failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: two runs of $name saved $(ls "$work/run1/data" | wc -l) identical files and $(wc -l < "$work/run1/log") identical log lines"
exit "$failed"
