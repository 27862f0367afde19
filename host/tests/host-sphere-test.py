#!/usr/bin/env python3
"""host-sphere-test.py HOST FOLDER [GL_DRIVER]

The sphere tool as a user reaches it, on the virtual display that the test's registration
started: two points on the base plane, the sphere centred on the first through the second, which
changes the picture around its centre; Edit > Undo takes it away; the saved file holds the sphere's
relation on the two points. The sessions, pictures and checks are the acceptance test's.
"""
import importlib.util
import os
import shutil
import sys

_spec = importlib.util.spec_from_file_location(
    "acceptance", os.path.join(os.path.dirname(os.path.abspath(__file__)), "host-acceptance-test.py"))
acceptance = importlib.util.module_from_spec(_spec)
sys.modules["acceptance"] = acceptance
_spec.loader.exec_module(acceptance)
from acceptance import (ARROW, EDIT_MENU, FILE_MENU, POINT, STEP_BOUND, SavedDocument, Session, check, toolset_button,
                        wait_for, window_name, xdotool)

FOLDER = acceptance.FOLDER

# The centre and a point on the sphere, at one height on the screen; the sphere's outline passes
# above the centre, where the base plane alone is drawn before it.
CENTRE, ON_IT = (424, 341), (504, 341)
ABOVE = (409, 286, 439, 316)


def around_centre(session, picture):
    left, top = session.screen(ABOVE[:2])
    right, bottom = session.screen(ABOVE[2:])
    return picture.region((left, top, right, bottom))


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (CENTRE, ON_IT):
        session.click(place)
    session.click(ARROW)
    before = around_centre(session, session.settled("points"))

    session.click(toolset_button("sphere_toolset"))
    for place in (CENTRE, ON_IT):
        session.click(place)
    session.click(ARROW)
    drawn = around_centre(session, session.settled("sphere"))
    check(drawn != before, "the sphere leaves the picture above its centre as it was")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the sphere away", lambda: around_centre(session, session.shot("undone")) == before, STEP_BOUND)
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to bring the sphere back", lambda: around_centre(session, session.shot("redone")) == drawn,
             STEP_BOUND)

    session.menu(FILE_MENU, "a")
    wait_for("the Save As dialog", session.other_window, STEP_BOUND)
    acceptance.time.sleep(1.0)
    xdotool("type", "--delay", 20, path)
    xdotool("key", "Return")
    wait_for("the saved file", lambda: not session.other_window() and os.path.exists(path), STEP_BOUND)
    wait_for("the document window named after the file", lambda: window_name(session.document) == os.path.basename(path),
             STEP_BOUND)
    saved = SavedDocument(path)
    shutil.copy(path, os.path.join(FOLDER, "saved.kx3"))
    spheres = [element for element in saved.elements.values() if element.tag == "sphere_by_center_and_point3"]
    check(len(spheres) == 1, f"{len(spheres)} spheres saved, not one")
    attributes = spheres[0].find("object_attributes")
    centre, point = attributes.findtext("in_center"), attributes.findtext("in_point")
    placed = [element.find("object_attributes").findtext("out_point") for element in saved.elements.values()
              if element.tag.startswith("free_point_") and element.find("object_attributes") is not None]
    check(sorted([centre, point]) == sorted(placed), f"the sphere stands on {centre} and {point}, not on {placed}")
    session.quit("the end")


def main():
    return acceptance.run_window_test(lambda home: run(home, os.path.join(home, "sphere.kx3")), "a sphere made with the tool, undone, redone and saved on its two points")


if __name__ == "__main__":
    sys.exit(main())
