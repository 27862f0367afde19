#!/usr/bin/env bash
# host-lights-test.sh HOST FOLDER [GL_DRIVER]: on the virtual display that the test's registration
# started, opens a document whose 3D view holds a plane and black main and frontal lights and finds
# the plane darker than in the same document without those lights.
set -u
host=$1
folder=$2
. "$(dirname "$0")/preload-gl-driver.sh" "${3:-}"
. "$(dirname "$0")/window-session.sh"

# The same plane lit by the default lights and by black ones.
plane='<plane3><value>(0,0,1,0)</value></plane3>'
black='(0,0,0,1)'
light() {
  echo "<light><object_id>$1</object_id><position>(0,0,1,0)</position><diffuse>$black</diffuse><specular>$black</specular><ambient>$black</ambient></light>"
}
sed "s|</document>|$plane</document>|" "$applicationFolder/templates/Empty.kx3" >"$folder/lit.kx3"
sed "s|</gview3>|$(light default_main_light)$(light default_frontal_light)</gview3>|" "$folder/lit.kx3" >"$folder/dark.kx3"
grep -q default_frontal_light "$folder/dark.kx3" || fail "the document to open holds no lights"

mean=()
for name in lit dark; do
  start_host "$folder/$name.kx3"
  document=$(wait_document "^$name\\.kx3\$") || fail "$name.kx3 did not open"
  read -r cx cy <<<"$(screen "$document" 453 420)"
  shot "$name"
  mean+=("$(convert "$folder/$name.png" -crop "200x60+$((cx - 100))+$((cy - 30))" +repage -colorspace Gray \
    -format "%[fx:int(255*mean)]" info:)")
  focus "$document"
  xdotool key ctrl+q
  wait_exit
done
[ "${mean[1]}" -lt $((mean[0] - 10)) ] || fail "the plane under black lights is not darker: ${mean[0]} lit, ${mean[1]} dark"
kill "$wmpid" 2>/dev/null
echo "black lights darken the plane"
