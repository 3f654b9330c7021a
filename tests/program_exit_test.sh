#!/bin/sh
# Usage: program_exit_test.sh EXPECTED_CODE PROGRAM ARGS...
# Passes when PROGRAM exits with EXPECTED_CODE and writes exactly one line to stderr.
expected=$1; shift
err=$("$@" 2>&1 >/dev/null)
code=$?
lines=$(printf '%s\n' "$err" | wc -l)
if [ "$code" -ne "$expected" ]; then echo "exit code $code, expected $expected: $err"; exit 1; fi
if [ "$lines" -ne 1 ]; then echo "expected one line on stderr, got $lines: $err"; exit 1; fi
echo "ok: $err"
