#!/usr/bin/env bash
# host-revert-and-view-changes-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the
# test's registration started, and with a home folder of its own, reverts a document and changes
# how its view is looked at, as a user does, and checks what the windows then show:
# - a new document saved as a.kx3, given a point and reverted to the saved file with File > Revert
#   to Saved, answered Yes, is listed once in Window > Documents, whose item brings it forward;
# - on the saved document, Center View on Selection from a point's contextual menu, and Slow from
#   the Auto-Rotation choices of the view's own menu, each mark the document changed, and Close then
#   asks;
# - the console stays quiet.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the point and an empty place of the view's background, which
# stays empty once the view is centred on the point.
point=(299 241)
background=(454 120)

# documents_list: Window > Documents opened from the application window's menu bar; sets submenu to
# the list's window, which stays open, and height to its height. A key lost on a busy machine is
# typed again once the menus have gone.
documents_list() {
  local strip before new w HEIGHT
  strip=$(named_application wide) || fail "no application window"
  submenu=
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "Alt+W, D for Window > Documents" "its list did not open"
    focus "$strip"
    before=$(windows_now)
    xdotool key alt+w
    if menus_beyond "$before" 1; then
      pause 0.5
      new=$(beyond "$before")
      xdotool key d
      if menus_beyond "$before" 2; then
        for w in $(beyond "$before"); do
          [ "$w" = "$new" ] || submenu=$w
        done
        eval "$(xdotool getwindowgeometry --shell "$submenu")"
        height=$HEIGHT
        return 0
      fi
    fi
    xdotool key Escape Escape
    rest
  done
  fail "Window > Documents did not open"
}

# marked_and_close_asks WHAT: the document's title shows it changed after WHAT, and Close asks
# about the change; Cancel keeps it open.
marked_and_close_asks() {
  document=$(wait_window '^a\.kx3\*$' 20) || fail "$1 does not mark the document changed"
  focus "$document"
  xdotool key ctrl+w
  answer_box Escape "Close after $1"
  [ -n "$(visible '^a\.kx3\*$')" ] || fail "Cancel closed the document changed by $1"
}

# save: the document saved under its name, its title unmarked again.
save() {
  focus "$document"
  xdotool key ctrl+s
  document=$(wait_window '^a\.kx3$' 20) || fail "Save left the document marked changed"
}

start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"
settle "$document"
save_as a.kx3

# With a.kx3 alone, the list holds one item: its height is what the list must keep.
documents_list
alone=$height
xdotool key Escape Escape
rest

# A point, then File > Revert to Saved, answered Yes: a.kx3 as saved, without the point.
make_point "${point[@]}" || fail "the point is not drawn"
wait_window '^a\.kx3\*$' 20 >/dev/null || fail "the point does not mark the document changed"
menu_keys "$(named_application wide)" f d
answer_box y "Revert to Saved"
document=$(wait_document '^a\.kx3$') || fail "the reverted document did not show"
wait_no_window '^a\.kx3\*$' 20 || fail "the changed document stayed after Revert to Saved"

# Window > Documents lists a.kx3 once; its item brings the document forward.
documents_list
[ "$height" -eq "$alone" ] ||
  fail "Window > Documents lists more than a.kx3 after Revert to Saved: $height pixels high, $alone before"
xdotool key Return
rest
forward() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(shown_window '^a\.kx3$')" ]; }
wait_until "a.kx3 to come forward from Window > Documents" forward
quiet_console

# A point saved with the document, then centred on from its menu: marked, and Close asks.
settle "$document"
make_point "${point[@]}" || fail "the second point is not drawn"
save
for _ in 1 2 3; do
  context_keys "${point[@]}" v
  within 20 shown_window '^a\.kx3\*$' >/dev/null && break
  xdotool key Escape Escape
done
marked_and_close_asks "Center View on Selection"

# Saved again, then Auto-Rotation > Slow from the view's own menu: marked, and Close asks.
save
for _ in 1 2 3; do
  context_keys "${background[@]}" a s
  within 20 shown_window '^a\.kx3\*$' >/dev/null && break
  xdotool key Escape Escape
done
marked_and_close_asks "Auto-Rotation > Slow"

focus "$document"
xdotool key ctrl+q
answer_box d "Quit with a changed document, not saved"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "a reverted document is listed once and comes forward; centring and a spin mark the document"
