#!/usr/bin/env bash
# host-crystal-ball-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, places a point in a new document and drags with the secondary button in
# an empty part of the 3D view: the figure turns on the screen and the saved crystal ball holds the new azimuth. The point
# is then dragged with the arrow tool and Edit > Undo puts it back while the view stays turned.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons, the point, an empty place of the
# view, one that stays empty once the view is turned (the turned base plane reaches the first),
# the view's rectangle, the drags.
arrowTool=(18 21)
pointTool=(52 21)
p1=(299 241)
empty=(150 500)
emptyAfterTurn=(150 150)
view=(95 77 812 643)
turn=(100 0)
pointDrag=(60 40)

start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"

shot() {
  settle "$document"
  grab_screen "$folder/$1.png" || fail "no screenshot $1"
}

# view_sum NAME: a checksum of the view's pixels in the screenshot.
view_sum() {
  local left top right bottom
  read -r left top <<<"$(screen "$document" "${view[0]}" "${view[1]}")"
  read -r right bottom <<<"$(screen "$document" "${view[2]}" "${view[3]}")"
  convert "$folder/$1.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage rgb:- | md5sum
}

# red_at NAME: the window offset of the middle of the red pixels of the view (the point).
red_at() {
  local left top right bottom ox oy
  read -r left top <<<"$(screen "$document" "${view[0]}" "${view[1]}")"
  read -r right bottom <<<"$(screen "$document" "${view[2]}" "${view[3]}")"
  read -r ox oy <<<"$(screen "$document" 0 0)"
  convert "$folder/$1.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -depth 8 txt:- |
    awk -v left="$left" -v top="$top" -v ox="$ox" -v oy="$oy" -F'[(),: ]+' \
      'NR > 1 && $3 > 180 && $4 < 100 && $5 < 100 {sx += $1; sy += $2; n++}
       END {if (n) printf "%d %d\n", sx / n + left - ox, sy / n + top - oy; else exit 1}'
}

# drag X Y DX DY [BUTTON]
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 button=${5:-1} step
  xdotool mousemove --window "$document" $((x - 1)) "$y"
  pause 0.5
  xdotool mousemove --window "$document" "$x" "$y"
  pause 0.5
  xdotool mousedown "$button"
  for step in $(seq 10); do
    pause 0.2
    xdotool mousemove --window "$document" $((x + dx * step / 10)) $((y + dy * step / 10))
  done
  pause 0.5
  xdotool mouseup "$button"
  pause 0.7
}

# azimuth FILE: the azimuth its crystal ball holds.
azimuth() {
  "$python" - "$folder/$1" <<'EOF'
import sys
import xml.etree.ElementTree as ET
balls = [e for e in ET.parse(sys.argv[1]).getroot() if e.tag == "free_crystal_ball3"]
assert len(balls) == 1, f"{len(balls)} crystal balls"
print(balls[0].findtext("azimuth"))
EOF
}

settle "$document"
# A click lost while the machine is busy is made again: the point is drawn once it is made.
made=
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the point made at ${p1[*]} with the point tool" "no point showed in the view"
  click "$document" "${pointTool[@]}"
  click "$document" "${p1[@]}"
  click "$document" "${arrowTool[@]}"
  shot made
  made=$(red_at made) && break
done
[ -n "$made" ] || fail "no point drawn"
read -r x y <<<"$made"
echo "the point shows at $x $y"

# A drag with the secondary button in an empty part of the view turns the figure.
drag "${empty[@]}" "${turn[@]}" 3
shot turned
[ "$(view_sum turned)" != "$(view_sum made)" ] || fail "the view did not change after the drag"
turnedAt=$(red_at turned) || fail "no point drawn after the turn"
read -r tx ty <<<"$turnedAt"
echo "after the turn the point shows at $tx $ty"
[ $(((tx - x) * (tx - x) + (ty - y) * (ty - y))) -gt 25 ] || fail "the point did not move on the screen"
save_as turned.kx3
turnedAzimuth=$(azimuth turned.kx3) || fail "no crystal ball saved"
echo "the saved azimuth is $turnedAzimuth"
[ "$turnedAzimuth" != "30.000" ] || fail "the saved crystal ball did not turn"

# The point dragged, then Edit > Undo: the point goes back, the view stays turned.
drag "$tx" "$ty" "${pointDrag[@]}"
click "$document" "${emptyAfterTurn[@]}"
shot point-dragged
draggedAt=$(red_at point-dragged) || fail "no point drawn after its drag"
read -r dx dy <<<"$draggedAt"
[ $(((dx - tx) * (dx - tx) + (dy - ty) * (dy - ty))) -gt 100 ] || fail "the point did not follow the drag"
open_menu "$application" 56 8 u
shot undone
undoneAt=$(red_at undone) || fail "no point drawn after Undo"
read -r ux uy <<<"$undoneAt"
[ $(((ux - tx) * (ux - tx) + (uy - ty) * (uy - ty))) -le 4 ] || fail "Undo did not put the point back ($ux $uy)"
save_as undone.kx3
[ "$(azimuth undone.kx3)" = "$turnedAzimuth" ] || fail "Undo changed the turn of the view"

focus "$document"
xdotool key ctrl+q
no_box "Quit after Save As"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "a drag in the view turns it, and Undo of a point's drag keeps the turn"
