#!/usr/bin/env bash
# host-point-hint-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, hovers with the point tool over an empty view (a document without a base
# plane, so that the point would be free in space): the point's hint marks the ground around it
# beyond the preview point and its arrows. Moving off the view takes the hint away, and the arrow
# tool over the same place shows none.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets in the document window: the tool bar's arrow and point buttons, the hovered place (the
# session parks the pointer off the view, where it disturbs no picture).
arrowTool=(18 21)
pointTool=(52 21)
hover=(419 461)

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"

# Until the screen stands still, kept as NAME.png.
settled() { still "$folder/$1.png" || fail "the screen did not stand still for $1"; }

# The pointer rests on the hovered place, coming from beside it as a hand does.
hover() {
  xdotool mousemove --window "$document" $((hover[0] - 3)) "${hover[1]}"
  pause 0.5
  xdotool mousemove --window "$document" "${hover[@]}"
}

# marks PICTURE: pixels of the picture that differ from the one before, in a box of the view
# around the hovered place with the place itself, its arrows and the tooltip above it left out.
read -r hx hy <<<"$(screen "$document" "${hover[@]}")"
marks() {
  convert "$folder/before.png" "$folder/$1.png" -compose difference -composite \
    -crop "400x300+$((hx - 200))+$((hy - 150))" +repage \
    -fill black -draw "rectangle 140,90 400,210" -threshold 8% -format "%[fx:int(mean*w*h)]" info:
}

settled start
focus "$document"
xdotool mousemove --window "$document" "${parked[@]}"
settled before
click "$document" "${pointTool[@]}"

# Clicking the tool may be lost on a busy machine: the hint is looked for until it shows.
shown=0
for try in 1 2 3 4 5; do
  if [ "$try" != 1 ]; then
    made_again "the click on the point tool's button, then the pointer over the view" \
      "no point hint showed: $shown pixels changed"
    click "$document" "${pointTool[@]}"
  fi
  hover
  settled hovered
  shown=$(marks hovered)
  [ "$shown" -ge 300 ] && break
done
[ "$shown" -ge 300 ] || fail "no point hint around the hovered place: $shown pixels changed"

xdotool mousemove --window "$document" "${parked[@]}"
settled parked
left=$(marks parked)
[ "$left" -le 2 ] || fail "the point hint stayed after the pointer left the view: $left pixels changed"

click "$document" "${arrowTool[@]}"
hover
settled arrow
withArrow=$(marks arrow)
[ "$withArrow" -le 2 ] || fail "the arrow tool over the place shows a hint: $withArrow pixels changed"
echo "$shown $left $withArrow" >"$folder/marks.txt"

focus "$document"
xdotool key ctrl+q
no_box "Quit of a document that was only hovered"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the point tool shows its point hint while hovering, and only then"
