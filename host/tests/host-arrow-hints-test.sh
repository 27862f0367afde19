#!/usr/bin/env bash
# host-arrow-hints-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, places a point with the point tool of an empty document without a base
# plane (so that the point is free in space) and drags it with the arrow tool: while the button is held, arrows show along the point's two horizontal
# directions (with Shift, along its vertical), which neither the picture before the press nor the
# one after the release holds. The saved document keeps no arrow.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets in the document window: the place of the point and the drags.
point=(419 461)
drag=(100 -60)
lift=(0 -50)

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"

# settled NAME [X Y]: until the screen stands still, kept as NAME.png; a point held at the screen
# position X Y pulses and is left out.
settled() { still "$folder/$1.png" "${@:2}" || fail "the screen did not stand still for $1"; }

release() {
  xdotool mouseup 1
  [ -n "${1:-}" ] && xdotool keyup shift
  rest
  xdotool mousemove --window "$document" "${parked[@]}"
}

# changed A B X Y W H: how many pixels of the W x H box at screen X Y differ between A and B.
changed() {
  compare -metric AE -fuzz 10% "$folder/$1.png[$5x$6+$3+$4]" "$folder/$2.png[$5x$6+$3+$4]" null: 2>&1 | cut -d' ' -f1
}

# arms PICTURE X Y: the changed pixels of the picture against the ones before the press and
# after the release, in four boxes beside the screen position X Y: left, right, above, below.
# The boxes leave out the point itself and reach as far as an arrow's tip.
arms() {
  local name box x y w h before after
  for box in "left $(($2 - 44)) $(($3 - 5)) 32 11" "right $(($2 + 13)) $(($3 - 5)) 32 11" \
             "above $(($2 - 5)) $(($3 - 44)) 11 32" "below $(($2 - 5)) $(($3 + 13)) 11 32"; do
    read -r name x y w h <<<"$box"
    before=$(changed "$1" before "$x" "$y" "$w" "$h")
    after=$(changed "$1" "$4" "$x" "$y" "$w" "$h")
    echo "$name $before $after"
  done
}

# shows ARMS SIDE: the side differs from both pictures.
shows() { awk -v side="$2" '$1 == side && $2 >= 3 && $3 >= 3 {found = 1} END {exit !found}' <<<"$1"; }

settled start
make_point "${point[@]}" || fail "the point tool's click left no point: the screen shows $folder/made.png"
xdotool mousemove --window "$document" "${parked[@]}"
settled before

# A drag in the base plane: arrows left and right, and along the plane's depth.
read -r heldX heldY <<<"$(screen "$document" $((point[0] + drag[0])) $((point[1] + drag[1])))"
press_and_move "${point[@]}" "${drag[@]}"
settled held "$heldX" "$heldY"
release
settled released
horizontal=$(arms held "$heldX" "$heldY" released)
echo "$horizontal" >"$folder/held-arms.txt"
shows "$horizontal" left && shows "$horizontal" right ||
  fail "no arrows left and right of the held point: $(echo $horizontal)"
shows "$horizontal" above || shows "$horizontal" below ||
  fail "no arrow along the depth of the held point: $(echo $horizontal)"

# With Shift, the point moves up and down only: arrows above and below it. Beside it the point's
# hint marks the ground grid around its foot while the button is held, so the sides are not checked.
cp "$folder/released.png" "$folder/before.png"
start=($((point[0] + drag[0])) $((point[1] + drag[1])))
read -r liftX liftY <<<"$(screen "$document" $((start[0] + lift[0])) $((start[1] + lift[1])))"
press_and_move "${start[@]}" "${lift[@]}" shift
settled lifted "$liftX" "$liftY"
release shift
settled dropped
vertical=$(arms lifted "$liftX" "$liftY" dropped)
echo "$vertical" >"$folder/lifted-arms.txt"
shows "$vertical" above && shows "$vertical" below ||
  fail "no arrows above and below the point held with Shift: $(echo $vertical)"

# The hints are not part of the figure: the saved document holds the point and no arrow.
save_as dragged.kx3
grep -q '<point3>' "$folder/dragged.kx3" || fail "the saved document holds no point"
grep -q 'arrowhint3' "$folder/dragged.kx3" && fail "the saved document holds an arrow hint"

focus "$document"
xdotool key ctrl+q
no_box "Quit after Save As"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "a held point shows its arrows, and they are not saved"
