#!/usr/bin/env python3
"""host-sphere-test.py HOST FOLDER [GL_DRIVER]

The sphere tool as a user reaches it, on the virtual display that the test's registration
started: two points on the base plane, the sphere centred on the first through the second, which
changes the picture around its centre; Edit > Undo takes it away; the saved file holds the sphere's
relation on the two points. The sessions, pictures and checks are the acceptance test's.
"""
import os
import shutil
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import ARROW, POINT, SavedDocument, Session, check, made_undone_and_redone, part, save_as

FOLDER = acceptance.FOLDER

# The centre and a point on the sphere, at one height on the screen; the sphere's outline passes
# above the centre, where the base plane alone is drawn before it.
CENTRE, ON_IT = (424, 341), (504, 341)
ABOVE = (409, 286, 439, 316)


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (CENTRE, ON_IT):
        session.click(place)
    session.click(ARROW)
    before = part(ABOVE)(session, session.settled("points"))

    # The sphere's outline passes above its centre.
    made_undone_and_redone(session, "sphere_toolset", (CENTRE, ON_IT), "sphere", part(ABOVE), before)

    save_as(session, path)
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
    return acceptance.run_in_a_home(lambda home: run(home, os.path.join(home, "sphere.kx3")),
                                    "a sphere made with the tool, undone, redone and saved on its two points")


if __name__ == "__main__":
    sys.exit(main())
