# Sourced by the host's window tests once the host and the test's folder are set: gives the test
# a home folder of its own below the folder (emptied first) and a window manager, then starts
# sessions of the host on the test's display, finds its windows and message boxes, and types and
# clicks in them. Windows are polled rather than waited for: a window may close during a search.
# Each click, key or drag is made once the host rests (it has taken every event sent before and done
# the work they caused, as it answers when asked), and a step that shows what it did is looked at
# once the host rests again, and made again when it did not take: on a busy machine a focus change
# can reach the host after the test's next moves, which then lose their press. Each try after the
# first says so (made_again); a test whose point is that input is taken makes none (no_second_tries).
# Bounds are generous, in seconds, since the sanitizer build starts and draws slowly, and count only
# while the host rests (a host still working is waited for, up to a hard bound of hardBounds times
# the bound); a slower machine raises them all by one setting, the integer factor
# TIVRA_WINDOW_TEST_PATIENCE that the tests' registration hands over.
rm -rf "$folder"
mkdir -p "$folder/home"
export HOME=$folder/home
settings=$HOME/.Tivra3D-2.1/settings.kx3
applicationFolder=$(cd "$(dirname "$host")/.." && pwd)
openbox >/dev/null 2>&1 &
wmpid=$!
session=0
hostpid=
patience=${TIVRA_WINDOW_TEST_PATIENCE:-1}
hardBounds=4
# The system's interpreter by its path: a version manager's launcher in front of python3 can cost
# seconds per start on a busy machine, and the screen is looked at through it many times.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# One process of our own, for the whole test, moves the pointer, types, finds windows and looks at the
# screen (x-input.py serve): a program started for each move, key or look costs more CPU than the host
# itself on a busy machine. It ends with the test: its input ends, or it finds its starter gone.
coproc X_INPUT { exec "$python" "$(dirname "${BASH_SOURCE[0]}")/x-input.py" serve; }
# Copies of the coprocess's descriptors stay open in pipelines and command substitutions, which bash
# closes its own in; started programs are given neither.
exec {toInput}>&"${X_INPUT[1]}" {fromInput}<&"${X_INPUT[0]}"

# x_request WORD...: the words sent to the input process; its output and messages printed, its
# status answered. The whole answer is read before any is printed, so a reader that stops early
# (head -1) leaves none for the next request. Requests go one at a time: the tests ask from one
# shell, never from two at once.
x_request() {
  local line status= output=() errors=()
  printf '%s\n' "$#" "$@" >&"$toInput" || fail "the input process is gone"
  while IFS= read -r -u "$fromInput" line; do
    case $line in
      o*) output+=("${line:1}") ;;
      e*) errors+=("${line:1}") ;;
      s*) status=${line:1} && break ;;
    esac
  done
  [ -n "$status" ] || fail "the input process ended"
  [ ${#output[@]} -eq 0 ] || printf '%s\n' "${output[@]}"
  [ ${#errors[@]} -eq 0 ] || printf '%s\n' "${errors[@]}" >&2
  return "$status"
}

# xdotool COMMAND...: the command, with xdotool's words and meaning, done by the input process.
xdotool() { x_request "$@"; }

# screen_picture COMMAND...: a look at the screen by screen-picture.py, done by the input process.
screen_picture() { x_request picture "$@"; }

# pause SECONDS: a wait without a program started for it: a read of a pipe that never delivers.
exec {never}<> <(:)
pause() { read -r -t "$1" -u "$never" _ || :; }
# A document window's tool bar, in its offsets: how far down and right its buttons reach; its 3D
# view, left, top, right and bottom; a place on its page off the view where the pointer disturbs no
# picture.
toolBar=(37 812)
view=(95 77 812 643)
parked=(750 700)

# polls SECONDS: how many half-second polls a bound of SECONDS gives, raised by the patience.
polls() { echo $(($1 * patience * 2)); }

# rest [BOUND]: until the host has taken every event sent to it so far and done the work they
# caused, as it answers when asked (x-input.py's idle), for as long as it works, up to BOUND seconds
# (600, raised by the patience, without one); fails the test when it neither answers nor works, or
# works past the bound. Answers 0 when it had been working (its answer took longer than a moment),
# 1 when it was at rest, and with a BOUND, 2 when it still worked at the bound. A test of a program
# that answers no such question empties answersIdle, and its steps wait by time.
answersIdle=1
rest() {
  local asked=$SECONDS why status=0
  [ -n "$answersIdle" ] || { pause 0.5; return 1; }
  [ -n "$hostpid" ] && running || return 1
  why=$(x_request idle "$hostpid" "${1:-$((600 * patience))}" 2>&1 >/dev/null) || status=$?
  if [ "$status" -ne 0 ] && running; then
    [ "$status" -eq 2 ] && [ $# -gt 0 ] && return 2
    fail "the host did not come to rest: $why"
  fi
  [ $((SECONDS - asked)) -gt $((5 * patience)) ]
}

# made_again WHAT WHY: says on the error output, in the form ./test counts (made-again.py), that the
# action WHAT is made again since the try before showed WHY; every try after the first says so. In a
# test that makes no action again, the test fails here instead. The error output, since a step may
# run in a command substitution, which keeps its output.
secondTriesRefused=
made_again() {
  [ -z "$secondTriesRefused" ] || fail "$1 was lost ($2), and this test makes no action again: $secondTriesRefused"
  "$python" "$(dirname "${BASH_SOURCE[0]}")/made-again.py" "$(basename "$0")" "$1" "$2" >&2
}

# no_second_tries WHY: from now on an action that does not show what it should fails the test,
# saying WHY, instead of being made again: for a test whose point is that a click, key or drag is
# taken, a second try would hide a program that drops one.
no_second_tries() { secondTriesRefused=$1; }

# fail WHY: the test ends as failed, saying why on the error output: a failure inside a command
# substitution would leave it in the caller's variable.
fail() {
  echo "FAILED: $*" >&2
  import -window root "$folder/failure.png" 2>/dev/null && echo "the screen is in $folder/failure.png" >&2
  [ -n "$hostpid" ] && kill "$hostpid" 2>/dev/null
  kill "$wmpid" 2>/dev/null
  exit 1
}

# start_host ARGUMENT...: a new session, its console kept as sessionN.out and sessionN.err.
start_host() {
  session=$((session + 1))
  LD_PRELOAD=${gl_driver:-} "$host" "$@" >"$folder/session$session.out" 2>"$folder/session$session.err" \
    {toInput}>&- {fromInput}<&- {never}<&- &
  hostpid=$!
}

running() { kill -0 "$hostpid" 2>/dev/null; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# shown_window PATTERN: prints the first visible window whose title matches; fails without one.
shown_window() {
  local w
  w=$(visible "$1" | head -1)
  [ -n "$w" ] && echo "$w"
}

# wait_window PATTERN [BOUND]: prints the first visible window whose title matches.
wait_window() { within "${2:-60}" shown_window "$1"; }

no_window() { [ -z "$(visible "$1")" ]; }

wait_no_window() { within "${2:-60}" no_window "$1"; }

# tool_bar WINDOW: the screen rectangle of a document window's tool bar: left, top, right, bottom.
tool_bar() {
  local left top
  read -r left top <<<"$(screen "$1" 0 0)"
  echo "$left $top $((left + toolBar[1])) $((top + toolBar[0]))"
}

# wait_document PATTERN [BOUND]: prints the first visible window whose title matches, once its tool
# bar shows a chosen tool. A starting session shows its document window, and may leave it unchanged
# for a while on a busy machine, before the document is set up: the tool bar shows no chosen tool
# until then, and clicks would be lost.
wait_document() {
  local w
  w=$(wait_window "$@") || return 1
  screen_picture chosen-tool $(tool_bar "$w") $(($(polls "${2:-60}") / 2)) || return 1
  echo "$w"
}

# A message box carries the application's name, as the application window does, but is not the
# strip across the top of the screen. named_application wide|narrow prints the first of either.
named_application() {
  local w geometry WIDTH
  for w in $(visible '^Tivra 3D$'); do
    # A window that closed between the search and this read (the application window at Quit) has
    # no size, and must not pass for a box with the width some earlier read left behind.
    geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$geometry"
    if { [ "$1" = wide ] && [ "$WIDTH" -ge 1000 ]; } || { [ "$1" = narrow ] && [ "$WIDTH" -lt 1000 ]; }; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

message_box() { named_application narrow; }

wait_box() { within "${1:-60}" message_box; }

# Another box may follow at once: a box going is what counts.
box_gone() { [ "$(message_box)" != "$1" ]; }

# answer_box KEY WHAT: the box that WHAT should have shown is answered with KEY and goes; the key is
# typed again while the box stays once the host rests.
answer_box() {
  local box try
  box=$(wait_box) || fail "no message box for $2"
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "the key $1 in the message box for $2" "the box stayed"
    focus "$box"
    xdotool key "$1"
    rest
    within 5 box_gone "$box" && return 0
  done
  fail "the message box for $2 stayed after $1"
}

# no_box WHAT: no message box shows after WHAT, looked at once the host rests: a box it shows is
# on the screen by then.
no_box() {
  rest
  message_box >/dev/null && fail "a message box appeared: $1"
  return 0
}

# within SECONDS COMMAND...: COMMAND run every half second until it succeeds, for SECONDS (raised
# by the patience) of time, however long each run takes (one that waits for the screen to stand
# still may take many seconds), and for SECONDS more each time the host was found still working at
# the end, but never past hardBounds times SECONDS in all; answers whether it did. A session that
# ended shows nothing more: the wait ends with it. A wait that ends without success says on the
# error output what it waited for, how long, and how it found the host at the end (it may run in a
# command substitution, whose variables the caller never sees).
within() {
  local bound=$(($1 * patience)) start=$SECONDS deadline hard status seen=
  deadline=$((start + bound))
  hard=$((start + hardBounds * bound))
  shift
  while [ -z "$seen" ]; do
    "$@" && return 0
    if [ -n "$hostpid" ] && ! running; then
      seen="the session ended"
    elif [ "$SECONDS" -ge "$deadline" ]; then
      status=2
      [ "$SECONDS" -ge "$hard" ] || { rest $((hard - SECONDS)) && status=0 || status=$?; }
      case $status in
        0) deadline=$((SECONDS + bound)) ;;
        1) seen=${answersIdle:+the host was at rest} && seen=${seen:-the program answers no question whether it rests} ;;
        *) seen="the host still worked at the hard bound" ;;
      esac
    fi
    [ -n "$seen" ] || pause 0.5
  done
  echo "waited $((SECONDS - start)) s for $*: $seen" >&2
  return 1
}

# wait_until WHAT COMMAND...: COMMAND run as by within for the bound of a step; the test fails with
# WHAT when it passes first.
wait_until() {
  local what=$1
  shift
  within 60 "$@" || fail "$what did not happen"
}

# focus WINDOW: the window active once the host rests, and the host at rest after: keys and
# presses that come before the window has the keyboard go elsewhere, or are dropped.
focus() {
  rest
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  xdotool windowactivate --sync "$1" 2>/dev/null
  rest
  return 0
}

# approach WINDOW X Y: the pointer moved onto the window offset from beside it, as a hand comes: a
# document's view drops a press that comes right after the keyboard arrived from elsewhere with no
# move in between.
approach() {
  xdotool mousemove --window "$1" $(($2 - 1)) "$3"
  xdotool mousemove --window "$1" "$2" "$3"
}

# apart PLACE: a pause before a press at the place of the last one, which would make a double
# click; the last one was taken by the host already, so the X server's times are as far apart.
lastPress=
apart() { [ "$lastPress" != "$1" ] || pause 0.6; }

# look LEFT TOP RIGHT BOTTOM: a digest of what the screen's rectangle shows.
look() { screen_picture region "$@"; }

# chosen X TOP: whether the button of a document window's tool bar at the screen column X, the bar's
# top at the screen row TOP, shows its tool chosen.
chosen() { screen_picture chosen-button "$1" "$2" $(($2 + toolBar[0])); }

# click WINDOW X Y: a click at the window offset, made once the host rests with the window active;
# answers once the host rests again. A click on a button of a document window's tool bar chooses its
# tool, which the button then shows framed: a click that left it unframed was lost, and is made once
# more. A press on the button of the tool chosen already opens the button's list of tools instead:
# it is left unclicked.
click() {
  local bar=()
  focus "$1"
  if [ "$2" -lt "${toolBar[1]}" ] && [ "$3" -lt "${toolBar[0]}" ] &&
    [[ ! "$(xdotool getwindowname "$1")" =~ ^Tivra\ 3D$ ]]; then
    read -r -a bar <<<"$(screen "$1" "$2" 0)"
    chosen "${bar[@]}" && return 0
  fi
  apart "$1 $2 $3"
  approach "$1" "$2" "$3"
  xdotool click 1
  rest
  if [ ${#bar[@]} -gt 0 ] && ! chosen "${bar[@]}"; then
    made_again "the click on the tool bar's button at $2 $3" "the button did not show its tool chosen"
    pause 0.6
    xdotool click 1
    rest
  fi
  lastPress="$1 $2 $3"
}

# click_took WINDOW X Y COMMAND...: a click as by click, made again while COMMAND, looked at once
# the host rests, fails: a click that the host took and did not act on was lost. Up to three
# tries; answers whether COMMAND succeeded.
click_took() {
  local window=$1 x=$2 y=$3 try
  shift 3
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "the click at $x $y" "$* did not hold once the host rested"
    click "$window" "$x" "$y"
    within 5 "$@" && return 0
  done
  return 1
}

windows_now() { xdotool search --onlyvisible --name '' 2>/dev/null; }

# beyond LIST: the windows that show now and LIST (of windows_now) does not hold; with "shown", the
# windows of LIST that still show. Kept apart by the shell itself: the lists are polled often.
beyond() {
  local -A listed=()
  local window
  for window in $1; do listed[$window]=1; done
  for window in $(windows_now); do
    if [ "${2:-}" = shown ]; then
      [ -z "${listed[$window]:-}" ] || echo "$window"
    else
      [ -n "${listed[$window]:-}" ] || echo "$window"
    fi
  done
}

# new_windows LIST: the windows beyond LIST, failing without any.
new_windows() {
  local new
  new=$(beyond "$1")
  [ -n "$new" ] && echo "$new"
}

# appeared BEFORE: the windows that show, within 20 s, beyond the list BEFORE (of windows_now).
appeared() { within 20 new_windows "$1"; }

menu_gone() { [ -z "$(beyond "$1" shown)" ]; }

# pick_item MENU KEY: KEY typed into the open menu whose windows are MENU, typed again while the
# menu stays open once the host rests: a key that came before the menu took the keyboard is lost.
pick_item() {
  local try
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "the menu's item $2" "the menu stayed open"
    rest
    xdotool key "$2"
    rest
    within 5 menu_gone "$1" && return 0
  done
  fail "the menu stayed open after its item $2"
}

# menu_by WINDOW KEY OPEN...: the menu that the command OPEN... opens from WINDOW, then its item of
# KEY. OPEN... is run again while no new window (the menu) showed once the host rested.
menu_by() {
  local window=$1 key=$2 before menu try
  shift 2
  focus "$window"
  before=$(windows_now)
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "$* to open a menu" "no menu showed"
    "$@"
    rest
    menu=$(within 5 new_windows "$before") && pick_item "$menu" "$key" && return 0
    focus "$window"
  done
  fail "no menu opened by $*"
}

# open_menu WINDOW X Y KEY: the menu whose title is at X Y of WINDOW opened with a click, then
# its item of KEY.
open_menu() {
  menu_by "$1" "$4" click "$1" "$2" "$3"
}

# menu_keys WINDOW LETTER KEY: the menu of the strip opened from WINDOW with Alt and its letter,
# then its item of KEY.
menu_keys() {
  menu_by "$1" "$3" xdotool key "alt+$2"
}

window_gone() { ! visible "$1" | grep -qx "$2"; }

# enter_into DIALOG TEXT: the text typed over what the dialog's field holds, and Return; typed
# again while the dialog stays once the host rests. Answers whether the dialog went.
enter_into() {
  local title try
  title=$(xdotool getwindowname "$1") || return 0
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "the text $2 typed into the dialog $title" "the dialog stayed"
    focus "$1"
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    rest
    within 5 window_gone "^$title\$" "$1" && return 0
  done
  return 1
}

# open_file WINDOW PATH: File > Open from WINDOW, with the path typed into the file dialog.
open_file() {
  local dialog= try
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "File > Open by Ctrl+O" "no Open dialog showed"
    focus "$1"
    xdotool key ctrl+o
    rest
    dialog=$(wait_window '^Open$' 5) && break
  done
  [ -n "$dialog" ] || fail "no open dialog"
  enter_into "$dialog" "$2" || fail "the open dialog stayed"
}

# wait_exit [BOUND]: the session ends by itself, with success.
wait_exit() {
  local code
  for _ in $(seq "$(polls "${1:-60}")"); do
    running || break
    pause 0.5
  done
  running && fail "session $session did not end"
  wait "$hostpid"
  code=$?
  hostpid=
  [ "$code" -eq 0 ] || fail "session $session ended with $code"
}

# The engine's console marks its messages; a session that went as planned writes none.
quiet_console() {
  if grep -E "^(ERROR|WARNING):" "$folder/session$session.err"; then
    fail "session $session wrote on the console"
  fi
}

# grab_screen FILE: a screenshot of the whole screen, kept in FILE (a PNG).
grab_screen() { screen_picture shot "$1" 2>/dev/null; }

# still FILE [X Y]: the screen, looked at four times a second, until it has not changed for a
# second (raised by the patience), then kept in FILE; fails only by its answer, after 90 s (raised by
# the patience). A selected object, and the object under a held or resting pointer, pulse for as long
# as they stay so: with a screen position X Y, the 40 x 40 square around it is left out of the
# comparison.
still() {
  screen_picture still "$1" "$patience" $((90 * patience)) "${@:2:2}"
}

# settle WINDOW [X Y]: until the screen stands still, with the pointer parked on the window off its
# view (a busy machine may still be setting the document up, or a new point still be highlighted,
# and clicks would land early) once the host rests; X Y a window offset left out as by still. The
# still screen is kept as settled.png in the folder.
settle() { settle_into "$folder/settled.png" "$@"; }

# settle_into FILE WINDOW [X Y]: settle, with the still screen kept in FILE.
settle_into() {
  local file=$1 at=()
  shift
  rest
  [ $# -ge 3 ] && read -r -a at <<<"$(screen "$1" "$2" "$3")"
  xdotool mousemove --window "$1" "${parked[@]}"
  rest
  still "$file" "${at[@]}" || fail "the screen did not stand still"
}

# screen WINDOW X Y: the screen position of a window offset, read back from the pointer: the window
# manager's frame makes the window's own geometry an unreliable origin.
screen() {
  xdotool mousemove --window "$1" "$2" "$3"
  eval "$(xdotool getmouselocation --shell)"
  echo "$X $Y"
}

# plain_document: writes plain.kx3 into the folder, the new document's template without its base
# plane: an empty view where clicks make free points in space, as in a document from before the
# template had a base plane.
plain_document() {
  sed '/<plane3>/,/<\/plane3>/d' "$applicationFolder/templates/Empty.kx3" >"$folder/plain.kx3"
  grep -q '<plane3>' "$folder/plain.kx3" && fail "the empty document still holds a plane"
  return 0
}

# What a test of one document window does once it has set document to the window's id.

# shot NAME: a screenshot of the still screen, kept in the folder.
shot() { settle_into "$folder/$1.png" "$document"; }

# colour_near NAME X Y RADIUS red|green: whether a pixel of that colour lies within the square
# around the window offset; the perspective of the view moves far points a little less.
colour_near() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$3")"
  convert "$folder/$1.png" -crop "$((2 * $4 + 1))x$((2 * $4 + 1))+$((x - $4))+$((y - $4))" +repage -depth 8 txt:- |
    awk -v want="$5" -F'[(),]+' 'NR > 1 {r = $3; g = $4; b = $5
      if (want == "red" && r > 180 && g < 100 && b < 100) found = 1
      if (want == "green" && g > r + 8 && g > b + 8) found = 1}
      END {exit !found}'
}

# blue_pixels NAME X Y RADIUS: how many blue pixels lie within the square around the window offset.
blue_pixels() {
  local x y
  read -r x y <<<"$(screen "$document" "$2" "$3")"
  convert "$folder/$1.png" -crop "$((2 * $4 + 1))x$((2 * $4 + 1))+$((x - $4))+$((y - $4))" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 && $5 > 150 && $3 < 90 && $4 < 90 {n++} END {print n + 0}'
}
blue_near() { [ "$(blue_pixels "$@")" -gt 0 ]; }

# blue_cell NAME: a screenshot kept under NAME, and the screen position of the colour picker's blue
# cell in it; the test makes sure that no other pure blue shows.
blue_cell() { screen_picture blue-cell "$folder/$1.png" 2>/dev/null; }

# make_point X Y: a point made with the point tool at the document window's offset, then the arrow
# tool chosen; made again while the screenshot "made" shows no red point there.
make_point() {
  local attempt
  for attempt in 1 2 3; do
    [ "$attempt" = 1 ] || made_again "the point made at $1 $2 with the point tool" "no red point showed there"
    click "$document" 52 21
    click "$document" "$1" "$2"
    click "$document" 18 21
    shot made
    colour_near made "$1" "$2" 8 red && return 0
  done
  return 1
}

# context_keys X Y KEY...: a right click at the document window's offset, then each key in the
# contextual menu that shows: the first once a menu shows, each next one once one more menu (the
# submenu the key before opened) shows. A menu that does not show leaves its key untyped.
context_keys() {
  local x=$1 y=$2 key before shown=0
  shift 2
  focus "$document"
  before=$(windows_now)
  # The pointer comes to the place with a move, as a hand's does: a press right after the focus
  # arrived, with no move since (the pointer may still rest where the last menu opened), is dropped.
  xdotool mousemove --window "$document" $((x - 1)) "$y"
  pause 0.3
  xdotool mousemove --window "$document" "$x" "$y"
  pause 0.5
  xdotool click 3
  for key in "$@"; do
    shown=$((shown + 1))
    menus_beyond "$before" "$shown" || return 0
    # A menu takes the keyboard a moment after it shows.
    pause 0.5
    xdotool key "$key"
  done
}

# menus_beyond BEFORE COUNT: whether, within a step's bound, at least COUNT windows show beyond the
# list BEFORE (of windows_now).
menus_beyond() {
  local new
  for _ in $(seq "$(polls 20)"); do
    new=($(beyond "$1"))
    [ ${#new[@]} -ge "$2" ] && return 0
    pause 0.5
  done
  return 1
}

# open_context_picker X Y KEY NAME: a right click at the document window's offset, then the colour
# item of KEY in the contextual menu; sets blueCell to the screen position of the blue cell of the
# picker that opens (its screenshot kept under NAME). A click or a key lost on a busy machine is
# made again once the menus have gone; fails when no picker showed.
open_context_picker() {
  local attempt
  blueCell=
  for attempt in 1 2 3; do
    [ "$attempt" = 1 ] || made_again "the contextual menu's item $3 at $1 $2" "no colour picker with a blue cell showed"
    context_keys "$1" "$2" "$3"
    for _ in $(seq $((10 * patience))); do
      pause 1
      blueCell=$(blue_cell "$4") && [ -n "$blueCell" ] && return 0
    done
    xdotool key Escape Escape
    pause 1
  done
  return 1
}

# pick_blue_from_context_menu X Y KEY NAME: the picker of open_context_picker, whose blue cell is
# clicked.
pick_blue_from_context_menu() {
  open_context_picker "$@" || return 1
  xdotool mousemove $blueCell
  pause 0.5
  xdotool click 1
  pause 1
}

# parked_view: a digest of the document window's view once the host rests with the pointer
# parked off it. The pointer leaves once the host has taken what came before: a release the view
# has not taken would make the move a drag.
parked_view() {
  local left top
  rest
  read -r left top <<<"$(screen "$document" "${view[0]}" "${view[1]}")"
  xdotool mousemove --window "$document" "${parked[@]}"
  rest
  look "$left" "$top" $((left + view[2] - view[0])) $((top + view[3] - view[1]))
}

# press_and_move X Y DX DY [KEY]: the button pressed at the document window's offset, once the host
# rests with the window active, with the key (shift) held from the press, and moved by DX DY in ten
# steps; held, once the host has taken the moves.
press_and_move() {
  local x=$1 y=$2 dx=$3 dy=$4 step
  focus "$document"
  apart "$document $x $y"
  approach "$document" "$x" "$y"
  [ -z "${5:-}" ] || xdotool keydown "$5"
  xdotool mousedown 1
  for step in $(seq 10); do
    pause 0.2
    xdotool mousemove --window "$document" $((x + dx * step / 10)) $((y + dy * step / 10))
  done
  rest
}

# drag X Y DX DY [KEY]: pressed and moved as by press_and_move, released once the pointer rested
# there a moment (a quick end would be a flick). A drag after which the view shows what it showed
# before was lost: it is made again.
drag() {
  local before try
  for try in 1 2 3; do
    [ "$try" = 1 ] || made_again "the drag from $1 $2 by $3 $4" "the view showed what it showed before"
    focus "$document"
    before=$(parked_view)
    press_and_move "$@"
    pause 0.6
    xdotool mouseup 1
    [ -z "${5:-}" ] || xdotool keyup "$5"
    lastPress="$document $1 $2"
    [ "$(parked_view)" != "$before" ] && return 0
  done
  fail "the drag from $1 $2 by $3 $4 left the view as it was"
}

# save_as NAME: File > Save As with the name in the test's folder; the window takes the name, and
# the file is written when it returns.
save_as() {
  focus "$document"
  xdotool key ctrl+shift+s
  local dialog
  dialog=$(wait_window '^Save As$') || fail "no Save As dialog"
  focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$folder/$1"
  xdotool key Return
  document=$(wait_window "^${1//./\\.}\$") || fail "the document was not saved as $1"
  # The window takes the name before the file is written: the file is whole once the host rests.
  rest || :
}
