#!/usr/bin/env bash
# menu-check-test.sh GENERATOR APPLICATION_FOLDER FOLDER ARGUMENT...: the application's data files,
# copied into FOLDER, pass the generator's check with the ARGUMENTs (the menu command sources);
# with Select All taken out of the Edit menu the check fails and names it.
set -u
generator=$1
application=$2
folder=$3
shift 3

fail() {
  echo "FAILED: $*"
  exit 1
}

rm -rf "$folder"
mkdir -p "$folder"
cp -r "$application/etc" "$application/templates" "$folder/" || fail "cannot copy the data files"
ln -s "$application/lib" "$folder/lib"

"$generator" --check "$folder" "$@" >"$folder/intact.txt" 2>&1 \
  || fail "the copied data fails the check: $(cat "$folder/intact.txt")"

menus=$folder/etc/menus.kx3
grep -q '<submenus>.* select_all_menu ' "$menus" || fail "the Edit menu does not list select_all_menu"
sed -i 's/\(<submenus>.*\) select_all_menu /\1 /' "$menus"
grep -q '<submenus>.*select_all_menu' "$menus" && fail "select_all_menu is still in a menu"

if "$generator" --check "$folder" "$@" >"$folder/taken-out.txt" 2>&1; then
  fail "the check passes without Select All in a menu"
fi
grep -qx "in no menu: select_all_menu" "$folder/taken-out.txt" \
  || fail "the check does not name select_all_menu: $(cat "$folder/taken-out.txt")"
echo "the check names the command taken out of its menu"
