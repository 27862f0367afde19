#!/usr/bin/env bash
# host-settings-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, checks the user's settings across starts: Quit writes them into a folder
# of the home folder that only the user may enter, the next start reads them (the recent files
# survive a session that opens nothing), and without a home folder the program starts and quits
# and writes no settings anywhere. No start or quit writes on the console.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
mkdir -p "$folder/elsewhere"
cp "$applicationFolder/templates/Empty.kx3" "$folder/plain.kx3"
recent="<recent_files>$folder/plain.kx3</recent_files>"

quit() {
  focus "$1"
  xdotool key ctrl+q
  no_box "Quit with nothing changed"
  wait_exit
  quiet_console
}

# The first start, with a file: no settings yet, which is no failure.
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3$') || fail "plain.kx3 did not open"
settle "$document"
quit "$document"
[ -f "$settings" ] || fail "Quit wrote no settings"
[ "$(stat -c %a "$(dirname "$settings")")" = 700 ] || fail "the settings folder is open to others"
grep -q "$recent" "$settings" || fail "the file opened is not among the recent files"

# A start that opens nothing keeps the recent files it read.
start_host
document=$(wait_document '^Untitled 1$') || fail "no new document at start"
settle "$document"
quit "$document"
grep -q "$recent" "$settings" || fail "the recent files did not survive a restart: $(grep recent_files "$settings")"

# Without a home folder: nothing is read or written, here or at the root.
unset HOME
cd "$folder/elsewhere" || fail "no folder to start in"
start_host
document=$(wait_document '^Untitled 1$') || fail "no new document at a start without a home folder"
settle "$document"
quit "$document"
found=$(find "$folder/elsewhere" / -maxdepth 1 -name ".Tivra3D*" 2>/dev/null)
[ -z "$found" ] || fail "settings written without a home folder: $found"
kill "$wmpid" 2>/dev/null
echo "the settings are private, survive a restart and are not written without a home folder"
