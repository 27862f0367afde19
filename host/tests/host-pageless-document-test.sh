#!/usr/bin/env bash
# host-pageless-document-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens from the command line a document of one point and nothing else (no
# page, no tool or toolbar of its own), clicks a tool, the view and Escape in it, and quits. The
# console then holds no failure report, and says once that the document has no page to show.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

cat >"$folder/point.kx3" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<document>
  <point3>
    <value>(1,2,3,1)</value>
  </point3>
</document>
XML
cp "$folder/point.kx3" "$folder/point.before"

start_host "$folder/point.kx3"
document=$(wait_window '^point\.kx3$') || fail "point.kx3 did not open"
no_box "opening point.kx3"
settle "$document"
# The point tool, then the view, then Escape, which gives the document its default tool back.
focus "$document"
click "$document" 53 60
click "$document" 400 400
xdotool key Escape
pause 1
click "$document" 19 60
click "$document" 400 400
settle "$document"
focus "$document"
xdotool key ctrl+q
no_box "Quit of an unchanged document"
wait_exit

err=$folder/session$session.err
if grep -E "^ERROR:" "$err"; then
  fail "opening and using a document without page or tools reported failures"
fi
told=$(grep -c "^WARNING: The document has no page" "$err")
[ "$told" -eq 1 ] || fail "that the document has no page was said $told times: $(cat "$err")"
cmp -s "$folder/point.kx3" "$folder/point.before" || fail "the document's file changed"
kill "$wmpid" 2>/dev/null
echo "a document of one point without page or tools opens and is used without a failure report"
