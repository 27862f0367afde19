#!/usr/bin/env bash
# host-menus-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, and with a home folder of its own, uses the application menu as a user
# does and checks what the windows and the saved file then show:
# - File > Open Recent lists the files opened last first: after a.kx3 and then b.kx3 (both
#   closed again), its first item opens b.kx3 and its second a.kx3;
# - Edit > Customize Toolbar... opens the toolbar dialog; a tool dragged into another toolset and
#   OK mark the document changed, and the saved document keeps its own toolbar of one toolset fewer;
# - File > Export... as A&B.html writes the page, the document and its picture.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

cp "$applicationFolder/templates/Empty.kx3" "$folder/a.kx3"
cp "$applicationFolder/templates/Empty.kx3" "$folder/b.kx3"

start_host
application=$(wait_window '^Tivra 3D$') || fail "no application window"
open_file "$application" "$folder/a.kx3"
wait_window '^a\.kx3$' >/dev/null || fail "a.kx3 did not open"
open_file "$(visible '^a\.kx3$' | head -1)" "$folder/b.kx3"
wait_window '^b\.kx3$' >/dev/null || fail "b.kx3 did not open"
# menu KEYS...: the keys typed into the application window's menu bar (the menus are its).
menu() {
  focus "$(named_application wide)"
  for key in "$@"; do
    xdotool key "$key"
    pause 0.7
  done
}
# Each document closes with Ctrl+W in its window; a key lost while the window system is busy is
# typed again.
for name in b a; do
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "Ctrl+W in $name.kx3" "the window stayed"
    focus "$(visible "^$name\\.kx3\$" | head -1)"
    xdotool key ctrl+w
    wait_no_window "^$name\\.kx3\$" 20 && break
  done
  [ -z "$(visible "^$name\\.kx3\$")" ] || fail "$name.kx3 did not close"
done

# recent INDEX: File > Open Recent, the item at INDEX (0 the first).
recent() {
  menu alt+f r Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
recent 0
wait_window '^b\.kx3$' >/dev/null || fail "the first recent file is not b.kx3"
recent 1
wait_window '^a\.kx3$' >/dev/null || fail "the second recent file is not a.kx3"

# The full toolbar holds toolsets of one tool each, in cells of the tool pictures' size plus 2
# pixels across and three quarters of it plus 2 down, from (13, 5) of the editing area, 12 pixels
# apart, their tools a cell and 4 pixels lower; the area lies below the dialog's help line.
wait_window '^a\.kx3$' >/dev/null || fail "a.kx3 is not open"
menu_keys "$(named_application wide)" e t
dialog=$(wait_window '^Customize Toolbar$') || fail "no toolbar dialog"
focus "$dialog"
area_x=11
area_y=52
size=$(sed -n 's|.*<bitmaps_size>\([0-9]*\)</bitmaps_size>.*|\1|p' "$applicationFolder/etc/settings.kx3")
cell_w=$((size + 2))
cell_h=$((size * 3 / 4 + 2))
tools_y=$((5 + cell_h + 4))
# The point tool (second toolset) onto the lower half of the arrow tool (first toolset).
from_x=$((area_x + 13 + cell_w + 12 + cell_w / 2))
from_y=$((area_y + tools_y + cell_h / 2))
to_x=$((area_x + 13 + cell_w / 2))
to_y=$((area_y + tools_y + cell_h * 3 / 4))
xdotool mousemove --window "$dialog" "$from_x" "$from_y"
pause 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$dialog" $((from_x + (to_x - from_x) * step / 6)) $((from_y + (to_y - from_y) * step / 6))
  pause 0.1
done
pause 0.3
xdotool mouseup 1
pause 0.5
xdotool key Return
wait_no_window '^Customize Toolbar$' || fail "the toolbar dialog stayed after OK"
wait_window '^a\.kx3\*$' 20 >/dev/null || fail "the new toolbar does not mark the document changed"

focus "$(wait_window '^a\.kx3\*$')"
xdotool key ctrl+s
wait_window '^a\.kx3$' 30 >/dev/null || fail "a.kx3 was not saved"
"$python" - "$folder/a.kx3" "$applicationFolder/etc/tools.kx3" <<'PY' || fail "the saved document has no toolbar of its own with one toolset fewer"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
full = re.search(r"<object_id>full_toolbar</object_id>.*?<toolsets>([^<]*)</toolsets>", open(sys.argv[2], encoding="utf-8").read(), re.S)
toolbar = re.search(r"<toolbar>\s*<object_id>embedded_toolbar</object_id>(.*?)</toolbar>", text, re.S)
toolsets = re.search(r"<toolsets>([^<]*)</toolsets>", toolbar.group(1)) if toolbar else None
sys.exit(0 if full and toolsets and len(toolsets.group(1).split()) == len(full.group(1).split()) - 1 else 1)
PY

# File > Export as A&B.html writes the page with the document and its picture beside it.
menu_keys "$(named_application wide)" f e
exporter=$(wait_window '^Export$') || fail "no export dialog"
focus "$exporter"
xdotool key ctrl+a
xdotool type --delay 20 "$folder/A&B.html"
xdotool key Return
wait_no_window '^Export$' || fail "the export dialog stayed"
for name in 'A&B_html.kx3' 'A&B_html.png' 'A&B.html'; do
  for _ in $(seq 120); do [ -s "$folder/$name" ] && break; pause 0.5; done
  [ -s "$folder/$name" ] || fail "the export wrote no $name"
done
grep -q 'data="./A%26B_html.kx3"' "$folder/A&B.html" && grep -q 'alt="A&amp;B"' "$folder/A&B.html" \
  || fail "the exported page does not name its companions: $(cat "$folder/A&B.html")"

xdotool key ctrl+q
wait_exit 60
kill "$wmpid" 2>/dev/null
echo "PASSED"
