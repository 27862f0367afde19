#!/usr/bin/env bash
# host-contexts-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes points, a line and a plane with the tools of an empty document and
# lets the window draw them until they stand still, so that its context keeps them as display
# lists; then checks that the figure shows in every context that comes and goes:
# - File > Export... as a web page draws the figure into the page's picture offscreen, in a
#   context made for it that goes once the picture is written: the picture shows the line and the
#   plane, and the window still shows them as before;
# - the document saved, closed and opened again shows them in its new window, whose context is a
#   new one.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
plain_document
start_host "$folder/plain.kx3"
document=$(wait_window '^plain\.kx3') || fail "no document window appeared"
figure_by_tools "$document"
# The arrow tool, once the plane is made, so that no tool is waiting for clicks during the export.
settle "$document"
click "$document" 18 21
settle "$document"

# colours FILE [WINDOW]: "GREEN BLUE", how many pixels of the picture FILE (cut to the window,
# when given) are clearly green (the line's tube) and clearly blue (the plane).
colours() {
  local crop=()
  if [ $# -ge 2 ]; then
    eval "$(xdotool getwindowgeometry --shell "$2" 2>/dev/null)" || { echo "0 0"; return; }
    read -r X Y <<<"$(screen "$2" 0 0)"
    crop=(-crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage)
  fi
  convert "$1" "${crop[@]}" -depth 8 rgb:- 2>/dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
green = blue = 0
for i in range(0, len(data) - 2, 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    if g > r + 8 and g > b + 8:
        green += 1
    elif b > r + 8 and b > g + 8:
        blue += 1
print(green, blue)'
}

# window_shows NAME WINDOW: a screenshot kept as NAME, and the colours of WINDOW in it.
window_shows() {
  import -window root "$folder/$1.png" 2>/dev/null || { echo "0 0"; return; }
  colours "$folder/$1.png" "$2"
}

xdotool mousemove --window "$document" 750 700
read -r green blue <<<"$(window_shows drawn "$document")"
[ "$green" -gt 30 ] && [ "$blue" -gt 500 ] || fail "the window does not show the figure ($green green, $blue blue)"

export_as "$folder/figure.html"
# The page is written after its picture: once it is there, the picture is whole.
for _ in $(seq 120); do [ -s "$folder/figure.html" ] && break; sleep 0.5; done
[ -s "$folder/figure.html" ] && [ -s "$folder/figure_html.png" ] || fail "the export wrote no page and picture"
read -r pictureGreen pictureBlue <<<"$(colours "$folder/figure_html.png")"
[ "${pictureGreen:-0}" -gt 30 ] && [ "${pictureBlue:-0}" -gt 500 ] ||
  fail "the exported picture does not show the figure ($pictureGreen green, $pictureBlue blue)"

# near A B: whether A lies within 2 % of B.
near() { [ $((100 * ($1 - $2))) -le $((2 * $2)) ] && [ $((100 * ($2 - $1))) -le $((2 * $2)) ]; }
# The window draws on from what its own context keeps: the colours it showed before the export.
focus "$document"
settle "$document"
read -r afterGreen afterBlue <<<"$(window_shows exported "$document")"
near "$afterGreen" "$green" && near "$afterBlue" "$blue" ||
  fail "after the export the window shows $afterGreen green and $afterBlue blue pixels, not $green and $blue"

save_as fig.kx3
for _ in 1 2 3; do
  focus "$(visible '^fig\.kx3$' | head -1)"
  xdotool key ctrl+w
  wait_no_window '^fig\.kx3$' 20 && break
done
[ -z "$(visible '^fig\.kx3$')" ] || fail "fig.kx3 did not close"
open_file "$(named_application wide)" "$folder/fig.kx3"
document=$(wait_window '^fig\.kx3$') || fail "fig.kx3 did not open again"
# The sanitized build opens and draws slowly on a busy machine: the window is looked at until it
# shows the figure, within a bound.
shown=
for _ in $(seq 60); do
  xdotool mousemove --window "$document" 750 700
  read -r reopenedGreen reopenedBlue <<<"$(window_shows reopened "$document")"
  near "${reopenedGreen:-0}" "$green" && near "${reopenedBlue:-0}" "$blue" && { shown=1; break; }
  sleep 1
done
kill "$hostpid" "$wmpid" 2>/dev/null
wait "$hostpid" 2>/dev/null
[ -n "$shown" ] ||
  fail "the opened document shows $reopenedGreen green and $reopenedBlue blue pixels, not $green and $blue"
echo "the figure shows in the exported picture, in the window after it and in the window opened again"
