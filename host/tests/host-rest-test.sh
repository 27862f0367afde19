#!/usr/bin/env bash
# host-rest-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's registration
# started, a document window left alone, with the keyboard and nothing selected or under the
# pointer, draws nothing and so costs next to no processor time; a click with the point tool is
# still drawn at once. Both on a new document and on one of 10,000 free points in space, each
# joined to the next by a segment.
#
# The host has no count of its pictures to ask, so the cost of a rest is read as the processor time
# of the host's process over 10 s. The bound is generous, for the sanitized build: a window that
# drew twice a second spent most of a core on the large document and a tenth of one on the new.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
no_second_tries "its point is that a click is taken and drawn at once"

pointTool=(52 21)
arrowTool=(18 21)
# An empty place of the view, off the base plane and the large document's figure.
target=(650 580)
restSeconds=10
# In hundredths of the rest: 5 % of a core.
boundPercent=5

"$python" "$(dirname "$0")/many-points-document.py" "$applicationFolder/templates/Empty.kx3" "$folder/chain.kx3" \
  10000 segments
[ "$(grep -o '<segment_by_two_points3>' "$folder/chain.kx3" | wc -l)" -eq 9999 ] ||
  fail "the document to open holds no chain of 10,000 points"

ticksPerSecond=$(getconf CLK_TCK)
# The processor time of the host so far, in clock ticks: its user and system times, the 14th and
# 15th fields of its stat line, counted after the name in parentheses.
host_ticks() { sed 's/^.*) //' "/proc/$hostpid/stat" | awk '{print $12 + $13}'; }

# rests_quietly NAME: the document window, given the keyboard with the pointer parked off its view,
# spends under the bound over the rest once the host has come to rest.
rests_quietly() {
  local before after percent
  focus "$document"
  xdotool mousemove --window "$document" "${parked[@]}"
  rest
  pause 2
  before=$(host_ticks)
  pause "$restSeconds"
  after=$(host_ticks)
  percent=$(((after - before) * 100 / (ticksPerSecond * restSeconds)))
  echo "$1 at rest: $((after - before)) clock ticks of $ticksPerSecond a second in $restSeconds s, $percent % of a core"
  [ "$percent" -lt "$boundPercent" ] || fail "the $1 spent $percent % of a core at rest"
}

# red_at FILE X Y: whether the screenshot shows the red of a point within 8 pixels of the screen
# position.
red_at() {
  convert "$1" -crop "17x17+$(($2 - 8))+$(($3 - 8))" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $3 > 180 && $4 < 100 && $5 < 100 {found = 1} END {exit !found}'
}

# drawn_at_once NAME: a click with the point tool on an empty place of the view, the pointer then
# parked off the view (where it was, the tool shows in red the point it would make), shows the new
# point there at once. The screen is looked at without asking the host whether it rests, since a
# host asked takes steps, which draw: a point that shows only once the host was asked was not drawn
# when made, and one that does not show even then was not taken. The click is made once.
drawn_at_once() {
  local x y shot=$folder/click-$which.png
  click "$document" "${pointTool[@]}"
  read -r x y <<<"$(screen "$document" "${target[@]}")"
  xdotool mousemove --window "$document" "${parked[@]}"
  rest
  grab_screen "$shot"
  red_at "$shot" "$x" "$y" && fail "the $1 shows a point where the click is to make one"
  approach "$document" "${target[@]}"
  xdotool click 1
  xdotool mousemove --window "$document" "${parked[@]}"
  for _ in $(seq $((120 * patience))); do
    pause 0.5
    grab_screen "$shot"
    red_at "$shot" "$x" "$y" && { click "$document" "${arrowTool[@]}"; return 0; }
  done
  rest
  grab_screen "$shot"
  red_at "$shot" "$x" "$y" && fail "the point made on the $1 was drawn only once the host was asked to rest"
  fail "the click with the point tool on the $1 was not taken: no point showed where it was made, even once the host rested"
}

# One session per document: the new one from the template, then the chain.
for which in new chain; do
  if [ "$which" = new ]; then
    start_host
    document=$(wait_document '^Untitled') || fail "no new document window appeared"
    name="new document"
  else
    start_host "$folder/chain.kx3"
    document=$(wait_document '^chain\.kx3$' 400) || fail "chain.kx3 did not open"
    name="document of 10,000 points and segments"
  fi
  settle "$document"
  rests_quietly "$name"
  drawn_at_once "$name"
  rests_quietly "$name with one point more"
  kill "$hostpid"
  wait "$hostpid" 2>/dev/null
  hostpid=
done
kill "$wmpid" 2>/dev/null
echo "a resting window drew nothing, and a click was drawn at once"
