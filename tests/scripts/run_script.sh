#!/bin/sh
# Runs one scripted check of the program and tests what its .expect file asks.
# Usage: run_script.sh headless|window PROGRAM SCRIPT_DIR NAME WORK_DIR
#
# SCRIPT_DIR/NAME.jsonl is the input (see `partyhouse --help`); SCRIPT_DIR/NAME.expect holds one
# directive a line (# starts a comment):
#   data FOLDER          start from a copy of SCRIPT_DIR/data/FOLDER (default: an empty data folder)
#   args OPTIONS...      options for the program (--seconds is required); --headless is added in the
#                        headless mode, --input and --data-dir always
#   settings FILE        run with the deployment settings SCRIPT_DIR/settings/FILE (--settings)
#   exit N               the expected exit code (default 0)
#   log TEXT             the log holds TEXT (a fixed substring) on a line after the previous `log` match
#                        (the window run writes "Window closed" where the headless one writes
#                        "Headless run stopped": a `log Headless run stopped` line is skipped there)
#   nolog TEXT           no line of the log holds TEXT
#   saved KEY = VALUE    saved_data.json holds KEY with exactly VALUE
#   saved KEY ~ ERE      the saved value of KEY matches the extended regular expression ERE
#   saved KEY present    KEY is saved
#   file NAME            the data folder holds a file NAME at the end of the run
#   file NAME has TEXT   ... and that file holds TEXT (a fixed substring)
#   png FILE W H         FILE (a path inside the data folder) decodes in full as a PNG of W x H
#                        pixels (decoded by the program named in PNG_INFO, tests/scripts/png_info.cpp)
# Every failed check prints one line; the exit status is 0 when all hold. The log is WORK_DIR/log.
mode=$1 program=$2 dir=$3 name=$4 work=$5
input="$dir/$name.jsonl" expect="$dir/$name.expect"
[ -f "$input" ] && [ -f "$expect" ] || { echo "no $input or $expect"; exit 1; }

data=$(sed -n 's/^data[ \t]\{1,\}//p' "$expect" | tail -n 1)
args=$(sed -n 's/^args[ \t]\{1,\}//p' "$expect" | tail -n 1)
want_exit=$(sed -n 's/^exit[ \t]\{1,\}//p' "$expect" | tail -n 1)
settings=$(sed -n 's/^settings[ \t]\{1,\}//p' "$expect" | tail -n 1)
[ -n "$want_exit" ] || want_exit=0

rm -rf "$work"
mkdir -p "$work/data"
if [ -n "$data" ]; then cp -R "$dir/data/$data/." "$work/data/" || exit 1; fi
[ "$mode" = headless ] && args="--headless $args"
if [ -n "$settings" ]; then
    [ -f "$dir/settings/$settings" ] || { echo "no settings file $dir/settings/$settings"; exit 1; }
    args="$args --settings $dir/settings/$settings"
fi
# shellcheck disable=SC2086 # the options are words
"$program" $args --input "$input" --data-dir "$work/data" >"$work/stdout" 2>"$work/log"
code=$?

failed=0
fail() { echo "FAILED ($mode $name): $1"; failed=1; }

[ "$code" -eq "$want_exit" ] || fail "exit code $code, expected $want_exit"
if grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error:' "$work/log"; then
    fail "a sanitizer report in the log"
fi

# The value saved under a key: the "v" line after the key's "k" line, with \" and \\ undone.
saved_value() {
    awk -v key="$1" '
        found && /"v"[ \t]*:/ {
            sub(/^[ \t]*"v"[ \t]*:[ \t]*"/, ""); sub(/"[ \t]*$/, "")
            gsub(/\\"/, "\""); gsub(/\\\\/, "\\"); print; exit
        }
        { line = $0; gsub(/[ \t]/, "", line) }
        line == "\"k\":\"" key "\"," { found = 1 }' "$work/data/saved_data.json"
}
saved_present() {
    grep -q -E "\"k\"[[:space:]]*:[[:space:]]*\"$1\"" "$work/data/saved_data.json"
}

from=1
while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
        "log "*)
            text=${line#log }
            if [ "$mode" = window ] && [ "${text#Headless run stopped}" != "$text" ]; then continue; fi
            at=$(tail -n "+$from" "$work/log" | grep -n -F -- "$text" | head -n 1 | cut -d: -f1)
            if [ -z "$at" ]; then fail "no log line '$text' (after line $((from - 1)))"; else from=$((from + at)); fi ;;
        "nolog "*)
            text=${line#nolog }
            # A sprite still without a picture is the art window check's to report
            # (tests/scenes/art_window_check.cpp), not every scripted run's.
            hits=$(grep -F -- "$text" "$work/log" | grep -v -F "Sprites: no picture for" | head -n 1)
            [ -n "$hits" ] && fail "a log line holds '$text': $hits" ;;
        "saved "*)
            rest=${line#saved }
            key=${rest%% *}
            op=$(echo "$rest" | cut -d' ' -f2)
            want=${rest#* * }
            if [ ! -f "$work/data/saved_data.json" ]; then fail "no saved_data.json"; continue; fi
            case "$op" in
                present) saved_present "$key" || fail "$key is not saved" ;;
                =) got=$(saved_value "$key"); [ "$got" = "$want" ] || fail "$key is '$got', expected '$want'" ;;
                "~") got=$(saved_value "$key"); echo "$got" | grep -q -E -- "$want" || fail "$key is '$got', not matching '$want'" ;;
                *) fail "unknown saved check '$line'" ;;
            esac ;;
        "file "*)
            rest=${line#file }
            fname=${rest%% has *}
            if [ ! -f "$work/data/$fname" ]; then fail "no file '$fname' in the data folder"; continue; fi
            if [ "$fname" != "$rest" ]; then
                text=${rest#* has }
                grep -q -F -- "$text" "$work/data/$fname" || fail "the file '$fname' does not hold '$text'"
            fi ;;
        "png "*)
            set -- ${line#png }
            if [ -z "$PNG_INFO" ]; then fail "no PNG_INFO decoder for '$line'"; continue; fi
            got=$("$PNG_INFO" "$work/data/$1" 2>&1)
            [ "$got" = "$2 $3" ] || fail "$1: expected a $2 x $3 PNG, got '$got'" ;;
        "#"*|""|"data "*|"args "*|"exit "*|"settings "*) ;;
        *) fail "unknown directive '$line'" ;;
    esac
done < "$expect"

[ "$failed" -eq 0 ] && echo "ok ($mode $name): exit $code, $(wc -l < "$work/log") log lines"
exit "$failed"
