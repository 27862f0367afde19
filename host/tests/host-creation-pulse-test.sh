#!/usr/bin/env bash
# host-creation-pulse-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes two points with the point tool of an empty document without a base
# plane (so that empty space is left in the view): a point just made swells once, read from the
# screen while it is made, larger than it is drawn a second later; with the arrow tool, a press
# held on empty space pulses the free points: a screenshot taken while it is held shows the first
# point larger than it is drawn a second after the release.
#
# A screenshot holds the display while it is taken (a quarter of a second or more here, over half
# of one pulse), so the single pulse of a point just made is read by a sampler of the screen
# started before the click; while the press is held the free points pulse every half second, and
# shots are taken until one shows it.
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

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"

# grab NAME X Y: the screen now, cut to the 41 x 41 box around the screen position.
grab() { import -window root -crop "41x41+$(($2 - 20))+$(($3 - 20))" +repage "$folder/$1.png" || fail "no screenshot $1"; }

# red_pixels NAME: how many pixels of the point's red the box holds.
red_pixels() {
  convert "$folder/$1.png" -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $3 > 150 && $4 < 110 && $5 < 110 {n++} END {print n + 0}'
}

# made_pulsing X Y: a point made at the window offset with the point tool swells at once and
# shrinks back: the red of the box around it, read while the point is made, once exceeds by a
# quarter what it holds when the screen stands still again.
made_pulsing() {
  local x y samples peak resting
  read -r x y <<<"$(screen "$document" "$1" "$2")"
  samples=$folder/made-$1.txt
  "$python" "$(dirname "$0")/red-pixels-sampler.py" "$x" "$y" 6 >"$samples" &
  local sampler=$!
  # The sampler reads the screen before the click: an interpreter may take seconds to start.
  for _ in $(seq 300); do
    [ -s "$samples" ] && break
    pause 0.1
  done
  [ -s "$samples" ] || fail "the screen sampler did not start"
  rest
  xdotool click 1
  # The pointer leaves, so that no hint over the new point is read as its size.
  pause 0.05
  xdotool mousemove --window "$document" "${empty[@]}"
  wait "$sampler" || fail "the screen could not be read"
  settle "$document"
  grab "made-$1" "$x" "$y"
  resting=$(red_pixels "made-$1")
  peak=$(awk 'BEGIN {m = 0} $2 > m {m = $2} END {print m}' "$samples")
  echo "the point at $1 $2: $resting red pixels at rest, at most $peak while made" | tee -a "$folder/sizes.txt"
  [ "$resting" -gt 0 ] || fail "no point drawn at $1 $2"
  [ "$peak" -gt $((resting + resting / 4)) ]
}

settle "$document"
focus "$document"
click "$document" "${pointTool[@]}"
# A busy machine may draw no frame within the pulse: up to five points are made.
made_pulsing "${p1[@]}" ||
  for try in 1 2 3 4; do
    made_again "a point made with the point tool, at $((300 + 60 * try)) 200" \
      "the screen read while the one before was made showed it no larger than at rest"
    made_pulsing $((300 + 60 * try)) 200 && break
    [ "$try" = 4 ] && fail "a point just made did not pulse: $(cat "$folder/sizes.txt")"
  done
click "$document" "${p2[@]}"
click "$document" "${arrowTool[@]}"
read -r x y <<<"$(screen "$document" "${p1[@]}")"
settle "$document"

pulsed=
sizes=
focus "$document"
approach "$document" "${empty[@]}"
rest
xdotool mousedown 1
for try in $(seq 10); do
  grab "held$try" "$x" "$y"
  sizes="$sizes $(red_pixels "held$try")"
  pause 0.13
done
xdotool mouseup 1
settle "$document"
grab released "$x" "$y"
resting=$(red_pixels released)
echo "the first point: $resting red pixels at rest, while held:$sizes" | tee -a "$folder/sizes.txt"
[ "$resting" -gt 0 ] || fail "no point drawn at the first point's place"
for held in $sizes; do
  [ "$held" -gt $((resting + resting / 4)) ] && pulsed=yes
done
[ -n "$pulsed" ] || fail "the free points did not pulse while the press was held: $(tail -1 "$folder/sizes.txt")"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
