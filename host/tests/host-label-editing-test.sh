#!/usr/bin/env bash
# host-label-editing-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's
# registration started, opens a document whose 3D view holds a point at the origin with the name
# label "Pt"; the arrow tool selects the label and clicks it again on its last letter, which opens
# it for editing in place with the caret at that letter; "X" typed with real key events shows in
# the label itself, Return ends the editing, and the saved file holds the new name "PXt".
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"
no_second_tries "its point is that clicks and keys in the label are taken"

sed "s|</document>|<free_point_in_space3><position>(0,0,0,1)</position><object_attributes><out_point>#101</out_point>\
</object_attributes></free_point_in_space3><point3><object_id>#101</object_id><value>(0,0,0,1)</value></point3>\
<label_of_point3><object_attributes><in_object>#101</in_object><label_text>#102</label_text></object_attributes>\
</label_of_point3><text><object_id>#102</object_id><value>Pt</value><x>0.4</x><y>-0.4</y></text></document>|" \
  "$applicationFolder/templates/Empty.kx3" >"$folder/named.kx3"
grep -q "<value>Pt</value>" "$folder/named.kx3" || fail "the document to open holds no label"

start_host "$folder/named.kx3"
document=$(wait_document '^named\.kx3$') || fail "named.kx3 did not open"

# The view's centre, where the origin is drawn, in window offsets; the label stands right of it.
centreX=453
centreY=360
read -r left top <<<"$(screen "$document" "$centreX" $((centreY - 60)))"
xdotool mousemove --window "$document" 750 700
# The box around the near black ink right of the centre, as "first-column last-column first-row
# last-row" offsets from the centre's column and 60 rows above it.
label_box() {
  grab_screen "$folder/$1.png" || return 1
  convert "$folder/$1.png" -crop "200x120+$left+$top" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $3 < 90 && $4 < 90 && $5 < 90 {
        if (x0 == "" || $1 < x0) x0 = $1; if ($1 > x1) x1 = $1
        if (y0 == "" || $2 < y0) y0 = $2; if ($2 > y1) y1 = $2}
      END {if (x0 != "") print x0, x1, y0, y1}'
}
box=
for _ in $(seq $((60 * patience))); do
  box=$(label_box before)
  [ -n "$box" ] && break
  pause 1
done
[ -n "$box" ] || fail "the label is not drawn"
read -r x0 x1 y0 y1 <<<"$box"

labelY=$((centreY - 60 + (y0 + y1) / 2))
focus "$document"
click "$document" "$((centreX + (x0 + x1) / 2))" "$labelY"
pause 1
click "$document" "$((centreX + x1 - 1))" "$labelY"
pause 2
xdotool type --delay 80 "X"
grown=
for _ in $(seq $((30 * patience))); do
  read -r _ grown _ _ <<<"$(label_box typed)"
  [ -n "${grown:-}" ] && [ "$grown" -ge $((x1 + 4)) ] && break
  pause 1
done
[ -n "${grown:-}" ] && [ "$grown" -ge $((x1 + 4)) ] ||
  fail "the typed letter is not shown in the label: its ink ended at $x1 and now at ${grown:-nothing}"
xdotool key Return
settle "$document"

save_as renamed.kx3
names=$("$python" -c 'import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
texts = {t.findtext("object_id"): t.findtext("value") for t in root.iter("text")}
print([texts.get(l.find("object_attributes").findtext("label_text")) for l in root.iter("label_of_point3")])' \
  "$folder/renamed.kx3")
[ "$names" = "['PXt']" ] || fail "the saved name label is not the edited one, X before the clicked t: $names"

focus "$document"
xdotool key ctrl+q
no_box "Quit after saving"
wait_exit
quiet_console
kill "$wmpid" 2>/dev/null
echo "the point's name label was edited in place and saved with the new name"
