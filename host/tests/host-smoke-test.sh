#!/usr/bin/env bash
# host-smoke-test.sh HOST FOLDER [GL_DRIVER]: starts the host on the virtual display that the
# test's registration started, with a screenshot to take, and checks that it showed its windows,
# saved the picture, quit by itself with success and wrote no start-up failure on the console.
set -u
host=$1
folder=$2
# Mesa unloads its driver at the end with blocks that only the driver still points at: loaded
# first, it stays, and the leak check of a sanitized host sees them held.
if [ -n "${3:-}" ] && [ -e "$3" ]; then
  export LD_PRELOAD=$3
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0"
fi
mkdir -p "$folder"
rm -f "$folder/screenshot.png"
"$host" --screenshot "$folder/screenshot.png" >"$folder/stdout" 2>"$folder/stderr"
code=$?
cat "$folder/stdout" "$folder/stderr"
fail() { echo "FAILED: $*"; exit 1; }
[ "$code" -eq 0 ] || fail "the host ended with $code"
grep -q "Screenshot of the windows saved to" "$folder/stdout" || fail "no screenshot was reported"
[ -s "$folder/screenshot.png" ] || fail "the screenshot is missing"
if grep -E "Loading application modules\.|Creating application\.|Setting application directory\.|Loading initialization files\.|could not" "$folder/stderr"; then
  fail "the console reports a start-up failure"
fi
echo "the host started, showed its windows and quit"
