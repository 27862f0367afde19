#!/usr/bin/env python3
"""host-spin-undo-test.py HOST FOLDER [GL_DRIVER]

Undo takes back the user's steps and leaves the view spinning, on the virtual display that the
test's registration started: in a new document, a point made with the point tool on the base
plane; a flick of the crystal ball sets the view turning; a second point made where the view turns
about is in the file then saved with the first. Edit > Undo, and Edit > Undo again, each leave the
view turning, and the file saved then holds no point: the flick is no step of its own, nor part of
the next. A right click on the view's frame then stops the view. The flick, the turning and the
stop are the view gestures test's; the sessions, pictures and checks the acceptance test's.
"""
import os
import sys

import siblings

gestures = siblings.load("gestures", "host-view-gestures-test.py")
acceptance = sys.modules["acceptance"]
from acceptance import (ARROW, EDIT_MENU, FILE_MENU, POINT, STEP_BOUND, SavedDocument, Session, check, place_point,
                        save_as, wait_for)

# A place of the base plane in a new document's view, and the middle of the view, where the base
# plane stays while the view turns about its vertical.
BEFORE_THE_FLICK = (330, 400)
TURNING_AXIS = (453, 360)


def free_points(saved):
    return [key for key, element in saved.elements.items() if element.tag.startswith("free_point_")]


def run(home):
    path = os.path.join(home, "spinning.kx3")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, BEFORE_THE_FLICK)
    session.click(ARROW)
    gestures.spin(session)

    session.click(POINT)
    session.click(TURNING_AXIS)
    session.click(ARROW)
    made = free_points(save_as(session, path))
    check(len(made) == 2, f"the file saved after the point tool's clicks holds the free points {made}, not two")

    for undo in ("the first Undo", "the second Undo"):
        session.menu(EDIT_MENU, "u")
        check(gestures.keeps_turning(session), f"the view stopped turning at {undo}")
    before = os.stat(path).st_mtime_ns
    session.menu(FILE_MENU, "s")
    wait_for("the save after Undo", lambda: os.stat(path).st_mtime_ns != before, STEP_BOUND)
    left = free_points(SavedDocument(path))
    check(not left, f"the file saved after two Undos still holds the free points {left}")

    gestures.stop(session)
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "Undo took both points back and left the view spinning")


if __name__ == "__main__":
    sys.exit(main())
