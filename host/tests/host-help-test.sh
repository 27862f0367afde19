#!/usr/bin/env bash
# host-help-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's registration
# started, and with a home folder of its own, uses the Help menu, the help pane and the template
# dialog as a user does and checks what the windows show:
# - the Help menu's pane item hides and shows the help pane, which shows the arrow tool's help,
#   and after the point tool is clicked on the tool bar the point tool's;
# - Help > About shows the about text and closes with OK; Help > Quick Start and Help > Tutorial
#   hand the opener the addresses of their pages in the application folder, which exist;
# - File > New from Template... lists the template, preselected, and a double click on it opens a
#   new document from it;
# - Quit stores the help pane's place, where the next start shows it; nothing is written on the
#   console.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# The desktop's opener, in place of the browser: it notes each address it is given.
mkdir -p "$folder/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened.txt"\n' "$folder" >"$folder/bin/xdg-open"
chmod +x "$folder/bin/xdg-open"
export PATH="$folder/bin:$PATH"

# menu KEY ITEM: opens a menu of the strip with Alt and its letter, and picks the item by its own.
menu() {
  local bar
  bar=$(named_application wide) || fail "no application window"
  menu_keys "$bar" "$1" "$2"
}

# picture PANE: the size, as WxH, of the tool's picture at the top left of the help pane, from
# the pixels of the pictures' ink, (32, 32, 32).
picture() {
  focus "$1"
  import -window "$1" "$folder/pane.png" 2>/dev/null || return 1
  convert "$folder/pane.png" -crop 36x36+0+0 +repage -fill white -fuzz 4% +opaque "rgb(32,32,32)" \
    -trim -format "%wx%h" info: 2>/dev/null
}

# shows_tool PANE WHAT: the pane comes to show the picture of the arrow (tall) or of the point
# (a small disk).
shows_tool() {
  local size
  for _ in $(seq "$(polls 20)"); do
    size=$(picture "$1")
    case "$2:$size" in
    arrow:1[5-9]x2[4-8]) return 0 ;;
    point:1[0-4]x1[0-4]) return 0 ;;
    esac
    pause 0.5
  done
  fail "the help pane does not show the $2 tool's help (its picture is $size)"
}

place() { xdotool getwindowgeometry "$1" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }

# The first start shows the pane where the help window first goes, with nothing stored.
start_host
document=$(wait_document '^Untitled 1$') || fail "no new document at start"
help=$(wait_window '^Help$') || fail "no help pane at the first start"
settle "$document"

# The Help menu's item hides the pane, and shows it again with the arrow tool's help.
menu h p
wait_no_window '^Help$' 20 || fail "the Help menu's pane item did not hide the pane"
menu h p
help=$(wait_window '^Help$' 20) || fail "the Help menu's pane item did not show the pane"
shows_tool "$help" arrow

# The point tool picked on the tool bar: the pane follows.
click "$document" 52 21
shows_tool "$help" point
shown=$(place "$help")

# Help > About: the about text, closed with OK.
menu h a
about=$(wait_window '^About Tivra 3D$' 20) || fail "Help > About showed no about box"
about_text() {
  import -window "$about" "$folder/about.png" || return 1
  [ "$(convert "$folder/about.png" -colorspace Gray -threshold 40% -format "%[fx:round((1-mean)*w*h)]" info:)" -gt 300 ]
}
wait_until "the about box's text" about_text
eval "$(xdotool getwindowgeometry --shell "$about")"
click "$about" $((WIDTH - 50)) $((HEIGHT - 27))
wait_no_window '^About Tivra 3D$' 20 || fail "OK did not close the about box"

# opens ITEM FILE: the Help menu's item of ITEM hands the opener the address of FILE in the
# application folder, which exists.
opens() {
  local expected="file://$(realpath "$applicationFolder")/$2" given
  : >"$folder/opened.txt"
  menu h "$1"
  for _ in $(seq 40); do
    given=$(tail -1 "$folder/opened.txt")
    [ -n "$given" ] && break
    pause 0.5
  done
  [ "$given" = "$expected" ] || fail "Help's item $1 opened \"$given\", not $expected"
  [ -s "$applicationFolder/$2" ] || fail "the page $2 is not in the application folder"
}
opens q docs/user_manual.pdf
opens t tutorials/index.html

# File > New from Template...: the template is listed and preselected; a double click opens it.
menu f t
templates=$(wait_window '^New from Template$' 20) || fail "File > New from Template... showed no dialog"
first_row() {
  import -window "$templates" "$folder/templates.png" &&
    [ "$(convert "$folder/templates.png" -format "%[fx:p{60,44}.b > p{60,44}.r + 0.2 ? 1 : 0]" info:)" = 1 ]
}
wait_until "the template dialog's preselected first row" first_row
[ "$(convert "$folder/templates.png" -format "%[fx:p{60,64}.b > p{60,64}.r + 0.2 ? 1 : 0]" info:)" = 0 ] \
  || fail "the template dialog shows a second row preselected"
focus "$templates"
approach "$templates" 60 44
xdotool click --repeat 2 --delay 120 1
wait_no_window '^New from Template$' 20 || fail "a double click did not end the template dialog"
second=$(wait_window '^Untitled 2$' 30) || fail "no new document from the template"

# Quit stores the pane's place; the next start shows it there.
focus "$second"
xdotool key ctrl+q
no_box "Quit with nothing changed"
wait_exit
quiet_console
grep -A3 "<object_id>help_window</object_id>" "$settings" | grep -q "<x>" \
  || fail "the settings hold no place of the help window"

start_host
help=$(wait_window '^Help$') || fail "no help pane at the second start"
document=$(wait_document '^Untitled 1$') || fail "no new document at the second start"
settle "$document"
[ "$(place "$help")" = "$shown" ] || fail "the help pane came back at $(place "$help"), not at $shown"
focus "$document"
xdotool key ctrl+q
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the help pane follows the tools, the about box and the template dialog work, the pane keeps its place"
