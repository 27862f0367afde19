#!/usr/bin/env bash
# host-creation-pulse-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes two points with the point tool of a new document; with the arrow
# tool, a press held on empty space pulses the free points: a screenshot taken while it is held
# shows the first point larger than it is drawn a second after the release.
#
# A screenshot holds the display while it is taken (a quarter of a second or more here, over half
# of one pulse), which is why the single pulse of a point just made is not looked for: while the
# press is held the free points pulse every half second, and shots are taken until one shows it.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons, the points, a place of the view that
# nothing covers.
arrowTool=(18 21)
pointTool=(52 21)
p1=(300 300)
p2=(550 300)
empty=(150 600)

start_host
document=$(wait_window '^Untitled 1') || fail "no document window appeared"

# grab NAME X Y: the screen now, cut to the 41 x 41 box around the screen position.
grab() { import -window root -crop "41x41+$(($2 - 20))+$(($3 - 20))" +repage "$folder/$1.png" || fail "no screenshot $1"; }

# red_pixels NAME: how many pixels of the point's red the box holds.
red_pixels() {
  convert "$folder/$1.png" -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $3 > 150 && $4 < 110 && $5 < 110 {n++} END {print n + 0}'
}

settle "$document"
focus "$document"
click "$document" "${pointTool[@]}"
click "$document" "${p1[@]}"
click "$document" "${p2[@]}"
click "$document" "${arrowTool[@]}"
read -r x y <<<"$(screen "$document" "${p1[@]}")"
settle "$document"

pulsed=
sizes=
xdotool mousemove --window "$document" "${empty[@]}"
sleep 0.5
xdotool mousedown 1
for try in $(seq 10); do
  grab "held$try" "$x" "$y"
  sizes="$sizes $(red_pixels "held$try")"
  sleep 0.13
done
xdotool mouseup 1
settle "$document"
grab released "$x" "$y"
resting=$(red_pixels released)
echo "the first point: $resting red pixels at rest, while held:$sizes" | tee "$folder/sizes.txt"
[ "$resting" -gt 0 ] || fail "no point drawn at the first point's place"
for held in $sizes; do
  [ "$held" -gt $((resting + resting / 4)) ] && pulsed=yes
done
[ -n "$pulsed" ] || fail "the free points did not pulse while the press was held: $(cat "$folder/sizes.txt")"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
