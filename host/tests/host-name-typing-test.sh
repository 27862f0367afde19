#!/usr/bin/env bash
# host-name-typing-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes a point with the point tool of an empty document without a base
# plane and types "A" with real key events: a name label is made and drawn next to the point.
# With the arrow tool the point is selected and "B" typed: the label grows. The saved file holds
# the point's name label with the text "AB".
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
no_second_tries "its point is that keys typed are taken"

# Offsets from the document window: the tool bar's buttons and the point.
arrowTool=(18 21)
pointTool=(52 21)
point=(300 300)

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"

read -r left top <<<"$(screen "$document" $((point[0] - 100)) $((point[1] - 100)))"
# ink NAME: how many near black pixels the 200 x 200 box around the point holds, where the name
# label is placed; the point itself is red and the empty view white.
ink() {
  grab_screen "$folder/$1.png" || return 1
  convert "$folder/$1.png" -crop "200x200+$left+$top" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $3 < 90 && $4 < 90 && $5 < 90 {n++} END {print n + 0}'
}
# typed KEY COUNT NAME: types the key once and polls, for 40 seconds, until the ink exceeds COUNT;
# prints the last count.
typed() {
  local now=0
  xdotool type --delay 80 "$1"
  for _ in $(seq $((40 * patience))); do
    now=$(ink "$3")
    [ "$now" -gt "$2" ] && break
    pause 1
  done
  echo "$now"
}

settle "$document"
focus "$document"
click "$document" "${pointTool[@]}"
click "$document" "${point[@]}"
settle "$document"
plain=$(ink made)

named=$(typed A "$plain" named)
[ "$named" -gt "$plain" ] || fail "no name label is drawn after typing A: $plain dark pixels before, $named after"

click "$document" "${arrowTool[@]}"
click "$document" "${point[@]}"
settle "$document" "${point[@]}"
selected=$(ink selected)
grown=$(typed B "$selected" grown)
[ "$grown" -gt "$selected" ] || fail "the label did not grow after typing B: $selected dark pixels before, $grown after"
echo "dark pixels around the point: $plain made, $named named, $selected selected, $grown after B"

save_as named.kx3
names=$("$python" -c 'import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
texts = {t.findtext("object_id"): t.findtext("value") for t in root.iter("text")}
print([texts.get(l.find("object_attributes").findtext("label_text"))
       for l in root.iter() if l.tag.startswith("label_of_")])' "$folder/named.kx3")
[ "$names" = "['AB']" ] || fail "the saved name label is not the typed one: $names"

focus "$document"
xdotool key ctrl+q
no_box "Quit after saving"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "a point just made and a selected point were named by typing, and the name was saved"
