#!/usr/bin/env bash
# host-selection-moves-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes two points and the line through them with the tools of an empty
# document without a base plane (so that the points are free in space) and saves it;
# Shift-clicks both points with the arrow tool and drags one: the screenshot shows both points and
# the line moved alike. A drag on the line alone moves its two points; Edit > Undo puts them back.
# The file saved after the drags holds both points moved by one translation.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons, the two points, a place of the view
# that nothing covers, the drags.
arrowTool=(18 21)
pointTool=(52 21)
lineTool=(85 21)
p1=(299 241)
p2=(549 241)
empty=(150 500)
selectionDrag=(60 90)
lineDrag=(0 -80)

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"

# points_at NAME X1 Y1 X2 Y2 WHERE: both points drawn there, the line between them, and no point
# left at their places before the first drag.
points_at() {
  colour_near "$1" "$2" "$3" 8 red || fail "$6: no point drawn near ($2, $3)"
  colour_near "$1" "$4" "$5" 8 red || fail "$6: no point drawn near ($4, $5)"
  colour_near "$1" $((($2 + $4) / 2 + 5)) $((($3 + $5) / 2)) 4 green || fail "$6: no line between the points"
}

shift_click() {
  xdotool mousemove --window "$document" "$1" "$2"
  pause 0.3
  xdotool keydown shift click 1 keyup shift
  pause 0.7
}

settle "$document"
click "$document" "${pointTool[@]}"
click "$document" "${p1[@]}"
click "$document" "${p2[@]}"
settle "$document"
click "$document" "${lineTool[@]}"
click "$document" "${p1[@]}"
click "$document" "${p2[@]}"
click "$document" "${arrowTool[@]}"
shot made
points_at made "${p1[@]}" "${p2[@]}" "the figure"
save_as before.kx3

# Both points selected, one dragged: the other follows.
shift_click "${p1[@]}"
shift_click "${p2[@]}"
drag "${p1[@]}" "${selectionDrag[@]}"
click "$document" "${empty[@]}"
moved1=($((p1[0] + selectionDrag[0])) $((p1[1] + selectionDrag[1])))
moved2=($((p2[0] + selectionDrag[0])) $((p2[1] + selectionDrag[1])))
shot selection-dragged
points_at selection-dragged "${moved1[@]}" "${moved2[@]}" "after the drag of the selection"
colour_near selection-dragged "${p2[@]}" 2 red && fail "the second point stayed where it was"

# The line alone dragged by its middle moves both its points.
middle=($(((moved1[0] + moved2[0]) / 2 + 5)) $(((moved1[1] + moved2[1]) / 2)))
drag "${middle[@]}" "${lineDrag[@]}"
click "$document" "${empty[@]}"
shot line-dragged
points_at line-dragged $((moved1[0] + lineDrag[0])) $((moved1[1] + lineDrag[1])) \
  $((moved2[0] + lineDrag[0])) $((moved2[1] + lineDrag[1])) "after the drag of the line"

# Edit > Undo: the points go back to where the selection drag left them.
open_menu "$application" 56 8 u
shot undone
points_at undone "${moved1[@]}" "${moved2[@]}" "after Undo"
colour_near undone $((moved2[0] + lineDrag[0])) $((moved2[1] + lineDrag[1])) 2 red &&
  fail "a point stayed where the line drag left it"

save_as after.kx3
"$python" - "$folder/before.kx3" "$folder/after.kx3" <<'EOF' || fail "the saved points did not move by one translation"
import sys
import xml.etree.ElementTree as ET

def points(path):
    found = {}
    for element in ET.parse(path).getroot():
        if element.tag == "point3":
            x, y, z, w = (float(n) for n in element.findtext("value").strip("()").split(","))
            found[element.findtext("object_id")] = (x / w, y / w, z / w)
    return found

before, after = points(sys.argv[1]), points(sys.argv[2])
assert len(before) == 2 and before.keys() == after.keys(), (before, after)
moves = [tuple(a - b for a, b in zip(after[k], before[k])) for k in sorted(before)]
print("moves", moves)
assert any(abs(d) > 0.1 for d in moves[0]), "the points did not move"
assert all(abs(a - b) < 1e-9 for a, b in zip(*moves)), "the points moved differently"
assert abs(moves[0][2]) < 1e-9, "the points left their height"
EOF

focus "$document"
xdotool key ctrl+q
no_box "Quit after Save As"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "a selection and a line dragged with the arrow tool move as one body, undo and save"
