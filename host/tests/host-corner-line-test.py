#!/usr/bin/env python3
"""host-corner-line-test.py HOST FOLDER [GL_DRIVER]

A line through two corners of a triangle, as a user reaches it on the virtual display that the
test's registration started. A triangle made with the triangle tool has points at its corners,
which a click would take first; its image by a translation has none, so the line tool clicked on
two of the image's corners makes a point at each corner of the image and the line through them.
The line runs through the two corners (it shows on their row outside the triangles); dragging a corner of
the first triangle moves the image's corner, which carries the line; the saved file holds the two
corner points' relations with their positions; Edit > Undo takes the drag back, then the line and
its corners away. The sessions, pictures and checks are the acceptance test's.
"""
import os
import re
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, LINE, POINT, STEP_BOUND, Session, check, part, place_point,
                        red, run_in_a_home, save_as, toolset_button, wait_for)

FOLDER = acceptance.FOLDER

# The triangle's corners, two of them on one row of the screen, so at one depth; the translation's
# two points on that row too, so that the image of a corner on the row lies as far along the row
# as the second point lies from the first.
A, B, C = (120, 241), (290, 241), (205, 330)
INSIDE = (205, 275)
D, E = (320, 241), (580, 241)
A_IMAGE, B_IMAGE = (380, 241), (550, 241)
# Between the first triangle's translation points and the image, the row shows the line alone.
BETWEEN = (330, 236, 372, 247)
# The drag of the first triangle's corner A: off the row, which turns the line.
DRAG = (0, 50)

between = part(BETWEEN)


def shows_point(session, place, name):
    return session.shot(name).near(*session.screen(place), red, 3)


def corners(saved):
    return [element for element in saved.elements.values() if element.tag == "vertex_of_subplane3"]


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (A, B, C, D, E):
        place_point(session, place)
    session.click(toolset_button("triangle_toolset"))
    for place in (A, B, C):
        session.click(place)
    session.click(toolset_button("transformation_toolset"))
    for place in (D, E, INSIDE):
        session.click(place)
    wait_for("the image's corner", lambda: shows_point(session, A_IMAGE, "image"), STEP_BOUND)
    session.click(ARROW)
    before = session.settled("triangles")

    session.click(LINE)
    for place in (A_IMAGE, B_IMAGE):
        session.click(place)
    session.click(ARROW)
    drawn = session.settled("line")
    check(between(session, drawn) != between(session, before), "no line drawn on the corners' row outside the triangles")

    session.drag(A, DRAG)
    dragged = session.settled("dragged")
    check(between(session, dragged) != between(session, drawn), "the drag of the corner leaves the line where it was")

    saved = save_as(session, path)
    found = corners(saved)
    check(len(found) == 2, f"{len(found)} corner points saved, not two")
    positions = sorted(element.findtext("position") for element in found)
    check(all(re.fullmatch(r"\(\d+\)", p or "") for p in positions) and positions[0] != positions[1],
          f"the corners are saved with positions {positions}")
    supports = {element.find("object_attributes").findtext("in_subplane") for element in found}
    check(len(supports) == 1, f"the corners stand on {supports}, not on one triangle")
    lines = saved.relations("line_by_two_points3", "out_line")
    outputs = sorted(element.find("object_attributes").findtext("out_point") for element in found)
    check(len(lines) == 1 and sorted(lines[0][0]) == outputs, f"the line stands on {lines}, not on {outputs}")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the drag back", lambda: between(session, session.shot("drag undone")) == between(session, drawn),
             STEP_BOUND)
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the line away", lambda: between(session, session.shot("line undone")) == between(session, before),
             STEP_BOUND)
    undone = save_as(session, os.path.join(home, "undone.kx3"))
    check(not corners(undone), "the corner points stay after Undo")
    check(not undone.relations("line_by_two_points3", "out_line"), "the line stays after Undo")
    session.quit("the end")


def main():
    return run_in_a_home(lambda home: run(home, os.path.join(home, "corners.kx3")),
                         "a line through two corners of a triangle follows a corner's drag, is saved on them and undone")


if __name__ == "__main__":
    sys.exit(main())
