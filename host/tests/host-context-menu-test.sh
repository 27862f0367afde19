#!/usr/bin/env bash
# host-context-menu-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes a point with the point tool of a new document. A right click on it
# shows the contextual menu; its point colour item opens the colour picker, whose blue cell under
# the pointer previews the point blue until the menus close without a choice; the blue cell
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

settle "$document"
for _ in 1 2 3; do
  click "$document" "${pointTool[@]}"
  click "$document" "${point[@]}"
  click "$document" "${arrowTool[@]}"
  shot made
  colour_near made "${point[@]}" 8 red && break
done
colour_near made "${point[@]}" 8 red || fail "the point is not drawn"

# A right click on the point, then the point colour item by its letter: the picker opens. The
# pointer resting on its blue cell shows the point blue at once; leaving the menus without a choice
# gives the point its red back.
open_context_picker "${point[@]}" c preview || fail "no colour picker with a blue cell showed from the contextual menu"
xdotool mousemove $blueCell
for _ in $(seq 10); do
  sleep 1
  shot previewed
  blue_near previewed "${point[@]}" 8 && break
done
blue_near previewed "${point[@]}" 8 || fail "the blue cell under the pointer does not preview the point blue"
xdotool key Escape Escape
sleep 1
shot left
colour_near left "${point[@]}" 8 red || fail "the point did not get its red back when the menus closed"
blue_near left "${point[@]}" 8 && fail "the point stays blue after the menus closed without a choice"

# The blue cell picked: the point turns blue.
pick_blue_from_context_menu "${point[@]}" c picker || fail "no colour picker with a blue cell showed from the contextual menu"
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
