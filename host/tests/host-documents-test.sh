#!/usr/bin/env bash
# host-documents-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, and with a home folder of its own, opens, changes, saves and quits as a
# user does and checks what the windows, the message boxes and the files then show:
# - files that cannot be opened, given at start or chosen with File > Open, are each reported in a
#   message box, and the changed document that was open stays as it was; a file read only in part
#   opens after a warning;
# - Quit with a changed document asks: Cancel keeps the program, the document and its changes,
#   and writes no settings; Don't Save quits without writing the document;
# - a file opened while only the untouched new document is open takes its place, and opening it
#   again only brings its window forward;
# - after only drags, Quit asks nothing, and a normal start and quit write nothing on the console.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# A document to work on, and files that are no document: damaged text, a picture, a settings
# file, elements nested beyond the reader's depth, and a file beyond its size.
cp "$applicationFolder/templates/Empty.kx3" "$folder/fig.kx3"
printf '<document><page>' >"$folder/damaged.kx3"
convert -size 8x8 xc:red "png:$folder/picture.kx3"
cp "$applicationFolder/etc/settings.kx3" "$folder/settings.kx3"
"$python" -c "import sys; sys.stdout.write('<document>' + '<page>' * 300 + '</page>' * 300 + '</document>')" >"$folder/deep.kx3"
printf '<document>' >"$folder/big.kx3"
truncate -s 65M "$folder/big.kx3"
unreadable=(damaged picture settings deep big)
# A document with a value it does not know: opened, with a warning.
sed 's|<document>|<document><no_such_value>1</no_such_value>|' "$folder/fig.kx3" >"$folder/partial.kx3"
# The points clicked land on the base plane.
points() { grep -c "<free_point_on_plane3>" "$folder/fig.kx3"; }

# Each file given at start that cannot be opened is reported on its own.
files=()
for name in "${unreadable[@]}"; do files+=("$folder/$name.kx3"); done
start_host "${files[@]}"
for name in "${unreadable[@]}"; do answer_box Return "$name.kx3 given at start"; done
no_box "after the files given at start"
application=$(wait_window '^Tivra 3D$') || fail "no application window"
[ -z "$(visible '\.kx3')" ] || fail "a window shows a file that could not be opened"

# A changed document stays as it is when another file cannot be opened, and keeps its tool when
# another document opens beside it.
open_file "$application" "$folder/fig.kx3"
document=$(wait_document '^fig\.kx3$') || fail "fig.kx3 did not open"
settle "$document"
click "$document" 52 21
click_took "$document" 299 241 shown_window '^fig\.kx3\*$' >/dev/null ||
  fail "the new point does not mark the document changed"
for name in damaged picture; do
  open_file "$document" "$folder/$name.kx3"
  answer_box Return "$name.kx3 chosen with File > Open"
  [ -n "$(visible '^fig\.kx3\*$')" ] || fail "the changed document went when $name.kx3 could not be opened"
done

open_file "$document" "$folder/partial.kx3"
answer_box Return "partial.kx3, which opens with a warning"
wait_window '^partial\.kx3$' >/dev/null || fail "partial.kx3 did not open after its warning"
[ -n "$(visible '^fig\.kx3\*$')" ] || fail "the changed document went when partial.kx3 opened"

# Quit asks about the change; Cancel keeps everything and writes no settings.
focus "$document"
xdotool key ctrl+q
answer_box Escape "Quit with a changed document"
no_box "after Cancel"
running || fail "Cancel ended the program"
[ -n "$(visible '^fig\.kx3\*$')" ] || fail "Cancel closed the changed document"
[ -e "$settings" ] && fail "the settings were written although Quit was cancelled"

# Saved, changed again, and not saved at Quit: the file keeps what was saved.
focus "$document"
xdotool key ctrl+s
wait_window '^fig\.kx3$' 20 >/dev/null || fail "Save left the document marked changed"
[ "$(points)" -eq 1 ] || fail "the saved file holds $(points) points, not 1"
focus "$document"
click_took "$document" 549 241 shown_window '^fig\.kx3\*$' >/dev/null ||
  fail "the second point does not mark the document changed"
focus "$document"
xdotool key ctrl+q
answer_box d "Quit with a changed document, not saved"
wait_exit
[ "$(points)" -eq 1 ] || fail "Don't Save wrote the document: $(points) points"
grep -q "<recent_files>$folder/partial.kx3;$folder/fig.kx3</recent_files>" "$settings" \
  || fail "the recent files are not the documents opened: $(grep recent_files "$settings")"

# The untouched new document of a start gives way to the file opened, which starts with the
# default tool, the arrow; opening that file again only brings it forward; dragging its point
# leaves it unchanged, so Quit asks nothing.
start_host
untitled=$(wait_document '^Untitled 1$') || fail "no new document at start"
settle "$untitled"
open_file "$untitled" "$folder/fig.kx3"
document=$(wait_document '^fig\.kx3$') || fail "fig.kx3 did not open over the new document"
wait_no_window '^Untitled 1' 20 || fail "the untouched new document stayed beside the file opened"
open_file "$document" "$folder/fig.kx3"
no_box "opening an open, unchanged file again"
[ "$(visible '^fig\.kx3' | wc -l)" -eq 1 ] || fail "opening fig.kx3 again opened a second window"
drag 299 241 50 50
eval "$(xdotool mousemove --window "$document" 349 291 getmouselocation --shell)"
xdotool mousemove --window "$document" "${parked[@]}"
dragged() {
  grab_screen "$folder/dragged.png" || return 1
  [ "$(convert "$folder/dragged.png" -crop 7x7+$((X - 3))+$((Y - 3)) +repage -fx "(r-g)>0.25" -format "%[fx:maxima]" info:)" = 1 ]
}
wait_until "the point's drag" dragged
[ -z "$(visible '^fig\.kx3\*$')" ] || fail "the drag marked the document changed"
focus "$document"
xdotool key ctrl+q
no_box "Quit after drags"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "unreadable files are reported and lose nothing; Quit asks only about changes"
