#!/usr/bin/env bash
# host-edit-commands-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes two points and the line through them with the tools of a new
# document. The Delete key on the selected first point removes it and the line; Edit > Undo brings
# both back. The line selected, Edit > Copy then Edit > Paste gives a line that follows the pointer;
# Escape over the base plane takes it back, and the host lives on (the key's picks had made points
# there, which taking the paste back destroyed before the key's end did once more). Pasted again,
# the copy follows the pointer until a click puts it down, and the saved file holds both lines.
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
document=$(wait_document '^Untitled 1') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"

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
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the line tool's clicks on the two points" "the two points and their line did not show"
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
deleted() { shot deleted; ! colour_near deleted "${p1[@]}" 8 red && ! colour_near deleted "${middle[@]}" 4 green; }
wait_until "the deleted point and its line to go" deleted
colour_near deleted "${p2[@]}" 8 red || fail "the other point went too"

edit u
undone() { shot undone; figure_shown undone; }
wait_until "Edit > Undo to bring the point and its line back" undone

save_as undone.kx3
lines=$(grep -o '<line3[ >]' "$folder/undone.kx3" | wc -l)
[ "$lines" -eq 1 ] || fail "the saved file holds $lines lines, not the one Undo brought back"

# The line copied and pasted: the copy follows the pointer until a click puts it down.
# On a busy machine a click whose release comes late is taken as the start of a drag and selects
# nothing: the line is clicked again until it glows (its glow can be at a low point of its pulse
# in one picture, so two are taken).
shot unselected
glows() {
  grab_screen "$folder/selected.png" &&
    [ "$(compare -metric AE -fuzz 3% "$folder/unselected.png" "$folder/selected.png" null: 2>&1 | cut -d' ' -f1)" -gt 100 ]
}
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the arrow tool's click on the line" "the line did not glow"
  click "$document" "${middle[@]}"
  within 10 glows && break
done
edit c
pasted=(${middle[0]} $((middle[1] + 150)))
following() { grab_screen "$folder/following.png" && colour_near following "${pasted[@]}" 10 green; }
# paste_copy: Edit > Paste, given again after Escape while no copy follows the pointer.
paste_copy() {
  local try
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "Edit > Paste" "no pasted line followed the pointer"
    edit p
    xdotool mousemove --window "$document" $((pasted[0] - 40)) $((pasted[1] - 40))
    pause 0.5
    xdotool mousemove --window "$document" "${pasted[@]}"
    within 20 following && return 0
    xdotool key Escape
  done
  fail "no pasted line follows the pointer"
}
paste_copy
xdotool key Escape
taken_back() {
  running || fail "the host ended when Escape took the paste back"
  shot taken-back && ! colour_near taken-back "${pasted[@]}" 10 green
}
wait_until "Escape to take the paste back" taken_back
figure_shown taken-back || fail "taking the paste back changed the figure"
paste_copy
click "$document" "${pasted[@]}"
# The copy put down is selected, glowing in place of its colour: Escape clears the selection.
xdotool key Escape
put_down() { shot pasted; colour_near pasted "${pasted[@]}" 10 green; }
wait_until "the pasted line where the click put it" put_down
figure_shown pasted || fail "the copied line left its place"

save_as pasted.kx3
lines=$(grep -o '<line3[ >]' "$folder/pasted.kx3" | wc -l)
[ "$lines" -eq 2 ] || fail "the saved file holds $lines lines, not the copied one and its copy"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
