#!/usr/bin/env bash
# host-edit-commands-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes two points and the line through them with the tools of a new
# document. The Delete key on the selected first point removes it and the line; Edit > Undo brings
# both back, and the saved file holds the line.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons and the two points; the Edit menu of the
# application window.
arrowTool=(18 21)
pointTool=(52 21)
lineTool=(85 21)
p1=(299 241)
p2=(549 241)
editMenu=(56 8)

start_host
document=$(wait_window '^Untitled 1') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"

shot() {
  settle "$document"
  import -window root "$folder/$1.png" || fail "no screenshot $1"
}

# colour_near NAME X Y RADIUS red|green: whether a pixel of that colour lies within the square
# around the window offset.
colour_near() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$3")"
  convert "$folder/$1.png" -crop "$((2 * $4 + 1))x$((2 * $4 + 1))+$((x - $4))+$((y - $4))" +repage -depth 8 txt:- |
    awk -v want="$5" -F'[(),]+' 'NR > 1 {r = $3; g = $4; b = $5
      if (want == "red" && r > 180 && g < 100 && b < 100) found = 1
      if (want == "green" && g > r + 8 && g > b + 8) found = 1}
      END {exit !found}'
}

middle=($(((p1[0] + p2[0]) / 2 + 5)) $(((p1[1] + p2[1]) / 2)))
figure_shown() {
  colour_near "$1" "${p1[@]}" 8 red && colour_near "$1" "${p2[@]}" 8 red && colour_near "$1" "${middle[@]}" 4 green
}

# edit KEY: the Edit menu of the application window, then the item of that key.
edit() {
  open_menu "$application" "${editMenu[@]}" "$1"
}

settle "$document"
click "$document" "${pointTool[@]}"
click "$document" "${p1[@]}"
click "$document" "${p2[@]}"
# A click lost while the machine is busy is made again: the line is drawn once it is made.
for _ in 1 2 3; do
  settle "$document"
  click "$document" "${lineTool[@]}"
  click "$document" "${p1[@]}"
  click "$document" "${p2[@]}"
  click "$document" "${arrowTool[@]}"
  shot made
  figure_shown made && break
done
figure_shown made || fail "the two points and their line are not drawn"

# The first point selected and deleted with its key: the line through it goes too.
click "$document" "${p1[@]}"
xdotool key Delete
sleep 1
shot deleted
colour_near deleted "${p1[@]}" 8 red && fail "the deleted point is still drawn"
colour_near deleted "${middle[@]}" 4 green && fail "the line through the deleted point is still drawn"
colour_near deleted "${p2[@]}" 8 red || fail "the other point went too"

edit u
shot undone
figure_shown undone || fail "Edit > Undo did not bring the point and its line back"

focus "$document"
xdotool key ctrl+shift+s
dialog=$(wait_window '^Save As$') || fail "no Save As dialog"
focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$folder/undone.kx3"
xdotool key Return
wait_window '^undone\.kx3$' >/dev/null || fail "the document was not saved as undone.kx3"
lines=$(grep -o '<line3[ >]' "$folder/undone.kx3" | wc -l)
[ "$lines" -eq 1 ] || fail "the saved file holds $lines lines, not the one Undo brought back"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
