#!/usr/bin/env bash
# host-insert-view-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes three points and the line through two of them in a document without
# a base plane. View > Insert View opens the view selection dialog with the medium central view
# chosen; Cancel adds nothing. Chosen in the dialog, the isometric view is added as a second view
# that draws the points from its own direction. A right click on its background opens its own
# contextual menu, whose background colour item makes it blue. The saved file holds it with its
# lens, the free lens that zooms it, direction and colour; Edit > Undo takes the colour back, and
# again the view. View > Insert Default View > Construction History then puts the history on the
# page as a text view that lists the points and the line, which the saved file holds.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons and the points; from the application
# window: the Edit and View menus; from the dialog: its medium central and isometric buttons.
arrowTool=(18 21)
pointTool=(52 21)
lineTool=(85 21)
p1=(384 414)
p2=(524 414)
p3=(454 464)
editMenu=(56 8)
viewMenu=(96 8)
mediumButton=(189 65)
isometricButton=(49 440)
# Where the inserted view shows on the page, below the first view, and a place of its background.
inserted=(290 492 620 708)
background=(455 530)

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"

settle "$document"
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the clicks of the point and line tools" "the first and the third point did not both show"
  click "$document" "${pointTool[@]}"
  for p in p1 p2 p3; do
    eval "click \"\$document\" \"\${$p[@]}\""
  done
  click "$document" "${lineTool[@]}"
  click "$document" "${p1[@]}"
  click "$document" "${p2[@]}"
  click "$document" "${arrowTool[@]}"
  shot made
  colour_near made "${p1[@]}" 8 red && colour_near made "${p3[@]}" 8 red && break
done
colour_near made "${p3[@]}" 8 red || fail "the points are not drawn"

# red_pixels NAME LEFT TOP RIGHT BOTTOM: how many red pixels a rectangle of window offsets holds.
red_pixels() {
  local x0 y0 x1 y1
  read -r x0 y0 <<<"$(screen "$document" "$2" "$3")"
  read -r x1 y1 <<<"$(screen "$document" "$4" "$5")"
  convert "$folder/$1.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $3 > 180 && $4 < 100 && $5 < 100 {n++} END {print n + 0}'
}

# button_is NAME X Y on|off: whether the dialog's button at that offset shows the background of a
# chosen button (light blue) or of another (light grey) beside its picture.
button_is() {
  local x y
  read -r x y <<<"$(screen "$dialog" "$2" "$3")"
  convert "$folder/$1.png" -crop "1x1+$((x - 22))+$((y - 22))" +repage -depth 8 txt:- |
    awk -v want="$4" -F'[(),]+' 'NR > 1 {on = $3 < 180 && $5 > 220; exit !((want == "on") == on)}'
}

# dialog_drawn: the dialog is drawn, with the choice it opens on, the medium central view, in the
# screenshot kept as dialog.png.
dialog_drawn() {
  grab_screen "$folder/dialog.png" && button_is dialog "${mediumButton[@]}" on
}

# open_dialog: View > Insert View, made again when a busy machine lost the click or the key.
open_dialog() {
  local try
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "View > Insert View" "no dialog on the medium central view showed"
    open_menu "$application" "${viewMenu[@]}" v
    dialog=$(wait_window '^Insert View$' 20) && { within 20 dialog_drawn && focus "$dialog" && return 0; }
    xdotool key Escape
  done
  fail "View > Insert View showed no dialog on the medium central view"
}

before=$(red_pixels made "${inserted[@]}")
open_dialog
button_is dialog "${mediumButton[@]}" on || fail "the medium central view is not chosen when the dialog opens"
button_is dialog "${isometricButton[@]}" off || fail "the isometric view is chosen when the dialog opens"
xdotool key Escape
wait_no_window '^Insert View$' || fail "Cancel left the dialog"
shot cancelled
[ "$(red_pixels cancelled "${inserted[@]}")" -eq "$before" ] || fail "Cancel added a view"

open_dialog
xdotool mousemove --window "$dialog" "${isometricButton[@]}"
pause 0.5
xdotool click 1
isometric_chosen() { grab_screen "$folder/chosen.png" && button_is chosen "${isometricButton[@]}" on; }
wait_until "the isometric button to be chosen after its click" isometric_chosen
# The dialog's buttons reach the screen one after the other: the two are compared once it stands still.
still "$folder/chosen.png" || fail "the screen did not stand still"
button_is chosen "${isometricButton[@]}" on || fail "the isometric button was chosen only for a moment"
button_is chosen "${mediumButton[@]}" off || fail "the medium central view stays chosen beside the isometric one"
xdotool key Return
wait_no_window '^Insert View$' || fail "OK left the dialog"
shot isometric
[ "$(red_pixels isometric "${inserted[@]}")" -gt "$before" ] || fail "no second view draws the points"

# A right click on the inserted view's background opens the view's own menu; its background colour
# item's picker makes the view blue.
blue_near isometric "${background[@]}" 20 && fail "the inserted view is blue before its menu was used"
pick_blue_from_context_menu "${background[@]}" b background ||
  fail "no colour picker showed from the inserted view's contextual menu"
shot blue
[ "$(blue_pixels blue "${background[@]}" 20)" -gt 1000 ] || fail "the inserted view's background did not turn blue"

save_as isometric.kx3
views=$(grep -o '<gview3[ >]' "$folder/isometric.kx3" | wc -l)
[ "$views" -eq 2 ] || fail "the saved file holds $views views, not the first and the isometric one"
grep -q '<optics>parallel_isometric_30_lens</optics>' "$folder/isometric.kx3" || fail "the saved view has no isometric lens"
[ "$(grep -c '<free_lens>' "$folder/isometric.kx3")" -eq 2 ] || fail "the saved views are not each zoomed by a free lens"
grep -q '<out_lens>parallel_isometric_30_lens</out_lens>' "$folder/isometric.kx3" ||
  fail "no free lens zooms the inserted view's lens"
grep -q '<azimuth>45.000</azimuth>' "$folder/isometric.kx3" || fail "the saved view does not look along the diagonal"
grep -q '<background_color>[^<]*blue_color</background_color>' "$folder/isometric.kx3" ||
  fail "the saved file does not give the inserted view its blue background"

# The first Undo takes the colour back, the second the view.
open_menu "$application" "${editMenu[@]}" u
shot white
blue_near white "${background[@]}" 20 && fail "Edit > Undo left the inserted view blue"
open_menu "$application" "${editMenu[@]}" u
shot undone
[ "$(red_pixels undone "${inserted[@]}")" -eq "$before" ] || fail "Edit > Undo left the inserted view"
colour_near undone "${p3[@]}" 8 red || fail "Edit > Undo took the first view's points"

# text_rows NAME: how many rows of the page, between its views' side frames, hold a line of text:
# from 15 dark pixels (a figure's points and lines are coloured, the page's grid light) up to 400
# (a frame's top or bottom edge runs across the whole row).
page=(100 60 800 740)
text_rows() {
  local x0 y0 x1 y1
  read -r x0 y0 <<<"$(screen "$document" "${page[0]}" "${page[1]}")"
  read -r x1 y1 <<<"$(screen "$document" "${page[2]}" "${page[3]}")"
  convert "$folder/$1.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $3 < 90 && $4 < 90 && $5 < 90 {dark[$2]++}
      END {for (row in dark) if (dark[row] >= 15 && dark[row] <= 400) n++; print n + 0}'
}

# The history view's submenu opens under View > Insert Default View; its item is typed once the
# submenu shows, and the whole choice is made again while a lost key leaves the menus open.
[ "$(text_rows undone)" -eq 0 ] || fail "text shows on the page before the history view was inserted"
chosen=
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "View > Insert Default View > Construction History" "no menu showed, or its menus stayed open"
  focus "$application"
  shown=$(windows_now)
  click "$application" "${viewMenu[@]}"
  menus=$(appeared "$shown") || continue
  rest
  xdotool key d
  rest
  xdotool key h
  rest
  within 5 menu_gone "$menus" && chosen=1 && break
  for _ in 1 2 3; do xdotool key Escape; pause 0.3; done
done
[ -n "$chosen" ] || fail "View > Insert Default View > Construction History left its menus open"
# Four lines of history text, the points' and the line's, are some 40 rows high.
for _ in $(seq 40); do
  shot history
  [ "$(text_rows history)" -ge 20 ] && break
  pause 0.5
done
[ "$(text_rows history)" -ge 20 ] || fail "no history text shows on the page"
save_as history.kx3
[ "$(grep -o '<tview[ >]' "$folder/history.kx3" | wc -l)" -eq 1 ] || fail "the saved file holds no text view"
grep -q '<history[ >]' "$folder/history.kx3" || fail "the saved file holds no history for the text view"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
