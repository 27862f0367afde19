#!/usr/bin/env bash
# host-tooltips-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, makes a point with the point tool of an empty document without a base
# plane (so that nothing but the point is drawn in the view) and hovers over it: with the arrow tool
# a tooltip's text shows below the pointer, whole up to its last word, with the line tool the
# construction's prompt shows above it, and either goes when the pointer leaves the view. Over empty space the point tool's
# prompt shows above the pointer. The chosen tool's button is drawn on the light blue background of
# a chosen button, the other buttons on none.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons, the point, a place in the view away
# from it (the session parks the pointer on the page outside the view).
arrowTool=(18 21)
pointTool=(52 21)
lineTool=(85 21)
point=(419 461)
empty=(300 380)

plain_document
start_host "$folder/plain.kx3"
document=$(wait_document '^plain\.kx3') || fail "no document window appeared"

# text_pixels NAME LEFT TOP: how many pixels of the 260 x 30 box at the offset from the screen
# position px, py of the place hovered are as dark as a tooltip's letters; nothing else in the view
# is drawn that dark.
text_pixels() {
  convert "$folder/$1.png" -crop "260x30+$((px + $2))+$((py + $3))" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $3 < 90 && $4 < 90 && $5 < 90 {n++} END {print n + 0}'
}

# chosen_pixels NAME X Y: how many pixels of the 21 x 21 square around the window offset have the
# light blue of a chosen tool's button; no icon holds that colour.
chosen_pixels() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$3")"
  convert "$folder/$1.png" -crop "21x21+$((x - 10))+$((y - 10))" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $3 > 135 && $3 < 175 && $4 > 175 && $4 < 215 && $5 > 220 {n++} END {print n + 0}'
}

# hovered NAME LEFT TOP [X Y]: the pointer comes to rest on the point (or at X, Y), as a hand does,
# and shots are taken until the box shows letters (the toolkit may hold a tooltip back a moment).
hovered() {
  local n=0 x=${4:-${point[0]}} y=${5:-${point[1]}}
  xdotool mousemove --window "$document" $((x - 3)) "$y"
  pause 0.3
  xdotool mousemove --window "$document" "$x" "$y"
  for _ in $(seq $((20 * patience))); do
    pause 0.5
    grab_screen "$folder/$1.png" || fail "no screenshot $1"
    n=$(text_pixels "$1" "$2" "$3")
    [ "$n" -ge 40 ] && break
  done
  echo "$1: $n dark pixels" >>"$folder/pixels.txt"
  [ "$n" -ge 40 ]
}

# reach NAME: in the tooltip below the place hovered, how far its frame and its letters reach to the
# right, as "FRAME LETTERS" in screen columns. The frame's top and bottom edges are the rows with
# the most dark pixels (no line of letters is dark all along); the letters are the dark pixels
# between them, left of the frame's right edge. Empty when no frame shows there.
reach() {
  convert "$folder/$1.png" -crop "320x40+$((px - 4))+$((py + 14))" +repage -depth 8 txt:- |
    awk -F'[(),:]+' -v left=$((px - 4)) '
      NR > 1 && $4 < 90 && $5 < 90 && $6 < 90 { n++; xs[n] = $1; ys[n] = $2; dark[$2]++; if ($1 > right[$2] || !($2 in right)) right[$2] = $1 }
      END {
        most = 0
        for (y in dark) if (dark[y] > most) most = dark[y]
        top = -1; bottom = -1
        for (y in dark) if (dark[y] >= most - 2) { if (top < 0 || y + 0 < top) top = y + 0; if (y + 0 > bottom) bottom = y + 0 }
        if (most < 100 || bottom - top < 8) exit
        edge = right[top]
        letters = -1
        for (i = 1; i <= n; i++) if (ys[i] > top && ys[i] < bottom && xs[i] < edge && xs[i] > letters) letters = xs[i]
        print left + edge, left + letters
      }'
}

# left NAME LEFT TOP: with the pointer off the view, the box holds no letters once the screen
# stands still.
left() {
  xdotool mousemove --window "$document" "${parked[@]}"
  shot "$1"
  local n
  n=$(text_pixels "$1" "$2" "$3")
  echo "$1: $n dark pixels" >>"$folder/pixels.txt"
  [ "$n" -eq 0 ] || fail "the tooltip stayed after the pointer left the view: $n dark pixels"
}

settle "$document"
focus "$document"
read -r px py <<<"$(screen "$document" "${point[@]}")"
click "$document" "${pointTool[@]}"
click "$document" "${point[@]}"
# A click on the tool may be lost on a busy machine: the point is looked for until it is drawn,
# for a while before the clicks are made again, since a new point pulses and may show late.
made() {
  for _ in $(seq $((15 * patience))); do
    grab_screen "$folder/made.png" || fail "no screenshot made"
    colour_near made "${point[@]}" 6 red && return 0
    pause 1
  done
  return 1
}
for try in 1 2 3; do
  made && break
  [ "$try" = 3 ] && fail "no point was made"
  made_again "the point tool's clicks on its button and at ${point[*]}" "no point showed there"
  click "$document" "${pointTool[@]}"
  click "$document" "${point[@]}"
done
settle "$document" "${point[@]}"
chosen=$(chosen_pixels made "${pointTool[@]}")
others=$(( $(chosen_pixels made "${arrowTool[@]}") + $(chosen_pixels made "${lineTool[@]}") ))
[ "$chosen" -ge 40 ] && [ "$others" -eq 0 ] ||
  fail "the point tool's button is not drawn as the chosen one: $chosen light blue pixels on it, $others on the others"
left before 0 20
left before-above 16 -60

# The arrow tool's tooltip: below the pointer.
click "$document" "${arrowTool[@]}"
for try in 1 2 3; do
  hovered arrow 0 20 && break
  [ "$try" = 3 ] && fail "no tooltip below the pointer over the point with the arrow tool: $(cat "$folder/pixels.txt")"
  made_again "the click on the arrow tool's button, then the pointer over the point" "no tooltip showed below the pointer"
  click "$document" "${arrowTool[@]}"
done
# Its box is as wide as its text measured: the whole text "Click to select, drag to move" shows on
# its one line, its last letter a pixel or two from the frame. A box a pixel narrower than the text
# wraps the last word onto a second line that the box cuts off, leaving a blank run as wide as it.
whole=
for _ in $(polls 10); do
  read -r frame letters <<<"$(reach arrow)"
  echo "arrow: frame to column ${frame:-none}, letters to ${letters:-none}" >>"$folder/pixels.txt"
  [ -n "$frame" ] && [ "$letters" -ge $((frame - 4)) ] && whole=1 && break
  pause 0.5
  grab_screen "$folder/arrow.png" || fail "no screenshot arrow"
done
[ -n "$whole" ] || fail "the arrow tool's tooltip does not show its whole text: $(tail -1 "$folder/pixels.txt")"
left arrow-left 0 20

# The line tool's prompt: above and to the right of the pointer.
click "$document" "${lineTool[@]}"
for try in 1 2 3; do
  hovered line 16 -60 && break
  [ "$try" = 3 ] && fail "no prompt above the pointer over the point with the line tool: $(cat "$folder/pixels.txt")"
  made_again "the click on the line tool's button, then the pointer over the point" "no prompt showed above the pointer"
  click "$document" "${lineTool[@]}"
done
left line-left 16 -60

# The point tool's prompt over empty space: nothing is under the pointer, and the free point in
# space asks for a click.
read -r px py <<<"$(screen "$document" "${empty[@]}")"
left before-empty 16 -60
click "$document" "${pointTool[@]}"
for try in 1 2 3; do
  hovered empty 16 -60 "${empty[@]}" && break
  [ "$try" = 3 ] && fail "no prompt above the pointer over empty space with the point tool: $(cat "$folder/pixels.txt")"
  made_again "the click on the point tool's button, then the pointer over empty space" "no prompt showed above the pointer"
  click "$document" "${pointTool[@]}"
done
left empty-left 16 -60

kill "$hostpid" 2>/dev/null
kill "$wmpid" 2>/dev/null
echo "tooltips show over the point with the arrow and line tools and over empty space with the point tool, and go when the pointer leaves"
