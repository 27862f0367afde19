#!/usr/bin/env bash
# host-drop-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's registration
# started, another program drags a saved document onto the application window, as from a file
# manager, and the document opens in a window of its own; File > Print... to a PDF file prints
# its one page with what the document shows; the console stays quiet.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
peer=$(dirname "$host")/kx3de-drag-peer
[ -x "$peer" ] || fail "no drag peer program beside the host"

cp "$applicationFolder/templates/Empty.kx3" "$folder/dropped.kx3"
start_host
application=$(wait_window '^Tivra 3D$') || fail "no application window"
document=$(wait_document '^Untitled 1') || fail "no document window"
settle "$document"

# The peer's window sits below the application strip; a press in it starts the drag.
"$peer" 900 500 source "$folder/dropped.kx3" >"$folder/peer.out" 2>"$folder/peer.err" {toInput}>&- {fromInput}<&- {never}<&- &
peerpid=$!
peer_says() { grep -q "$1" "$folder/peer.out"; }
within 30 peer_says ready || fail "the drag peer did not start"

# drags_ended: how many drags the peer has ended (it says so once the drop was answered).
drags_ended() { grep -c '^drag ' "$folder/peer.out"; }
more_drags_than() { [ "$(drags_ended)" -gt "$1" ]; }

# drag_onto_application: the peer's window pressed, the pointer carried onto the middle of the
# application window's strip and let go there, as a hand drags a file from a file manager; answers
# once the peer has ended the drag. The button is let go once the host rests: a release that comes
# before the host has answered the pointer's arrival ends the drag where the peer saw it last, and
# the data the host then asks for is gone with the drag.
drag_onto_application() {
  local before x y
  before=$(drags_ended)
  eval "$(xdotool getwindowgeometry --shell "$application")"
  x=$((X + WIDTH / 2))
  y=$((Y + 10))
  xdotool mousemove 960 560
  pause 0.3
  xdotool mousedown 1
  for step in $(seq 1 10); do
    xdotool mousemove $((960 + (x - 960) * step / 10)) $((560 + (y - 560) * step / 10))
    pause 0.1
  done
  pause 0.5
  xdotool mousemove $((x + 1)) $((y + 1))
  rest
  pause 0.5
  rest
  xdotool mouseup 1
  within 30 more_drags_than "$before"
}

# A drag the host did not take (the peer may start it late on a busy machine, or the host see the
# release first) leaves no window for the document: it is made again.
dropped=
for attempt in 1 2 3; do
  drag_onto_application || echo "the peer did not end drag $attempt" >&2
  rest
  dropped=$(within 20 shown_window '^dropped\.kx3$') && break
  [ "$attempt" = 3 ] ||
    made_again "the drag of the document onto the application window" \
      "no window for it showed; the peer said: $(tr '\n' ' ' <"$folder/peer.out")"
done
[ -n "$dropped" ] || fail "the dropped document did not open after three drags"
kill "$peerpid" 2>/dev/null

# Printing goes to a PDF file, the print dialog's choice where no printer is set up.
document=$dropped
focus "$document"
xdotool key ctrl+p
dialog=$(wait_window '^Print' 60) || fail "no print dialog"
focus "$dialog"
xdotool key Return
wait_no_window '^Print' 60 || fail "the print dialog stayed"
pdf=
for _ in $(seq 120); do
  pdf=$(find "$HOME" "$PWD" -maxdepth 1 -name 'print.pdf' 2>/dev/null | head -1)
  [ -n "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1 && break
  pause 0.5
done
[ -n "$pdf" ] || fail "no PDF was printed"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "the PDF has $pages pages, not 1"
pdftoppm -r 20 -png -singlefile "$pdf" "$folder/printed" || fail "the PDF cannot be read"
colours=$(convert "$folder/printed.png" -format %k info:)
[ "$colours" -gt 1 ] || fail "the printed page is blank"

focus "$application"
xdotool key ctrl+q
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "passed"
