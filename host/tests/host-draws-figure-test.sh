#!/usr/bin/env bash
# host-draws-figure-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, places three points with the point tool of an empty document without a
# base plane (the template's form before it had one, so that the plane drawn is the tool's own),
# draws the line through two of them and the plane through all three, and checks on a screenshot
# that the line and the plane show in their colours, unstippled.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
plain_document
start_host "$folder/plain.kx3"
window=$(wait_document '^plain\.kx3') || fail "no document window appeared"
settle "$window"
# Offsets from the document window: the tool bar's buttons, then points in the 3D view.
points=(299 241  549 241  419 461)
click "$window" 52 21
click "$window" "${points[@]:0:2}"; click "$window" "${points[@]:2:2}"; click "$window" "${points[@]:4:2}"
settle "$window"
click "$window" 85 21
click "$window" "${points[@]:0:2}"; click "$window" "${points[@]:2:2}"
settle "$window"
click "$window" 118 21
click "$window" "${points[@]:0:2}"; click "$window" "${points[@]:2:2}"; click "$window" "${points[@]:4:2}"
read -r lineX lineY <<<"$(screen "$window" 424 241)"
read -r planeX planeY <<<"$(screen "$window" 150 400)"
xdotool mousemove --window "$window" 750 700
# Red, green and blue of the screenshot's pixel at a screen position.
rgb() {
  convert "$folder/figure.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
# Midway between the line's points, across the line: its lit tube has a white crest, so green
# above red and blue is looked for a few pixels either side of the click. Then two neighbouring
# pixels of the plane away from the line: both blue, as a stippled surface would leave every
# other pixel of the background. Says what it misses, for the last try's failure.
figure_drawn() {
  grab_screen "$folder/figure.png" || { echo "no screenshot"; return 1; }
  local green=0 r g b dy dx
  for dy in -3 -2 -1 0 1 2 3; do
    read -r r g b <<<"$(rgb "$lineX" $((lineY + dy)))"
    [ "$g" -gt $((r + 8)) ] && [ "$g" -gt $((b + 8)) ] && green=1
  done
  [ "$green" -eq 1 ] || { echo "the line is not drawn green"; return 1; }
  for dx in 0 1; do
    read -r r g b <<<"$(rgb $((planeX + dx)) "$planeY")"
    [ "$b" -gt $((r + 8)) ] && [ "$b" -gt $((g + 8)) ] ||
      { echo "the plane is not drawn in its colour at +$dx (pixel $r $g $b)"; return 1; }
  done
}
# The sanitized build draws slowly when the machine is busy: the picture is looked at until it
# shows the figure, within a generous bound.
for _ in $(seq $((60 * patience))); do
  missing=$(figure_drawn) && break
  pause 1
done
kill "$hostpid" "$wmpid" 2>/dev/null
wait "$hostpid" 2>/dev/null
[ -z "$missing" ] || fail "$missing"
echo "the line and the plane are drawn in their colours"
