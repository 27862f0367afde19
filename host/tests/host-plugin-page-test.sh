#!/usr/bin/env bash
# host-plugin-page-test.sh HOST FOLDER GL_DRIVER BROWSER: on the virtual display that the test's
# registration started, makes points, a line and a plane with the tools of an empty document,
# exports them as a web page with File > Export, and opens the page in the test browser: the
# standard plug-in shows the figure in its colours, and a drag on the line moves it.
set -u
host=$1
folder=$2
browser=$4
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
plain_document
start_host "$folder/plain.kx3"
window=$(wait_document '^plain\.kx3') || fail "no document window appeared"
settle "$window"
points=(299 241  549 241  419 461)
click "$window" 52 21
click "$window" "${points[@]:0:2}"; click "$window" "${points[@]:2:2}"; click "$window" "${points[@]:4:2}"
settle "$window"
click "$window" 85 21
click "$window" "${points[@]:0:2}"; click "$window" "${points[@]:2:2}"
settle "$window"
click "$window" 118 21
click "$window" "${points[@]:0:2}"; click "$window" "${points[@]:2:2}"; click "$window" "${points[@]:4:2}"
settle "$window"

# File > Export, with the page's path typed into its dialog.
menu_keys "$(named_application wide)" f e
exporter=$(wait_window '^Export$' 5) || fail "no export dialog"
enter_into "$exporter" "$folder/figure.html" || fail "the export dialog stayed"
# The page is written last: once it is there, the export has ended.
for name in figure.html figure_html.kx3 figure_html.png; do
  for _ in $(seq $((120 * patience))); do [ -s "$folder/$name" ] && break; pause 0.5; done
  [ -s "$folder/$name" ] || fail "the export wrote no $name"
done
for relation in line_by_two_points3 plane_by_three_points3; do
  grep -q "<$relation>" "$folder/figure_html.kx3" || fail "the exported document holds no $relation"
done
kill "$hostpid"
wait "$hostpid" 2>/dev/null
hostpid=

# The test browser answers no question whether it rests: the session's steps wait by time.
answersIdle=
host=$browser
start_host "$folder/figure.html"
# The first window of the browser's name may be one that is replaced before it shows: the page is
# the one whose offsets the pointer follows.
left=
for _ in $(seq $((30 * patience))); do
  page=$(wait_window '^Tivra Test Browser') || fail "the test browser showed no window"
  settle "$page"
  read -r left top <<<"$(screen "$page" 0 0)"
  read -r right bottom <<<"$(screen "$page" 10 10)"
  [ $((right - left)) -eq 10 ] && [ $((bottom - top)) -eq 10 ] &&
    eval "$(xdotool getwindowgeometry --shell "$page" 2>/dev/null)" && break
  left=
  pause 1
done
[ -n "$left" ] || fail "no window of the test browser took the pointer"
size="${WIDTH}x${HEIGHT}+$left+$top"
xdotool mousemove --window "$page" 5 5

# figure NAME: "GREEN BLUE PX PY" of the browser window's screenshot: how many pixels are clearly
# green (the line) and clearly blue (the plane), and the screen position of the lowest red point
# (0 0 without one).
figure() {
  grab_screen "$folder/$1.png" || { echo "0 0 0 0"; return; }
  convert "$folder/$1.png" -crop "$size" +repage ppm:- | "$python" -c '
import sys
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
width, height = int(fields[1]), int(fields[2])
pixels = data[at + 1:]
green = blue = 0
red = []
for i in range(width * height):
    r, g, b = pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]
    if g > r + 25 and g > b + 25:
        green += 1
    elif b > r + 40 and b > g + 40:
        blue += 1
    elif r > 150 and g < 90 and b < 90:
        red.append((i % width, i // width))
px = py = 0
if red:
    lowest = max(y for _, y in red)
    near = [(x, y) for x, y in red if lowest - y < 12]
    left = min(x for x, _ in near)
    near = [(x, y) for x, y in near if x - left < 12]
    px = sum(x for x, _ in near) // len(near) + int(sys.argv[1])
    py = sum(y for _, y in near) // len(near) + int(sys.argv[2])
print(green, blue, px, py)
' "$left" "$top"
}

# The sanitized build loads and draws slowly on a busy machine: the screen is looked at until it
# shows the figure, within a bound of time rather than of looks, which take long themselves.
shown=
deadline=$((SECONDS + 240 * patience))
while [ "$SECONDS" -lt "$deadline" ]; do
  read -r green blue px py <<<"$(figure before)"
  [ "${green:-0}" -gt 30 ] && [ "${blue:-0}" -gt 500 ] && [ "${px:-0}" -gt 0 ] && { shown=1; break; }
  running || fail "the test browser ended"
  pause 1
done
[ -n "$shown" ] || fail "the plug-in does not show the figure ($green green, $blue blue pixels, a red point at $px $py)"
grep -E "^(ERROR|WARNING):" "$folder/session$session.err" && fail "the plug-in wrote on the console"

# A drag of the lowest point with the arrow tool, down and to the right: the point follows. A
# press lost on a busy machine is made again.
moved=
for try in 1 2 3; do
  [ "$try" = 1 ] || made_again "the drag of the point at $px $py in the plug-in" "the point stayed, at ${px2:-no place} ${py2:-}"
  xdotool mousemove $((px - 1)) "$py"
  pause 0.5
  xdotool mousemove "$px" "$py"
  pause 0.5
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    pause 0.2
    xdotool mousemove $((px + 4 * step)) $((py + 3 * step))
  done
  pause 0.5
  xdotool mouseup 1
  xdotool mousemove --window "$page" 5 5
  deadline=$((SECONDS + 60 * patience))
  while [ "$SECONDS" -lt "$deadline" ]; do
    read -r green2 blue2 px2 py2 <<<"$(figure after)"
    [ "${px2:-0}" -gt 0 ] && [ $(((px2 - px) * (px2 - px) + (py2 - py) * (py2 - py))) -gt 100 ] && { moved=1; break 2; }
    pause 1
  done
done
kill "$hostpid" "$wmpid" 2>/dev/null
wait "$hostpid" 2>/dev/null
[ -n "$moved" ] || fail "the point did not follow the drag from ($px, $py): now at ($px2, $py2)"
echo "the exported page shows its figure in the plug-in, and a drag moves a point"
