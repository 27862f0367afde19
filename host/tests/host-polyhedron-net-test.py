#!/usr/bin/env python3
"""host-polyhedron-net-test.py HOST FOLDER [GL_DRIVER]

The polyhedron tools as a user reaches them, on the virtual display that the test's registration
started: four points of an empty document, the last raised with a Shift drag; the tetrahedron
tool on the four makes a solid; the net tool on the solid hides it and shows its net; the arrow
tool drags a face of the net, which turns about its edge; Edit > Undo puts the face back and Redo
turns it again; dragged back with the Super key held (Option's other key, which window managers
that take Alt with a drag leave to the program), the face turns in steps of 15 degrees; the saved
file holds the tetrahedron and the folding with its state, whose opening puts the dragged edge at
a whole step, and reopened it shows the same fold. The sessions, pictures and checks are the
acceptance test's.
"""
import itertools
import math
import os
import re
import shutil
import sys
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, POINT, STEP_BOUND, WHITE, Session, check, place_point, plain_document,
                        save_as, same_view, toolset_button, wait_for)

FOLDER = acceptance.FOLDER

# Three corners on the tool's plane and a fourth between them, raised with Shift to the apex. No
# side of the base runs straight across the screen: a face's angle is read where the pick ray
# crosses the plane across its edge, which a ray square to the edge never crosses.
CORNERS = ((300, 480), (560, 430), (450, 300))
MIDDLE = (437, 403)
RAISE = (0, -150)
APEX = (MIDDLE[0] + RAISE[0], MIDDLE[1] + RAISE[1])
# Inside the solid's outline, on a face turned towards the viewer.
ON_SOLID = (400, 380)
# The view around the solid.
AROUND = (250, 200, 610, 500)


def look(session, picture):
    left, top = session.screen(AROUND[:2])
    right, bottom = session.screen(AROUND[2:])
    return picture.region((left, top, right, bottom))


# Pixels of the view around the solid that must change for a step to count as drawn: a hover or
# a highlight changes a handful.
CHANGED = 300
# The drag that opens a face, and the one with Super that folds it part of the way back.
OPEN = (60, 90)
FOLD_BACK = (-30, -45)
STEP = math.pi / 12
# How near a whole step of 15 degrees the saved opening must put an edge, in radians: the saved
# texts carry 17 digits.
ON_STEP = 1e-6


def changed(before, after):
    return sum(before[at:at + 3] != after[at:at + 3] for at in range(0, len(before), 3)) >= CHANGED


def unfold_tetrahedron(session):
    """Four points, the last raised, the tetrahedron tool on them and the net tool on the solid:
    the picture of the net as it shows."""
    session.click(POINT)
    for place in (*CORNERS, MIDDLE):
        place_point(session, place)
    session.click(ARROW)
    session.drag(MIDDLE, RAISE, shift=True)
    points = look(session, session.settled("points"))

    session.click(toolset_button("polyhedron_toolset"))
    for place in (*CORNERS, APEX):
        session.click(place)
    session.click(ARROW)
    solid = look(session, session.settled("solid"))
    check(changed(points, solid), "the tetrahedron tool drew nothing")

    session.click(toolset_button("net_toolset"))
    session.click(ON_SOLID)
    session.click(ARROW)
    net = session.settled("net")
    check(changed(solid, look(session, net)), "the net tool left the solid as it was")
    return net


def dihedral_angles(corners):
    """The angle inside the solid between the two faces at each edge of the tetrahedron."""
    def minus(a, b):
        return [x - y for x, y in zip(a, b)]

    def across(v, u):
        k = sum(x * y for x, y in zip(v, u)) / sum(x * x for x in u)
        return [x - k * y for x, y in zip(v, u)]

    angles = []
    for i, j in itertools.combinations(range(4), 2):
        third, fourth = (m for m in range(4) if m not in (i, j))
        edge = minus(corners[j], corners[i])
        a, b = across(minus(corners[third], corners[i]), edge), across(minus(corners[fourth], corners[i]), edge)
        cosine = sum(x * y for x, y in zip(a, b)) / math.sqrt(sum(x * x for x in a) * sum(x * x for x in b))
        angles.append(math.acos(max(-1.0, min(1.0, cosine))))
    return angles


def check_folded_in_steps(saved, folding, tetrahedron):
    """The folding's one opening, which a drag gives every edge, puts one edge of the tetrahedron
    (the dragged one) at a whole step of 15 degrees other than closed or flat: an opening r sets the
    angle at an edge of rest angle a to a + r (pi - a), whichever way the kernel measures a."""
    links = re.findall(r"L\(([^)]*)\)", folding.findtext("folding_state"))
    openings = {float(link.split(",")[-1]) for link in links}
    check(len(openings) == 1, f"the saved folding has the openings {openings}, not one for every edge")
    opening = openings.pop()
    corners = [saved.points[key] for key in tetrahedron.find("object_attributes").findtext("in_points").split()]
    angles = [rest + opening * (math.pi - rest) for rest in dihedral_angles(corners)]
    steps = [angle / STEP for angle in angles]
    check(any(abs(step - round(step)) * STEP < ON_STEP and round(step) % 12 for step in steps),
          f"the opening {opening} puts no edge at a step of 15 degrees: the edges stand at "
          f"{', '.join(f'{math.degrees(angle):.4f}' for angle in angles)} degrees")


def run(home, path):
    session = Session(home, [plain_document(home)], "plain.kx3",
                      lambda s, picture: picture.rgb(*s.screen((700, 600))) == WHITE)
    net = unfold_tetrahedron(session)

    # A face of the net dragged with the arrow tool turns about its edge; a drag that grabs the
    # fixed face moves nothing, so faces are tried in turn.
    folded = None
    for grab in (ON_SOLID, (470, 380), (430, 430), (430, 340)):
        opened = session.drag(grab, OPEN)
        folded = session.settled("folded")
        if changed(look(session, net), look(session, folded)):
            break
    check(changed(look(session, net), look(session, folded)), "no drag on the net turned a face")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to put the face back", lambda: changed(look(session, folded), look(session, session.shot("undone"))),
             STEP_BOUND)
    same_view(session.settled("undone"), net, "after Undo")
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to turn the face again", lambda: changed(look(session, net), look(session, session.shot("redone"))),
             STEP_BOUND)
    same_view(session.settled("redone"), folded, "after Redo")

    session.drag(opened, FOLD_BACK, keys=("super",))
    folded_back = session.settled("folded-back")
    check(changed(look(session, folded), look(session, folded_back)), "the drag with Super turned no face")

    saved = save_as(session, path)
    shutil.copy(path, os.path.join(FOLDER, "saved.kx3"))
    root = ET.parse(path).getroot()
    foldings = [element for element in root if element.tag == "polynet_free_folding_from_polynet3"]
    check(len(foldings) == 1, f"{len(foldings)} foldings saved, not one")
    check(foldings[0].findtext("folding_state"), "the folding was saved without its state")
    tetrahedra = [element for element in root if element.tag == "tetrahedron_by_four_points3"]
    check(len(tetrahedra) == 1, f"{len(tetrahedra)} tetrahedra saved, not one")
    check_folded_in_steps(saved, foldings[0], tetrahedra[0])
    last = session.settled("saved")
    session.quit("the first session")

    reopened = Session(home, [path], os.path.basename(path), lambda s, picture: True)
    same_view(reopened.view, last, "the reopened file")
    reopened.quit("the second session")


def main():
    return acceptance.run_in_a_home(lambda home: run(home, os.path.join(home, "net.kx3")),
                                    "a tetrahedron made with the tool, unfolded, a face turned, undone, saved and reopened")


if __name__ == "__main__":
    sys.exit(main())
