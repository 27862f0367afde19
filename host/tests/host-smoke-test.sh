#!/usr/bin/env bash
# host-smoke-test.sh HOST FOLDER [GL_DRIVER]: starts the host on the virtual display that the
# test's registration started, with a screenshot to take, and checks that it showed its windows,
# saved the picture, quit by itself with success and wrote no start-up failure on the console.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
mkdir -p "$folder"
rm -f "$folder/screenshot.png"
LD_PRELOAD=${gl_driver:-} "$host" --screenshot "$folder/screenshot.png" >"$folder/stdout" 2>"$folder/stderr"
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
