#!/usr/bin/env bash
# host-context-menu-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes a point with the point tool of a new document. A right click on it
# shows the contextual menu; its point colour item opens the colour picker, whose blue cell under
# the pointer previews the point blue until the menus close without a choice; the blue cell
# picked there turns the point blue on the screen and in the saved file. The menu's point size
# choices then make it large, and the large point is drawn bigger and saved with its size. Centring
# the view on it from its menu brings it to the view's middle, and the saved view turns about it.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the point and the middle of the view.
point=(299 241)
middle=(454 360)

start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"

settle "$document"
make_point "${point[@]}" || fail "the point is not drawn"

# A right click on the point, then the point colour item by its letter: the picker opens. The
# pointer resting on its blue cell shows the point blue at once; leaving the menus without a choice
# gives the point its red back. On a busy machine the toolkit can close the picker as the pointer
# jumps onto it, before the pointer's arrival is taken in: the menus are then opened once more.
previewed_blue() { shot previewed; blue_near previewed "${point[@]}" 8; }
preview_blue() {
  local try
  for try in 1 2 3 4 5; do
    [ "$try" = 1 ] || made_again "the pointer on the blue cell of the picker from the point's contextual menu" \
      "the point did not show blue"
    open_context_picker "${point[@]}" c preview || return 1
    xdotool mousemove $blueCell
    within 20 previewed_blue && return 0
    xdotool key Escape Escape
    pause 1
  done
  return 1
}
preview_blue || fail "no blue preview of the point under the picker's blue cell"
xdotool key Escape Escape
red_again() { shot left; colour_near left "${point[@]}" 8 red && ! blue_near left "${point[@]}" 8; }
wait_until "the point's red back once the menus closed without a choice" red_again

# The blue cell picked: the point turns blue.
pick_blue_from_context_menu "${point[@]}" c picker || fail "no colour picker with a blue cell showed from the contextual menu"
turned_blue() { shot picked; blue_near picked "${point[@]}" 8 && ! colour_near picked "${point[@]}" 8 red; }
wait_until "the point to turn blue" turned_blue

# The large point size from the menu's point size choices: a right click, the size submenu and
# its large item by their letters, made again while the point did not grow.
small=$(blue_pixels picked "${point[@]}" 30)
grown() { shot large; [ "$(blue_pixels large "${point[@]}" 30)" -gt $((small * 2)) ]; }
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the contextual menu's point size Large" "the point did not grow"
  context_keys "${point[@]}" z l
  within 20 grown && break
  xdotool key Escape Escape
done
large=$(blue_pixels large "${point[@]}" 30)
[ "$large" -gt $((small * 2)) ] || fail "the large point is not drawn bigger: $large blue pixels, $small before"

save_as blue.kx3
quiet_console
grep -q '<point_color>[^<]*blue_color</point_color>' "$folder/blue.kx3" ||
  fail "the saved file does not give the point the picked colour"
grep -q '<point_size>[^<]*large_point_size</point_size>' "$folder/blue.kx3" ||
  fail "the saved file does not give the point the large size"

# Centring the view on the point from its menu turns the view about it: the point moves to the
# view's middle, and the saved view turns about the point's place.
centred() { shot centred; blue_near centred "${middle[@]}" 12; }
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the contextual menu's centring on the point" "the point did not come to the view's middle"
  context_keys "${point[@]}" v
  within 20 centred && break
  xdotool key Escape Escape
done
blue_near centred "${middle[@]}" 12 || fail "the view did not turn the point to its middle"
blue_near centred "${point[@]}" 8 && fail "the point stays where it was after centring"
save_as centred.kx3
"$python" - "$folder/centred.kx3" <<'EOF2' || fail "the saved view's centre has no place"
import re, sys
text = open(sys.argv[1]).read()
centre = re.search(r"<free_crystal_ball3>.*?<in_center>([^<]*)</in_center>", text, re.S).group(1)
sys.exit(not re.search(r"<point3>\s*<object_id>" + re.escape(centre) + r"</object_id>\s*<value>", text))
EOF2
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
