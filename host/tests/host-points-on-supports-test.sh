#!/usr/bin/env bash
# host-points-on-supports-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, finds the base plane of a new document drawn across its view, draws a
# line with the line tool, then clicks the point tool on the line and on the base plane: the
# saved file holds a point on the line (its in_line the line) and a point on the plane. Edit >
# Undo removes the point on the plane; the point on the line, dragged with the arrow tool, stays
# on the line's pixels.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons, the line's two points, a place on the
# line between them, a place on the base plane away from the line, the drag.
arrowTool=(18 21)
pointTool=(52 21)
lineTool=(85 21)
p1=(299 241)
p2=(549 241)
onLine=(384 241)
onPlane=(420 420)
dragBy=(80 60)

start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"

# rgb NAME X Y: red, green and blue of the screenshot's pixel at a window offset.
rgb() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$3")"
  convert "$folder/$1.png" -format "%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]" info:
}

# red_rows NAME X0 X1 Y0 Y1: the lowest and highest row, as window offsets, of the red pixels in
# that box of the window; nothing when none is red.
red_rows() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$4")"
  convert "$folder/$1.png" -crop "$(($3 - $2 + 1))x$(($5 - $4 + 1))+$x+$y" +repage -depth 8 txt:- |
    awk -v top="$4" -F'[(),:]+' 'NR > 1 && $4 > 180 && $5 < 100 && $6 < 100 {
        row = $2 + top; if (lo == "" || row < lo) lo = row; if (hi == "" || row > hi) hi = row}
      END {if (lo != "") print lo, hi}'
}

# supports FILE: the classes of the file's free points and, for the point on a line, whether its
# in_line is the file's line3.
supports() {
  "$python" - "$folder/$1" <<'EOF'
import sys
import xml.etree.ElementTree as ET

elements = list(ET.parse(sys.argv[1]).getroot())
lines = {e.findtext("object_id") for e in elements if e.tag == "line3"}
for e in elements:
    if e.tag.startswith("free_point_"):
        on = e.find("object_attributes").findtext("in_line")
        print(e.tag + (" on the line" if on is not None and on.strip() in lines else ""))
EOF
}

# point X Y: a click of the active tool that makes a point there, made again when no point shows
# within a while (a busy machine can lose a click); no other red lies near these places before.
# The screen is not waited still: a construction under way keeps drawing.
point() {
  local attempt
  for attempt in 1 2; do
    [ "$attempt" = 1 ] || made_again "the click of the active tool at $1 $2" "no point showed there"
    click "$document" "$1" "$2"
    for _ in $(seq $((20 * patience))); do
      grab_screen "$folder/point.png" && colour_near point "$1" "$2" 6 red && return 0
      pause 1
    done
  done
  fail "no point drawn at $1 $2"
}

shot new
read -r r g b <<<"$(rgb new "${onPlane[@]}")"
[ "$b" -gt $((r + 40)) ] && [ "$b" -gt $((g + 40)) ] || fail "the base plane is not drawn in the new document's view"
click "$document" "${lineTool[@]}"
point "${p1[@]}"
point "${p2[@]}"
click "$document" "${pointTool[@]}"
settle "$document"
point "${onLine[@]}"
point "${onPlane[@]}"
click "$document" "${arrowTool[@]}"
shot made
colour_near made "${onLine[@]}" 6 red || fail "no point drawn on the line"
colour_near made "${onPlane[@]}" 6 red || fail "no point drawn on the plane"
save_as made.kx3
made=$(supports made.kx3)
echo "$made"
grep -qx "free_point_on_line3 on the line" <<<"$made" || fail "the saved file holds no point on the line"
grep -qx "free_point_on_plane3" <<<"$made" || fail "the saved file holds no point on the plane"

# Edit > Undo: the point on the plane goes, the point on the line stays.
open_menu "$application" 56 8 u
shot undone
colour_near undone "${onPlane[@]}" 6 red && fail "the point on the plane stayed after Undo"
colour_near undone "${onLine[@]}" 6 red || fail "Undo removed the point on the line"

# The point on the line dragged off it stays on the line's row of pixels, further along.
focus "$document"
drag "${onLine[@]}" "${dragBy[@]}"
shot dragged
colour_near dragged "${onLine[@]}" 3 red && fail "the dragged point stayed where it was"
read -r low high <<<"$(red_rows dragged $((onLine[0] + 20)) $((onLine[0] + dragBy[0] + 20)) $((onLine[1] - 30)) \
  $((onLine[1] + dragBy[1] + 10)))"
[ -n "${low:-}" ] || fail "the dragged point is not drawn along the line"
[ "$low" -ge $((onLine[1] - 12)) ] && [ "$high" -le $((onLine[1] + 12)) ] ||
  fail "the dragged point left the line: its red spans rows $low to $high"

focus "$document"
xdotool key ctrl+q
answer_box d "Quit with a changed document, not saved"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "points made on a line and on the plane, undone, dragged along the line"
