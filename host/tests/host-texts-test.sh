#!/usr/bin/env bash
# host-texts-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's registration
# started, opens from the command line a document whose 3D view holds a text, checks on a
# screenshot that the text is drawn in dark ink at its place (its lower left corner at the view's
# centre) and nowhere else around it, saves the document under another name and finds its markup
# there as it was, and quits with nothing on the console.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

markup='A&lt;ts3ind&gt;1&lt;/ts3ind&gt; = 2'
sed "s|</document>|<text><value>${markup//&/\\&}</value><x>0</x><y>0</y></text></document>|" \
  "$applicationFolder/templates/Empty.kx3" >"$folder/label.kx3"
grep -q "<value>$markup</value>" "$folder/label.kx3" || fail "the document to open holds no text"

start_host "$folder/label.kx3"
document=$(wait_document '^label\.kx3$') || fail "label.kx3 did not open"

# The view's centre, in window offsets: its box runs from (95, 77) to (812, 643) of the window.
centreX=453
centreY=360
read -r left top <<<"$(xdotool mousemove --window "$document" $((centreX - 150)) $((centreY - 60)) getmouselocation --shell |
  sed -n 's/^[XY]=//p' | tr '\n' ' ')"
xdotool mousemove --window "$document" 750 700
# Dark pixels of a 300 x 120 part of the screen around the centre, as "x y" from its corner.
dark() {
  grab_screen "$folder/texts.png" || return 1
  convert "$folder/texts.png" -crop "300x120+$left+$top" +repage -colorspace Gray -threshold 40% -negate \
    txt:- | awk -F'[,: ]+' '/#FFFFFF|white/ {print $1, $2}'
}
# The sanitized build draws slowly: the picture is looked at until the text shows.
ink=
for _ in $(seq $((60 * patience))); do
  ink=$(dark)
  [ -n "$ink" ] && break
  pause 1
done
[ -n "$ink" ] || fail "no dark ink around the view's centre"
read -r minX maxX minY maxY <<<"$(echo "$ink" | awk 'NR == 1 {a = c = $1; b = d = $2}
  {if ($1 < a) a = $1; if ($1 > c) c = $1; if ($2 < b) b = $2; if ($2 > d) d = $2} END {print a, c, b, d}')"
# The text stands right of and above the centre (150, 60 of the part), one short line high.
[ "$minX" -ge 148 ] && [ "$minX" -le 156 ] || fail "the text does not start at the view's centre: x $minX to $maxX"
[ "$maxY" -ge 50 ] && [ "$maxY" -le 62 ] || fail "the text does not stand on the view's centre: y $minY to $maxY"
[ $((maxX - minX)) -ge 15 ] && [ $((maxX - minX)) -le 120 ] && [ $((maxY - minY)) -le 30 ] ||
  fail "the ink is no short line of text: x $minX to $maxX, y $minY to $maxY"

# Save As keeps the markup as it was read.
save_as saved.kx3
grep -q "<value>$markup</value>" "$folder/saved.kx3" || fail "the saved text's markup changed: $(grep -A1 '<text>' "$folder/saved.kx3")"

focus "$document"
xdotool key ctrl+q
no_box "Quit after Save As"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the text is drawn at its place and saved as it was read"
