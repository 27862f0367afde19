#!/usr/bin/env bash
# host-context-menu-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes a point with the point tool of a new document. A right click on it
# shows the contextual menu; its point colour item opens the colour picker, and the blue cell
# picked there turns the point blue on the screen and in the saved file. The menu's point size
# choices then make it large, and the large point is drawn bigger and saved with its size.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons and the point.
arrowTool=(18 21)
pointTool=(52 21)
point=(299 241)

start_host
document=$(wait_window '^Untitled 1') || fail "no document window appeared"

# blue_pixels NAME X Y RADIUS: how many blue pixels lie within the square around the window offset.
blue_pixels() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$3")"
  convert "$folder/$1.png" -crop "$((2 * $4 + 1))x$((2 * $4 + 1))+$((x - $4))+$((y - $4))" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $5 > 150 && $3 < 90 && $4 < 90 {n++} END {print n + 0}'
}
blue_near() { [ "$(blue_pixels "$@")" -gt 0 ]; }

# The screen position of the picker's blue cell: its pure blue is nowhere else on the screen.
blue_cell() {
  import -window root "$folder/$1.png" || return 1
  convert "$folder/$1.png" -depth 8 rgb:- | python3 -c '
import sys
data, width, at = sys.stdin.buffer.read(), int(sys.argv[1]), 0
while (at := data.find(b"\x00\x00\xff", at)) >= 0 and at % 3:
    at += 1
if at >= 0:
    print(at // 3 % width + 4, at // 3 // width + 4)' "$(identify -format %w "$folder/$1.png")"
}

settle "$document"
for _ in 1 2 3; do
  click "$document" "${pointTool[@]}"
  click "$document" "${point[@]}"
  click "$document" "${arrowTool[@]}"
  shot made
  colour_near made "${point[@]}" 8 red && break
done
colour_near made "${point[@]}" 8 red || fail "the point is not drawn"

# A right click on the point, then the point colour item by its letter: the picker opens. A click
# or a key lost on a busy machine is made again once the menus have gone.
cell=
for _ in 1 2 3; do
  focus "$document"
  xdotool mousemove --window "$document" "${point[@]}"
  sleep 0.5
  xdotool click 3
  sleep 2
  xdotool key c
  for _ in $(seq 10); do
    sleep 1
    cell=$(blue_cell picker) && [ -n "$cell" ] && break
  done
  [ -n "$cell" ] && break
  xdotool key Escape Escape
  sleep 1
done
[ -n "$cell" ] || fail "no colour picker with a blue cell showed from the contextual menu"
read -r cellX cellY <<<"$cell"
xdotool mousemove "$cellX" "$cellY"
sleep 0.5
xdotool click 1
sleep 1
shot picked
blue_near picked "${point[@]}" 8 || fail "the point did not turn blue"
colour_near picked "${point[@]}" 8 red && fail "the point is still red"

# The large point size from the menu's point size choices: a right click, the size submenu and
# its large item by their letters, made again while the point did not grow.
small=$(blue_pixels picked "${point[@]}" 30)
for _ in 1 2 3; do
  focus "$document"
  xdotool mousemove --window "$document" "${point[@]}"
  sleep 0.5
  xdotool click 3
  sleep 2
  xdotool key z
  sleep 1
  xdotool key l
  sleep 2
  shot large
  [ "$(blue_pixels large "${point[@]}" 30)" -gt $((small * 2)) ] && break
  xdotool key Escape Escape
  sleep 1
done
large=$(blue_pixels large "${point[@]}" 30)
[ "$large" -gt $((small * 2)) ] || fail "the large point is not drawn bigger: $large blue pixels, $small before"

save_as blue.kx3
quiet_console
grep -q '<point_color>[^<]*blue_color</point_color>' "$folder/blue.kx3" ||
  fail "the saved file does not give the point the picked colour"
grep -q '<point_size>[^<]*large_point_size</point_size>' "$folder/blue.kx3" ||
  fail "the saved file does not give the point the large size"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
