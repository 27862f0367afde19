#!/usr/bin/env bash
# host-nets-and-arcs-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens from the command line a document holding a polyhedral net (the
# kernel's square face of the cube, edge 5, at the origin) and a half circle arc, with no message
# box and nothing on the console; checks on a screenshot that the net is drawn around the view's
# centre; saves the document under another name and finds both values there as they were read.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

net='(
  F(R(4,5),X(0,0,0),Q(1,0,0,0),D1)
)'
arc='(1,0,0,1)(0,1,0,1)(-1,0,0,1)'
{
  sed '/<\/document>/d' "$applicationFolder/templates/Empty.kx3"
  printf '  <polynet3>\n    <value>%s</value>\n  </polynet3>\n' "$net"
  printf '  <subconic3>\n    <value>%s</value>\n  </subconic3>\n</document>\n' "$arc"
} >"$folder/solids.kx3"

start_host "$folder/solids.kx3"
document=$(wait_document '^solids\.kx3$') || fail "solids.kx3 did not open"
no_box "opening solids.kx3"
settle "$document"

# The view's centre, in window offsets: its box runs from (95, 77) to (812, 643) of the window.
read -r left top <<<"$(screen "$document" $((453 - 150)) $((360 - 150)))"
xdotool mousemove --window "$document" 750 700
grab_screen "$folder/solids.png" || fail "no screenshot"
# Pixels of a 300 x 300 part of the screen around the centre that differ from its corner.
drawn=$(convert "$folder/solids.png" -crop "300x300+$left+$top" +repage txt:- |
  awk -F'[,: ]+' 'NR == 2 {corner = $NF} NR > 1 && $NF != corner {n++} END {print n + 0}')
[ "$drawn" -ge 2000 ] || fail "the net is not drawn around the view's centre: $drawn pixels"

save_as saved.kx3
saved=$(tr -d '\r' <"$folder/saved.kx3")
[[ $saved == *"<value>$net</value>"* ]] || fail "the net's value changed: $(grep -A3 '<polynet3>' "$folder/saved.kx3")"
[[ $saved == *"<value>$arc</value>"* ]] || fail "the arc's value changed: $(grep -A2 '<subconic3>' "$folder/saved.kx3")"

focus "$document"
xdotool key ctrl+q
no_box "Quit after Save As"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the net and the arc open, the net is drawn, and both are saved as they were read"
