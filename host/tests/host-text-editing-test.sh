#!/usr/bin/env bash
# host-text-editing-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens a document whose 3D view holds the text "Note", selects the text
# with the arrow tool and clicks it again, which opens its editor in place; types "abc" with real
# key events and clicks beside the text, which ends the editing. The view then draws the longer
# text, the saved file holds it, and Edit > Undo brings the old text back, as a second save shows.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

sed "s|</document>|<text><value>Note</value><x>0</x><y>0</y></text></document>|" \
  "$applicationFolder/templates/Empty.kx3" >"$folder/note.kx3"
grep -q "<value>Note</value>" "$folder/note.kx3" || fail "the document to open holds no text"

start_host "$folder/note.kx3"
document=$(wait_window '^note\.kx3$') || fail "note.kx3 did not open"

# The view's centre, in window offsets: its box runs from (95, 77) to (812, 643) of the window.
centreX=453
centreY=360
read -r left top <<<"$(screen "$document" $((centreX - 150)) $((centreY - 60)))"
xdotool mousemove --window "$document" 750 700
# The right edge of the dark ink in a 300 x 120 part of the screen around the centre.
ink_right() {
  import -window root "$folder/$1.png" 2>/dev/null || return 1
  convert "$folder/$1.png" -crop "300x120+$left+$top" +repage -colorspace Gray -threshold 40% -negate \
    txt:- | awk -F'[,: ]+' '/#FFFFFF|white/ {if ($1 > m) m = $1} END {if (m) print m}'
}
right=
for _ in $(seq 60); do
  right=$(ink_right before)
  [ -n "$right" ] && break
  sleep 1
done
[ -n "$right" ] || fail "the text is not drawn"

# The text's middle, in window offsets: the ink starts at the view's centre.
textX=$((centreX + (right - 150) / 2))
textY=$((centreY - 6))
focus "$document"
click "$document" "$textX" "$textY"
sleep 1
click "$document" "$((centreX + right - 150 - 1))" "$textY"
sleep 2
xdotool type --delay 80 "abc"
sleep 1
click "$document" 200 560
settle "$document"

grown=$(ink_right typed)
[ -n "$grown" ] && [ "$grown" -ge $((right + 10)) ] ||
  fail "the typed text is not drawn: the ink ended at $right and now at ${grown:-nothing}"

save_as() {
  focus "$document"
  xdotool key ctrl+shift+s
  dialog=$(wait_window '^Save As$') || fail "no Save As dialog"
  focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$folder/$1"
  xdotool key Return
  document=$(wait_window "^${1//./\\.}\$") || fail "the document was not saved as $1"
}
save_as typed.kx3
value=$(python3 -c 'import sys, xml.etree.ElementTree as ET
print([t.findtext("value") for t in ET.parse(sys.argv[1]).getroot().iter("text")])' "$folder/typed.kx3")
case "$value" in
  *Noteabc*) ;;
  *) fail "the saved text is not the typed one: $value" ;;
esac

# Edit > Undo from the keyboard, then the old text is saved again.
focus "$document"
xdotool key ctrl+z
sleep 2
save_as undone.kx3
value=$(python3 -c 'import sys, xml.etree.ElementTree as ET
print([t.findtext("value") for t in ET.parse(sys.argv[1]).getroot().iter("text")])' "$folder/undone.kx3")
[ "$value" = "['Note']" ] || fail "Undo did not bring the old text back: $value"

focus "$document"
xdotool key ctrl+q
no_box 1 "Quit after saving"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the text was edited in place, saved as typed, and Undo brought the old one back"
