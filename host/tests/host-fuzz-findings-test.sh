#!/usr/bin/env bash
# host-fuzz-findings-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, and with a home folder of its own, opens the figures the document fuzz
# target once failed on (engine/fuzz/regressions: free points without a position, lines and planes
# of undefined pieces, a stored line off its points), each in a new document of its own, and one of
# them cut short, as a user does:
# - given at start, each figure opens in a window of its own without a report and is drawn, and
#   the cut one is reported in a message box;
# - chosen with File > Open beside a changed document, each opens, the cut one is reported, and
#   the changed document keeps its change;
# - the program stays up throughout, Quit asks only about the change, and the sessions end with
#   success and nothing but the cut file's report on the console.
set -u
host=$1
folder=$2
regressions=$(cd "$(dirname "$0")/../../engine/fuzz/regressions" && pwd)
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

findings=(free-points-without-a-position lines-and-planes-of-undefined-parts stored-line-off-its-points)
# Each figure in the new document's template, its object ids from #101 on, clear of the template's.
for name in "${findings[@]}"; do
  "$python" - "$applicationFolder/templates/Empty.kx3" "$regressions/$name.kx3" "$folder/$name.kx3" <<'PYTHON'
import re, sys
template, figure = open(sys.argv[1]).read(), open(sys.argv[2]).read()
objects = figure[figure.index("<document>") + len("<document>"):figure.rindex("</document>")]
objects = re.sub(r"#(\d+)", lambda m: "#%d" % (100 + int(m.group(1))), objects)
open(sys.argv[3], "w").write(template.replace("</document>", objects + "</document>"))
PYTHON
done
# Cut inside an element: no document, reported.
head -c 3000 "$folder/stored-line-off-its-points.kx3" >"$folder/cut.kx3"

# The engine's console holds only the report of the cut file.
reported_only_the_cut_file() {
  grep -q "^ERROR: DEParseTreeRepFromLocalFile: the document is not well-formed XML" "$folder/session$session.err" ||
    fail "session $session did not report the cut file on the console"
  if grep -E "^(ERROR|WARNING):" "$folder/session$session.err" | grep -v "DEParseTreeRepFromLocalFile"; then
    fail "session $session wrote on the console"
  fi
}

# drawn WINDOW NAME: the window's views have drawn (it is black until they have), looked at in
# front of the others.
shows_drawn() {
  focus "$1"
  import -window "$1" "$folder/$2.png" 2>/dev/null &&
    [ "$(convert "$folder/$2.png" -colorspace Gray -format "%[fx:mean>0.3]" info:)" = 1 ]
}
drawn() {
  within 120 shows_drawn "$@" || fail "$2 was not drawn"
  running || fail "the session ended while $2 opened"
}
cp "$applicationFolder/templates/Empty.kx3" "$folder/fig.kx3"

# Given at start: the damaged file is reported, the others open.
files=()
for name in "${findings[@]}"; do files+=("$folder/$name.kx3"); done
start_host "${files[@]}" "$folder/cut.kx3"
answer_box Return "cut.kx3 given at start"
for name in "${findings[@]}"; do
  window=$(wait_window "^$name\.kx3\$" 120) || fail "$name.kx3 given at start did not open"
  drawn "$window" "$name.kx3"
done
# The stored line's two points show in their colour.
red=$(convert "$folder/stored-line-off-its-points.kx3.png" -fx "(r-g)>0.25" -format "%[fx:maxima]" info:)
[ "$red" = 1 ] || fail "the points of stored-line-off-its-points.kx3 are not drawn"
no_box "after the files given at start"
[ -z "$(visible '^cut\.kx3')" ] || fail "a window shows cut.kx3, which could not be read"
focus "$(wait_window "^${findings[0]}\.kx3\$")"
xdotool key ctrl+q
no_box "Quit with the documents given at start unchanged"
wait_exit 120
reported_only_the_cut_file

# Chosen with File > Open beside a changed document, which keeps its change.
start_host "$folder/fig.kx3"
document=$(wait_document '^fig\.kx3$' 120) || fail "fig.kx3 did not open"
settle "$document"
click "$document" 52 21
click_took "$document" 299 241 shown_window '^fig\.kx3\*$' >/dev/null ||
  fail "the new point does not mark the document changed"
for name in "${findings[@]}" cut; do
  open_file "$document" "$folder/$name.kx3"
  if [ "$name" = cut ]; then
    answer_box Return "cut.kx3 chosen with File > Open"
  else
    wait_window "^$name\.kx3\$" 120 >/dev/null || fail "$name.kx3 chosen with File > Open did not open"
    no_box "opening $name.kx3"
  fi
  running || fail "the program ended opening $name.kx3"
  [ -n "$(visible '^fig\.kx3\*$')" ] || fail "the changed document went when $name.kx3 was opened"
done
focus "$document"
xdotool key ctrl+q
answer_box d "Quit with a changed document, not saved"
wait_exit 120
reported_only_the_cut_file
kill "$wmpid" 2>/dev/null
echo "the figures the fuzzer once failed on open and are drawn, a cut one is reported, and nothing is lost"
