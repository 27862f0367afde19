#!/usr/bin/env bash
# host-text-editing-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens a document whose 3D view holds the text "Note", selects the text
# with the arrow tool and clicks it again, which opens its editor in place; types "abc" with real
# key events, clicks between the first two letters and types "XY" there, and clicks beside the
# text, which ends the editing. The view then draws the longer text, the saved file holds it, and
# Edit > Undo brings the old text back, as a second save shows.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
no_second_tries "its point is that clicks and keys in the text are taken"

sed "s|</document>|<text><value>Note</value><x>0</x><y>0</y></text></document>|" \
  "$applicationFolder/templates/Empty.kx3" >"$folder/note.kx3"
grep -q "<value>Note</value>" "$folder/note.kx3" || fail "the document to open holds no text"

start_host "$folder/note.kx3"
document=$(wait_document '^note\.kx3$') || fail "note.kx3 did not open"

# The view's centre, in window offsets: its box runs from (95, 77) to (812, 643) of the window.
centreX=453
centreY=360
read -r left top <<<"$(screen "$document" $((centreX - 150)) $((centreY - 60)))"
xdotool mousemove --window "$document" 750 700
# The right edge of the dark ink in a 300 x 120 part of the screen around the centre.
ink_right() {
  grab_screen "$folder/$1.png" || return 1
  convert "$folder/$1.png" -crop "300x120+$left+$top" +repage -colorspace Gray -threshold 40% -negate \
    txt:- | awk -F'[,: ]+' '/#FFFFFF|white/ {if ($1 > m) m = $1} END {if (m) print m}'
}
# The first and last column of the letters in that part of the screen while an editor shows
# them: the columns with dark ink between the editor's frame lines (the rows inked almost across
# the frame), leaving out runs of one or two columns (the frame's sides, the caret).
ink_span() {
  grab_screen "$folder/$1.png" || return 1
  convert "$folder/$1.png" -crop "300x120+$left+$top" +repage -colorspace Gray -threshold 40% -negate \
    txt:- | awk -F'[,: ]+' '/#FFFFFF|white/ {ink[$1, $2] = 1; count[$2]++; if (count[$2] > most) most = count[$2]}
      END {
        for (y = 0; y < 120; y++) if (count[y] >= most * 0.8) {if (low == "") low = y; high = y}
        for (x = 0; x < 300; x++) for (y = low + 1; y < high; y++) if (count[y] < most * 0.8 && ink[x, y]) column[x] = 1
        for (x = 0; x <= 300; x++) {
          if (column[x] && !column[x - 1]) first = x
          if (!column[x] && column[x - 1] && x - first >= 3) {if (start == "") start = first; end = x - 1}}
        if (start != "") print start, end}'
}
right=
for _ in $(seq $((60 * patience))); do
  right=$(ink_right before)
  [ -n "$right" ] && break
  pause 1
done
[ -n "$right" ] || fail "the text is not drawn"

# The text's middle, in window offsets: the ink starts at the view's centre.
textX=$((centreX + (right - 150) / 2))
textY=$((centreY - 6))
focus "$document"
click "$document" "$textX" "$textY"
pause 1
click "$document" "$((centreX + right - 150 - 1))" "$textY"
pause 2
xdotool type --delay 80 "abc"
pause 1
# A click between the first two letters of the text being edited puts the caret there: "Noteabc"
# in the text's font, the N takes a fifth of the width.
span=
for _ in $(seq $((10 * patience))); do
  span=$(ink_span editing)
  [ -n "$span" ] && break
  pause 1
done
read -r first last <<<"$span"
[ -n "${last:-}" ] && [ "$last" -ge $((first + 20)) ] || fail "the edited text is not shown in its editor: ${span:-nothing}"
click "$document" "$((centreX - 150 + first + (last - first + 1) * 19 / 100))" "$textY"
pause 1
xdotool type --delay 80 "XY"
pause 1
click "$document" 200 560
settle "$document"

grown=$(ink_right typed)
[ -n "$grown" ] && [ "$grown" -ge $((right + 10)) ] ||
  fail "the typed text is not drawn: the ink ended at $right and now at ${grown:-nothing}"

save_as typed.kx3
value=$("$python" -c 'import sys, xml.etree.ElementTree as ET
print([t.findtext("value") for t in ET.parse(sys.argv[1]).getroot().iter("text")])' "$folder/typed.kx3")
case "$value" in
  *NXYoteabc*) ;;
  *) fail "the saved text is not the typed one, with XY after its first letter: $value" ;;
esac

# Edit > Undo from the keyboard, then the old text is saved again.
focus "$document"
xdotool key ctrl+z
old_text() { local r; r=$(ink_right undone); [ -n "$r" ] && [ "$r" -lt $((right + 10)) ]; }
wait_until "Edit > Undo to draw the old text again" old_text
save_as undone.kx3
value=$("$python" -c 'import sys, xml.etree.ElementTree as ET
print([t.findtext("value") for t in ET.parse(sys.argv[1]).getroot().iter("text")])' "$folder/undone.kx3")
[ "$value" = "['Note']" ] || fail "Undo did not bring the old text back: $value"

focus "$document"
xdotool key ctrl+q
no_box "Quit after saving"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the text was edited in place, saved as typed, and Undo brought the old one back"
