#!/usr/bin/env bash
# host-large-document-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens from the command line a document of 10,000 free points in space
# with 5,000 lines through two of them and 1,000 planes through three, waits until its window
# is drawn, and quits: no question is asked, the session ends with success and writes nothing on the
# console. Only that it finishes is bounded, generously: the sanitized build reads and draws
# slowly.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Object ids from #101 on, clear of the template's own.
"$python" - "$applicationFolder/templates/Empty.kx3" "$folder/large.kx3" <<'PYTHON'
import math, sys
n = 10000
parts = []
def ref(i):
    return "#%d" % (101 + i)
for i in range(n):
    t = 0.001 * i
    value = "(%r,%r,%r,1)" % (math.cos(7 * t) * (1 + t), math.sin(7 * t) * (1 + t), math.sin(3 * t))
    parts.append("<free_point_in_space3><position>%s</position><object_attributes><out_point>%s</out_point>"
                 "</object_attributes></free_point_in_space3><point3><object_id>%s</object_id><value>%s</value>"
                 "</point3>" % (value, ref(i), ref(i), value))
for k, i in enumerate(range(0, n - 1, 2)):
    parts.append("<line_by_two_points3><object_attributes><in_points>%s %s</in_points><out_line>%s</out_line>"
                 "</object_attributes></line_by_two_points3><line3><object_id>%s</object_id></line3>"
                 % (ref(i), ref(i + 1), ref(n + k), ref(n + k)))
for k, i in enumerate(range(0, n - 2, 10)):
    parts.append("<plane_by_three_points3><object_attributes><in_points>%s %s %s</in_points>"
                 "<out_plane>%s</out_plane></object_attributes></plane_by_three_points3>"
                 "<plane3><object_id>%s</object_id></plane3>"
                 % (ref(i), ref(i + 1), ref(i + 2), ref(2 * n + k), ref(2 * n + k)))
template = open(sys.argv[1]).read()
open(sys.argv[2], "w").write(template.replace("</document>", "\n".join(parts) + "\n</document>"))
PYTHON
[ "$(grep -o '<free_point_in_space3>' "$folder/large.kx3" | wc -l)" -eq 10000 ] ||
  fail "the document to open holds no 10,000 points"

start_host "$folder/large.kx3"
document=$(wait_window '^large\.kx3$' 400) || fail "large.kx3 did not open"
# The window is black until its views have drawn the figure.
drawn() {
  import -window "$document" "$folder/large.png" 2>/dev/null &&
    [ "$(convert "$folder/large.png" -colorspace Gray -format "%[fx:mean>0.3]" info:)" = 1 ]
}
within 300 drawn || fail "large.kx3 was not drawn"
no_box "opening large.kx3"
focus "$document"
xdotool key ctrl+q
no_box "Quit with the large document unchanged"
wait_exit 300
quiet_console
kill "$wmpid" 2>/dev/null
echo "the document of 16,000 objects opened, showed and quit without a question"
