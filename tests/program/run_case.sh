#!/usr/bin/env bash
# Usage: run_case.sh TABLE CASE PROGRAM FIXTURE_MAKER FIXTURES_DIR WORK_ROOT
#
# Runs one case of TABLE (cases.table, whose header says what each field means) against PROGRAM:
#   1. a fresh scratch folder WORK_ROOT/CASE with the data folder data/ in it;
#   2. the setup commands (the steps below);
#   3. the program with the case's arguments; stderr and stdout go to run1.err and run1.out;
#   4. its checks: the exit code, the first relevant line of stderr, no sanitizer report, no raw
#      control byte and no invalid UTF-8 on stderr, then the count:, absent=, saved: and pref: checks;
#   5. the "then" commands;
#   6. "keep": a normal start (--headless --seconds 2), exit 0 and no sanitizer report, and the save
#      it leaves holds every value of the fixture's save except the play time, the launch count and
#      the exit time; "room": then save_fixture_maker --room counts the room's dolls, balls and coins.
# The first relevant line is the first line of stderr that is not an "[info] " line: warnings,
# errors and anything not from the engine log (a "partyhouse: ..." line, a library's own line).
#
# Exit status 0 when every check holds, 77 when the case cannot run here (a mount it needs is not
# allowed; the reason is printed), 1 otherwise with one line per failed check.
set -u

table=$1
case_name=$2
program=$3
maker=$4
fixtures=$5
work_root=$6

here=$(cd "$(dirname "$0")" && pwd)
work=$work_root/$case_name
data=$work/data
failures=0
mounts=0  # mounts made on the data folder, undone at exit

fail() {
    echo "FAILED ($case_name): $*"
    failures=$((failures + 1))
}
skip() {
    echo "skipped ($case_name): $*"
    exit 77
}

# ---- the case's line ----
row=$(grep -E "^[[:space:]]*${case_name}[[:space:]]*\|" "$table" | head -n 1)
[ -n "$row" ] || { echo "no case '$case_name' in $table"; exit 1; }
field() { printf '%s\n' "$row" | awk -F'|' -v n="$1" '{ f = $n; gsub(/^[ \t]+|[ \t]+$/, "", f); print f }'; }
setup=$(field 2)
args=$(field 3)
want_exit=$(field 4)
want_first=$(field 5)
then_step=$(field 6)
checks=$(field 7)

# A case that mounts needs root; without it, run again inside a user namespace of our own (where
# the machine allows one), else skip.
if printf '%s' "$setup" | grep -q 'small_disk' && [ "$(id -u)" -ne 0 ]; then
    if [ -z "${PARTYHOUSE_IN_USER_NAMESPACE:-}" ] && command -v unshare >/dev/null 2>&1 &&
        unshare --user --map-root-user --mount true 2>/dev/null; then
        PARTYHOUSE_IN_USER_NAMESPACE=1 exec unshare --user --map-root-user --mount bash "$0" "$@"
    fi
    skip "needs a small tmpfs mount: not root here and no user namespace allowed"
fi

cleanup() {
    while [ $mounts -gt 0 ]; do
        umount "$data" 2>/dev/null || umount -l "$data" 2>/dev/null
        mounts=$((mounts - 1))
    done
}
trap cleanup EXIT

# Mounts left by an earlier run that was cut off.
while command -v mountpoint >/dev/null 2>&1 && mountpoint -q "$data" 2>/dev/null; do umount "$data" 2>/dev/null || break; done
rm -rf "$work"
mkdir -p "$data"

# ---- steps for setup and then ----

file_of() {
    case $1 in
        main) echo "$data/saved_data.json" ;;
        backup) echo "$data/saved_data_backup.json" ;;
        temp) echo "$data/saved_data_temp.json" ;;
        prefs) echo "$data/prefs.json" ;;
        *) echo "$data/$1" ;;
    esac
}

# The game's own save (default: three_dolls), moved into this case's data folder.
fixture() {
    local name=${1:-three_dolls}
    cp "$fixtures/$name"/* "$data"/ || { echo "no fixture $name"; exit 1; }
    # The preferences remember the folder the save was made in; here it was made in this one.
    sed -i "s|/tmp/partyhouse-fixture-$(echo "$name" | tr _ -)|$data|g" "$data/prefs.json"
}

# A save that holds n dropped coins and nothing else (far more than play can make).
many_coins() {
    awk -v n="$1" 'BEGIN {
        printf "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"TrashList\",\n\t\t\t\"v\":\"{\\\"list\\\":["
        for (i = 0; i < n; i++) printf "%s{\\\"x\\\":%d,\\\"z\\\":-1,\\\"y\\\":0,\\\"coinAmount\\\":1}", (i ? "," : ""), i % 20 - 10
        printf "]}\"\n\t\t}\n\t]\n}\n" }' > "$data/saved_data.json"
}

# A text of n copies of one character (n up to some megabytes).
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }

# Inserts text into a save file as its last entry, or into prefs.json as its first entry.
insert_entry() {
    local f=$1 kind=$2 entry_file=$3
    if [ "$kind" = prefs ]; then
        awk -v ef="$entry_file" '
            !done && /"entries": \[/ { while ((getline line < ef) > 0) e = e line; sub(/"entries": \[/, "\"entries\": [" e ","); done = 1 }
            { print }' "$f" > "$f.new"
    else
        awk -v ef="$entry_file" '
            { lines[NR] = $0 }
            END {
                while ((getline line < ef) > 0) e = e line
                for (i = NR; i > 0; i--) if (lines[i] ~ /^\t\t}$/) { last = i; break }
                for (i = 1; i <= NR; i++) { printf "%s", lines[i]; if (i == last) printf ",%s", e; printf "\n" }
            }' "$f" > "$f.new"
    fi
    mv "$f.new" "$f"
}

# Damages one file of the data folder: damage FILE HOW (see cases.table).
damage() {
    local f kind=$1 how=$2
    f=$(file_of "$1")
    case $how in
        truncate)
            # Cut in the middle of the text (a save file is padded with spaces after it).
            local end
            end=$(grep -bo '}' "$f" | tail -n 1 | cut -d: -f1)
            head -c $((end / 2)) "$f" > "$f.new" && mv "$f.new" "$f" ;;
        zero) head -c "$(wc -c < "$f")" /dev/zero > "$f.new" && mv "$f.new" "$f" ;;
        binary)
            # A picture's first bytes, then every byte value.
            {
                printf '\377\330\377\340'
                local i
                for i in $(seq 0 255); do printf "\\$(printf '%03o' "$i")"; done
            } > "$f" ;;
        empty) : > "$f" ;;
        folder) rm -f "$f" && mkdir -p "$f/inside" ;;
        big_value)
            # A value of one megabyte.
            if [ "$kind" = prefs ]; then
                { printf '{"key": "Note", "string": "'; repeat x 1048576; printf '"}'; } > "$work/entry"
            else
                { printf '\n\t\t{\n\t\t\t"k":"Note",\n\t\t\t"v":"'; repeat x 1048576; printf '"\n\t\t}'; } | tr '\n' '\001' > "$work/entry"
            fi
            insert_entry "$f" "$kind" "$work/entry"
            [ "$kind" = prefs ] || { tr '\001' '\n' < "$f" > "$f.new" && mv "$f.new" "$f"; } ;;
        deep)
            # 100,000 nested brackets as the whole file.
            { repeat '[' 100000; repeat ']' 100000; } > "$f" ;;
        deep_value)
            # 100,000 nested brackets as the value of an entry of a file that is otherwise whole.
            { printf '\001\t\t{\001\t\t\t"k":"Deep",\001\t\t\t"v":'; repeat '[' 100000; repeat ']' 100000; printf '\001\t\t}'; } > "$work/entry"
            insert_entry "$f" "$kind" "$work/entry"
            tr '\001' '\n' < "$f" > "$f.new" && mv "$f.new" "$f" ;;
        wrong_type)
            if [ "$kind" = prefs ]; then
                # The coin count as a number where a text belongs.
                awk 'coins && /"string": "125"/ { sub(/"125"/, "125"); coins = 0 } /"key": "Coins"/ { coins = 1 } { print }' "$f" > "$f.new"
            else
                # "Coins" as a number, the doll "Pralla" as null.
                awk 'key == "Coins" { sub(/"v":"125"/, "\"v\":125") }
                     key == "Pralla" { sub(/"v":"1"/, "\"v\":null") }
                     { key = ""; if (match($0, /"k":"[^"]*"/)) key = substr($0, RSTART + 5, RLENGTH - 6); print }' "$f" > "$f.new"
            fi
            mv "$f.new" "$f" ;;
        *) echo "damage: unknown kind '$how'"; exit 1 ;;
    esac
}

# The place of FILE is free again.
free() { rm -rf "$(file_of "$1")"; }

# The data folder becomes a tmpfs of SIZE (as root or in our user namespace).
small_disk() {
    mount -t tmpfs -o "size=$1" tmpfs "$data" 2>/dev/null ||
        skip "cannot mount a tmpfs of $1 on $data (mount -t tmpfs needs root or a user namespace)"
    mounts=$((mounts + 1))
}

# Fills the data folder's disk, then frees KB_LEFT kilobytes of it.
fill_disk() {
    dd if=/dev/zero of="$data/filler" bs=4096 2>/dev/null
    truncate -s "-$1K" "$data/filler"
}
free_disk() { rm -f "$data/filler"; }

# The data folder seen through a read-only bind mount of itself (allowed in a user namespace too,
# where remounting the tmpfs itself is not), and writable again.
read_only() {
    mount --bind "$data" "$data" || { echo "cannot bind-mount $data"; exit 1; }
    mounts=$((mounts + 1))
    mount -o remount,bind,ro "$data" || { echo "cannot make $data read-only"; exit 1; }
}
writable() {
    umount "$data" || { echo "cannot undo the read-only mount of $data"; exit 1; }
    mounts=$((mounts - 1))
}

# Sends SIG to the program once its stderr shows TEXT.
signal_sig=""
signal_text=""
signal() {
    signal_sig=$1
    signal_text=$2
}

subst() { printf '%s' "$1" | sed -e "s|@DATA@|$data|g" -e "s|@WORK@|$work|g"; }

# ---- helpers for the checks ----

# key<TAB>value of each entry of a save file, as the file has them.
pairs() {
    awk '{ if (match($0, /^\t\t\t"k":"/)) { k = substr($0, RLENGTH + 1); sub(/",$/, "", k) }
           else if (match($0, /^\t\t\t"v":"/)) { v = substr($0, RLENGTH + 1); sub(/"$/, "", v); print k "\t" v } }' "$1"
}

# The save file the game keeps: the main file, or the backup while the main file's place is taken.
kept_save() {
    if [ -f "$data/saved_data.json" ]; then echo "$data/saved_data.json"; else echo "$data/saved_data_backup.json"; fi
}

pref_value() {
    awk -v key="\"key\": \"$1\"," 'found { sub(/^[ \t]*"string": "/, ""); sub(/"[ \t]*$/, ""); print; exit } index($0, key) { found = 1 }' "$data/prefs.json"
}

relevant() { grep -av '^\[info\] ' "$1"; }

check_log() {
    local log=$1 what=$2
    if grep -aqE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$log"; then
        fail "$what: a sanitizer report:"
        grep -aE 'Sanitizer|runtime error' "$log" | head -n 5
    fi
    if LC_ALL=C grep -aq "$(printf '[\001-\010\013-\037\177]')" "$log" || ! iconv -f UTF-8 -t UTF-8 "$log" >/dev/null 2>&1; then
        fail "$what: stderr holds a raw control byte or a byte that is not UTF-8"
    fi
}

# Runs the program; sets code.
run_program() {
    local out=$1 err=$2
    shift 2
    if [ -z "$signal_sig" ]; then
        "$program" "$@" > "$out" 2> "$err"
        code=$?
        return
    fi
    "$program" "$@" > "$out" 2> "$err" &
    local pid=$! i=0
    while [ $i -lt 400 ] && kill -0 "$pid" 2>/dev/null && ! grep -aqF -- "$signal_text" "$err"; do
        sleep 0.05
        i=$((i + 1))
    done
    kill -s "$signal_sig" "$pid" 2>/dev/null || fail "the program ended before the signal"
    wait "$pid"
    code=$?
}

# ---- 1-3: set up and run ----
if [ "$setup" != "-" ]; then eval "$setup" || { echo "setup failed: $setup"; exit 1; }; fi

if [ "$args" = "-" ]; then args="--headless --seconds 2"; fi
args=$(subst "$args")
case " $args " in *" --data-dir "*) ;; *) args="$args --data-dir $data" ;; esac
eval "set -- $args"
run_program "$work/run1.out" "$work/run1.err" "$@"
first_code=$code

# ---- 4: checks of the first start ----
[ "$code" = "$want_exit" ] || fail "exit code $code, expected $want_exit"
first=$(relevant "$work/run1.err" | head -n 1)
want_first=$(subst "$want_first")
if [ "$want_first" = "-" ]; then
    [ -z "$first" ] || fail "expected no warning or error, the first is: $first"
else
    case $first in
        *"$want_first"*) ;;
        *) fail "first relevant line: '$first', expected it to contain '$want_first'" ;;
    esac
fi
check_log "$work/run1.err" "first start"

keep=0
room=0
if [ "$checks" != "-" ]; then
    eval "set -- $checks"
    for c in "$@"; do
        case $c in
            keep) keep=1 ;;
            room) room=1 ;;
            count:*=*)
                text=${c#count:}
                n=${text##*=}
                text=${text%=*}
                got=$(relevant "$work/run1.err" | grep -acF -- "$text")
                [ "$got" = "$n" ] || fail "$got relevant lines contain '$text', expected $n" ;;
            absent=*)
                [ ! -e "$data/${c#absent=}" ] || fail "${c#absent=} is in the data folder ($(ls -l "$data/${c#absent=}"))" ;;
            saved:*=*)
                kv=${c#saved:}
                got=$(pairs "$(kept_save)" | awk -F'\t' -v k="${kv%%=*}" '$1 == k { print $2; exit }')
                [ "$got" = "${kv#*=}" ] || fail "the save holds ${kv%%=*} = '$got', expected '${kv#*=}'" ;;
            pref:*=*)
                kv=${c#pref:}
                got=$(pref_value "${kv%%=*}")
                [ "$got" = "${kv#*=}" ] || fail "prefs.json holds ${kv%%=*} = '$got', expected '${kv#*=}'" ;;
            *) echo "unknown check '$c'"; exit 1 ;;
        esac
    done
fi

# ---- 5: then ----
if [ "$then_step" != "-" ]; then eval "$then_step" || { echo "then failed: $then_step"; exit 1; }; fi
signal_sig=""

# ---- 6: the following normal start ----
if [ $keep -eq 1 ] || [ $room -eq 1 ]; then
    run_program "$work/run2.out" "$work/run2.err" --headless --seconds 2 --data-dir "$data"
    [ "$code" = 0 ] || fail "the following normal start exited $code"
    check_log "$work/run2.err" "following start"
fi
if [ $keep -eq 1 ]; then
    pairs "$fixtures/three_dolls/saved_data.json" | grep -avE '^(session_num|total_play_time|appExitTime)	' | sort > "$work/want.pairs"
    pairs "$(kept_save)" | sort > "$work/got.pairs"
    missing=$(comm -23 "$work/want.pairs" "$work/got.pairs")
    [ -z "$missing" ] || fail "after the following start the save lacks (or changed) $(printf '%s\n' "$missing" | wc -l) values of the fixture: $(printf '%s\n' "$missing" | cut -c1-60 | tr '\n' ';')"
fi
if [ $room -eq 1 ]; then
    line=$("$maker" --room "$data" 2> "$work/room.err" | grep '^room: ')
    check_log "$work/room.err" "room start"
    case $line in
        "room: 2 dolls, 1 balls, 125 coins, "*) ;;
        *) fail "the room holds '$line', expected 2 dolls, 1 ball and 125 coins" ;;
    esac
fi

if [ $failures -gt 0 ]; then
    echo "stderr of the first start ($work/run1.err):"
    head -c 3000 "$work/run1.err" | cut -c1-300
    exit 1
fi
echo "ok ($case_name): exit $first_code; first relevant line: ${first:-none}"
exit 0
