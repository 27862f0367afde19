#!/usr/bin/env bash
# host-hide-show-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes a point with the point tool of a new document. Hide/Show from the
# point's contextual menu hides it; Show Hidden Objects from the menu of the view's background
# shows it again, and the saved view shows the page's hidden layer.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the point and an empty place of the view's background.
point=(299 241)
background=(454 120)

start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"

settle "$document"
make_point "${point[@]}" || fail "the point is not drawn"

# context_item X Y KEY NAME WANT: a right click at the offset, then the item of KEY in the menu
# that shows, made again while the point is not drawn as WANT (shown or hidden).
context_item() {
  local attempt
  for attempt in 1 2 3; do
    [ "$attempt" = 1 ] || made_again "the contextual menu's item $3 at $1 $2" "the point was not drawn $5"
    context_keys "$1" "$2" "$3"
    within 20 drawn_as "$4" "$5" && return 0
    xdotool key Escape Escape
  done
  return 1
}

# drawn_as NAME shown|hidden: a screenshot kept under NAME draws the point so.
drawn_as() {
  shot "$1"
  if colour_near "$1" "${point[@]}" 8 red; then [ "$2" = shown ]; else [ "$2" = hidden ]; fi
}

context_item "${point[@]}" d hidden hidden || fail "Hide/Show from the point's menu did not hide it"
context_item "${background[@]}" h shown shown || fail "Show Hidden Objects from the view's menu did not show the point"

save_as shown.kx3
# The view lists the page's two layers, the default and the hidden one.
grep -q '<layers>[^< ]* [^< ]*</layers>' "$folder/shown.kx3" || fail "the saved view does not show the hidden layer"
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
