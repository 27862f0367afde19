#!/usr/bin/env python3
"""application-data-check-test.py GENERATOR APPLICATION_FOLDER WORK_FOLDER [ARGUMENT...]

The check of the application data catches what a user would miss on the toolbar, in the menus and in
the texts the code looks up: for each case the generated data files are copied, one thing a user
needs is taken out of the copy (a tool, a tool's help text, a picture of its own, a command's menu
item, the text of a looked-up key), and the check, given the ARGUMENTs (the sources of the menu
commands), must fail and name what is missing; so must a copy that gives a text to a key the list of
looked-up keys leaves without one for a reason that then no longer holds, and one where two items of
a menu, a contextual one or one of the menu bar, share the letter that chooses them. The untouched
copy, where only keys with a reason have no text, passes.
"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

GENERATOR, APPLICATION, WORK = (os.path.abspath(argument) for argument in sys.argv[1:4])
CHECK_ARGUMENTS = sys.argv[4:]


def member(root, kind, key):
    return next(e for e in root if e.tag == kind and e.findtext("object_id") == key)


def without(file, key):
    """The tool's element taken out of the data file."""
    def change(folder):
        path = os.path.join(folder, "etc", file)
        tree = ET.parse(path)
        tree.getroot().remove(member(tree.getroot(), "construction_tool", key))
        tree.write(path, encoding="UTF-8", xml_declaration=True)
    return change


def without_tool(key):
    return without("tools.kx3", key)


def without_help(key):
    return without("tool_help_strings_en_us.kx3", key)


def picture_of(key, other):
    """The tool's picture replaced by another tool's."""
    def change(folder):
        path = os.path.join(folder, "etc", "tools.kx3")
        tree = ET.parse(path)
        root = tree.getroot()
        source = member(member(root, "construction_tool", other), "bitmap", other + "_bitmap")
        target = member(member(root, "construction_tool", key), "bitmap", key + "_bitmap")
        for element, copied in zip(target, source):
            if element.tag != "object_id":
                element.text = copied.text
        tree.write(path, encoding="UTF-8", xml_declaration=True)
    return change


def strings(change_root):
    """The English strings file changed."""
    def change(folder):
        path = os.path.join(folder, "etc", "strings_en_us.kx3")
        tree = ET.parse(path)
        change_root(tree.getroot())
        tree.write(path, encoding="UTF-8", xml_declaration=True)
    return change


def without_text(key):
    return strings(lambda root: root.remove(member(root, "string", key)))


def with_text(key, text):
    def add(root):
        string = ET.SubElement(root, "string")
        ET.SubElement(string, "object_id").text = key
        ET.SubElement(string, "value").text = text
    return strings(add)


def without_item(menu, key):
    """The item taken out of the menu's list of items."""
    def change(folder):
        path = os.path.join(folder, "etc", "menus.kx3")
        tree = ET.parse(path)
        items = member(tree.getroot(), "menu", menu).find("object_attributes/submenus")
        items.text = " ".join(item for item in items.text.split() if item != key)
        tree.write(path, encoding="UTF-8", xml_declaration=True)
    return change


def menu_text(file, key, text):
    """The menu item's text, wherever the file holds it, replaced."""
    def change(folder):
        path = os.path.join(folder, file)
        tree = ET.parse(path)
        value = next(e for e in tree.getroot().iter("string") if e.findtext("object_id") == key + "_string")
        value.find("value").text = text
        tree.write(path, encoding="UTF-8", xml_declaration=True)
    return change


# What is taken out, and the line the check must print for it.
CASES = [
    ("no change", lambda folder: None, None),
    ("the sphere through four points' tool", without_tool("four_points_sphere_tool"),
     "class on no tool of the toolbar: sphere_by_four_points3"),
    ("the perpendicular tool", without_tool("perpendicular_tool"),
     "class on no tool of the toolbar: line_perpendicular_to_line_in_plane_by_point3"),
    ("the coordinates tool", without_tool("coordinates_text_tool"), "class on no tool of the toolbar: coordinates_tool"),
    ("the ray tool's help", without_help("ray_tool"), "tool without a help text: ray_tool"),
    ("the arc tool's own picture", picture_of("arc_tool", "circle_tool"), "tools with one picture: circle_tool and arc_tool"),
    ("Select All in the Edit menu", without_item("edit_menu", "select_all_menu"), "in no menu: select_all_menu"),
    ("the expression tool's prompt over a number", without_text("expression_insert_x_string"),
     "key without a text: expression_insert_x_string"),
    ("the distance's label", without_text("distance_between_two_objects_label_string"),
     "key without a text: distance_between_two_objects_label_string"),
    ("a text for Qt's Clear, which no text menu asks for", with_text("te_clear_menu_string", "Clear"),
     "listed without a text, but it has one: te_clear_menu_string"),
    ("Center View on Selection with the letter of Surface Thickness",
     menu_text(os.path.join("templates", "Empty.kx3"), "context_center_current_view_on_selection_menu",
               "Cen&ter View on Selection"),
     "one letter for two items of document_context_menu: style_surface_thickness_menu and "
     "context_center_current_view_on_selection_menu share t"),
    ("Redo with the letter of Delete", menu_text(os.path.join("etc", "menus.kx3"), "edit_redo_menu", "Re&do"),
     "one letter for two items of edit_menu: edit_redo_menu and edit_delete_menu share d"),
]


def copy_of_application(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for sub in ("etc", "templates"):
        shutil.copytree(os.path.join(APPLICATION, sub), os.path.join(folder, sub))
    os.symlink(os.path.join(APPLICATION, "lib"), os.path.join(folder, "lib"))


def main():
    failures = []
    for index, (what, change, expected) in enumerate(CASES):
        folder = os.path.join(WORK, f"case-{index}")
        copy_of_application(folder)
        change(folder)
        run = subprocess.run([GENERATOR, "--check", folder, *CHECK_ARGUMENTS], capture_output=True, text=True)
        report = run.stdout.splitlines()
        if expected is None and run.returncode != 0:
            failures.append(f"{what}: the check failed: {report}")
        elif expected is not None and (run.returncode == 0 or expected not in report):
            failures.append(f"{what}: the check answered {run.returncode} without \"{expected}\": {report}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
