#!/usr/bin/env bash
# host-large-document-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens from the command line a document of 10,000 free points in space
# with 5,000 lines through two of them and 1,000 planes through three, waits until its window
# is drawn, and quits: no question is asked, the session ends with success and writes nothing on the
# console. Only that it finishes is bounded, generously: the sanitized build reads and draws
# slowly.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

"$python" "$(dirname "$0")/many-points-document.py" "$applicationFolder/templates/Empty.kx3" "$folder/large.kx3" \
  10000 lines planes
[ "$(grep -o '<free_point_in_space3>' "$folder/large.kx3" | wc -l)" -eq 10000 ] ||
  fail "the document to open holds no 10,000 points"

start_host "$folder/large.kx3"
document=$(wait_window '^large\.kx3$' 400) || fail "large.kx3 did not open"
# The window is black until its views have drawn the figure.
drawn() {
  import -window "$document" "$folder/large.png" 2>/dev/null &&
    [ "$(convert "$folder/large.png" -colorspace Gray -format "%[fx:mean>0.3]" info:)" = 1 ]
}
within 300 drawn || fail "large.kx3 was not drawn"
no_box "opening large.kx3"
focus "$document"
xdotool key ctrl+q
no_box "Quit with the large document unchanged"
wait_exit 300
quiet_console
kill "$wmpid" 2>/dev/null
echo "the document of 16,000 objects opened, showed and quit without a question"
