#!/usr/bin/env bash
# host-layout-commands-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, View > Insert Page... of a new document shows the template dialog under
# its page title, and a double click on the template adds its page, which the window scrolls to.
# The saved file holds both pages.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# The View menu of the application window, in its offsets.
viewMenu=(97 8)
start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"
settle "$document"

# pages NAME: how many pages the saved file holds.
pages() { grep -c '^  <page>' "$folder/$1"; }

# View > Insert Page..., made again while no dialog showed.
shot before
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "View > Insert Page..." "no template dialog showed"
  open_menu "$application" "${viewMenu[@]}" p
  templates=$(wait_window '^Insert Page from Template$' 20) && break
done
[ -n "${templates:-}" ] || fail "View > Insert Page... showed no template dialog under its page title"
xdotool mousemove --window "$templates" 60 44 click --repeat 2 --delay 120 1
wait_no_window '^Insert Page from Template$' 20 || fail "a double click did not end the template dialog"
for _ in $(seq $((20 * patience))); do
  shot paged
  [ "$(compare -metric AE "$folder/before.png" "$folder/paged.png" null: 2>&1)" -gt 5000 ] && break
  pause 1
done
changed=$(compare -metric AE "$folder/before.png" "$folder/paged.png" null: 2>&1)
[ "$changed" -gt 5000 ] || fail "the window does not show the new page: $changed pixels changed"
save_as paged.kx3
[ "$(pages paged.kx3)" -eq 2 ] || fail "the saved file holds $(pages paged.kx3) pages after Insert Page, not 2"
quiet_console
kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
exit 0
