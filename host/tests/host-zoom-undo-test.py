#!/usr/bin/env python3
"""host-zoom-undo-test.py HOST FOLDER [GL_DRIVER]

Undo takes back the user's last step and not a zoom chosen before it, on the virtual display that
the test's registration started: in a new document, a point made with the point tool on the base
plane; Document > Scale > 2:1, which draws the page larger; a second point; Edit > Undo takes the
second point away and leaves the page as 2:1 drew it, and the file then saved holds the first
point alone, with the display scale 2.000. Edit > Redo brings the second point back, which the
file saved again holds, at the same scale; Quit then asks nothing. The sessions, pictures and
checks are the acceptance test's.
"""
import os
import sys
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, DOCUMENT_MENU, EDIT_MENU, FILE_MENU, POINT, STEP_BOUND, SavedDocument, Session, check,
                        choose, place_point, point_gone, red, same_view, save_as, wait_for)

# The first point on the base plane at 1:1; the second where 2:1 draws the base plane, away from
# where it draws the first point.
FIRST = (420, 420)
SECOND = (600, 250)


def points_and_scale(saved):
    """The kinds of the saved document's free points, and its display scale."""
    kinds = sorted(element.tag for element in saved.elements.values() if element.tag.startswith("free_point_"))
    return kinds, ET.fromstring(saved.text).findtext("display_scale")


def run(home):
    path = os.path.join(home, "zoomed.kx3")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, FIRST)
    session.click(ARROW)
    one = session.settled("one-point")

    choose(session, DOCUMENT_MENU, "s", "Home", "Down", "Down", "Down", "Return")
    wait_for("Document > Scale > 2:1 to draw the page larger", lambda: session.shot("scaling").view != one.view,
             STEP_BOUND)
    zoomed = session.settled("zoomed")
    point_gone(zoomed, session, SECOND, "at 2:1, where the second point goes")

    session.click(POINT)
    place_point(session, SECOND)
    session.click(ARROW)
    two = session.settled("two-points")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the second point away", lambda: not session.shot("undoing").near(
        *session.screen(SECOND), red, 2), STEP_BOUND)
    same_view(session.settled("undone"), zoomed, "after Undo, the page as 2:1 drew it with the first point")

    saved = save_as(session, path)
    kinds, scale = points_and_scale(saved)
    check(kinds == ["free_point_on_plane3"], f"the file saved after Undo holds the free points {kinds}, not the first")
    check(scale == "2.000", f"the file saved after Undo holds the display scale {scale}, not 2.000")

    session.menu(EDIT_MENU, "r")
    wait_for("Redo to bring the second point back", lambda: session.shot("redoing").near(
        *session.screen(SECOND), red, 4), STEP_BOUND)
    same_view(session.settled("redone"), two, "after Redo")
    before = os.stat(path).st_mtime_ns
    session.menu(FILE_MENU, "s")
    wait_for("the save after Redo", lambda: os.stat(path).st_mtime_ns != before, STEP_BOUND)
    kinds, scale = points_and_scale(SavedDocument(path))
    check(len(kinds) == 2, f"the file saved after Redo holds the free points {kinds}, not two")
    check(scale == "2.000", f"the file saved after Redo holds the display scale {scale}, not 2.000")
    # Saved after the last step, with its zoom: nothing is left to ask about.
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "Undo after Document > Scale > 2:1 took back the point and kept the zoom")


if __name__ == "__main__":
    sys.exit(main())
