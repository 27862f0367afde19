#!/usr/bin/env bash
# host-images-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's registration
# started, places points A, B and P with the point tool of a new document and makes P's image by
# the translation from A to B with the translation tool: the screenshot shows the image where P
# moved by AB lies. The saved file holds the translation with its inputs; dragging B moves the
# image; Edit > Undo, once for the drag and once for the translation, brings back the picture of
# the three points alone.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# Offsets from the document window: the tool bar's buttons, the points, the drag of B. The
# translation tool leads its toolset, whose button stands where the full tool bar lists it.
arrowTool=(18 21)
pointTool=(52 21)
toolsets=$(grep -o '<toolsets>[^<]*</toolsets>' "$applicationFolder/etc/tools.kx3" | head -1 | sed 's/<[^>]*>//g')
index=0
for toolset in $toolsets; do
  [ "$toolset" = transformation_toolset ] && break
  index=$((index + 1))
done
[ "$index" -lt "$(echo $toolsets | wc -w)" ] || fail "the tool bar has no transformation toolset: $toolsets"
translationTool=($((18 + 33 * index + 1)) 21)
a=(299 341)
b=(399 341)
p=(299 461)
image=($((p[0] + b[0] - a[0])) $((p[1] + b[1] - a[1])))
bDrag=(60 0)
moved=($((image[0] + bDrag[0])) "${image[1]}")

start_host
document=$(wait_document '^Untitled 1') || fail "no document window appeared"
application=$(named_application wide) || fail "no application window"
settle "$document"
click "$document" "${pointTool[@]}"
click "$document" "${a[@]}"
click "$document" "${b[@]}"
click "$document" "${p[@]}"
click "$document" "${arrowTool[@]}"
shot points
colour_near points "${image[@]}" 10 red && fail "a point stood where the image will be"

click "$document" "${translationTool[@]}"
click "$document" "${a[@]}"
click "$document" "${b[@]}"
click "$document" "${p[@]}"
click "$document" "${arrowTool[@]}"
shot translated
colour_near translated "${p[@]}" 8 red || fail "P is gone"
colour_near translated "${image[@]}" 10 red || fail "no image of P where P moved by AB lies"

save_as images.kx3
"$python" - "$folder/images.kx3" <<'PYTHON' || fail "the saved file does not hold the translation with its inputs"
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
points = {e.findtext("object_id") for e in root if e.tag == "point3"}
relations = [e for e in root if e.tag == "object_image_by_translation3"]
assert len(relations) == 1, [e.tag for e in root]
attributes = relations[0].find("object_attributes")
names = {a.tag: a.text.split() for a in attributes}
print(names)
assert len(names["in_points"]) == 2 and set(names["in_points"]) <= points, names
assert len(names["in_object"]) == 1 and names["in_object"][0] in points, names
assert names["in_object"][0] not in names["in_points"], names
assert names["out_object"][0] in points, names
assert len(points) == 4, points
PYTHON

drag "${b[@]}" "${bDrag[@]}"
click "$document" "${arrowTool[@]}"
shot dragged
colour_near dragged "${moved[@]}" 10 red || fail "the image did not follow B"
colour_near dragged "${image[@]}" 3 red && fail "the image stayed where it was"

# Edit > Undo until the view is the one of the three points alone: the drag goes first (the press
# that picked B may count as a step of its own), then the translation. The window's title may
# differ, so only the view is compared.
read -r left top <<<"$(screen "$document" 150 150)"
crop="500x400+$left+$top"
view_of() { convert "$folder/$1.png" -crop "$crop" +repage "$folder/$1-view.png" || fail "no view of $1"; }
view_of points
differing=
for step in 1 2 3; do
  open_menu "$application" 56 8 u
  shot undone$step
  view_of undone$step
  differing=$(compare -metric AE -fuzz 3% "$folder/points-view.png" "$folder/undone$step-view.png" null: 2>&1)
  [ "${differing%% *}" -le 20 ] 2>/dev/null && break
  [ "$step" -gt 1 ] && ! colour_near undone$step "${image[@]}" 10 red &&
    fail "the image went before the view came back to the three points"
done
[ "${differing%% *}" -le 20 ] 2>/dev/null || fail "after Undo the view differs from the three points' in $differing pixels"

focus "$document"
xdotool key ctrl+q
answer_box d "Quit with the undone changes, not saved"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "an image made with the translation tool follows its points, is saved and undone"
