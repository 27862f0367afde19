#!/usr/bin/env python3
"""host-segment-midpoint-test.py HOST FOLDER [GL_DRIVER]

The segment and midpoint tools as a user reaches them, on the virtual display that the test's
registration started: two points, the segment between them, the midpoint of the segment, found by
its colour on the screen; Edit > Undo takes the midpoint away and Redo brings it back; a drag of
an end moves the midpoint; the saved file holds the segment and the midpoint relations. The
sessions, pictures and checks are the acceptance test's.
"""
import os
import shutil
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, POINT, STEP_BOUND, SavedDocument, Session, check, point_gone, points_show, red,
                        save_as, wait_for)

FOLDER = acceptance.FOLDER

# The tool bar's buttons after the point, line and plane tools, one step apart.
SEGMENT, MIDPOINT = (151, 21), (184, 21)
# Two points at one height on the screen, so at one depth: the middle of the segment shows
# midway between them. The segment is picked a quarter of the way along.
P1, P2 = (299, 241), (549, 241)
MIDDLE = (424, 241)
ON_SEGMENT = (361, 241)
# The second end dragged along the screen's horizontal, which keeps its depth.
DRAG = (60, 0)
MOVED_MIDDLE = (454, 241)


def midpoint_shows(session, name, place):
    picture = session.settled(name)
    points_show(picture, session, (P1, place), name)
    return picture


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    point_gone(session.view, session, MIDDLE, "the empty document")
    session.click(POINT)
    for place in (P1, P2):
        session.click(place)
    session.click(SEGMENT)
    for place in (P1, P2):
        session.click(place)
    session.click(ARROW)
    segment = session.settled("segment")
    points_show(segment, session, (P1, P2), "the segment's ends")
    point_gone(segment, session, MIDDLE, "before the midpoint")

    session.click(MIDPOINT)
    session.click(ON_SEGMENT)
    session.click(ARROW)
    midpoint_shows(session, "midpoint", MIDDLE)

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the midpoint away",
             lambda: not session.shot("undone").near(*session.screen(MIDDLE), red, 2), STEP_BOUND)
    point_gone(session.settled("undone"), session, MIDDLE, "after Undo")
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to bring the midpoint back",
             lambda: session.shot("redone").near(*session.screen(MIDDLE), red, 4), STEP_BOUND)
    midpoint_shows(session, "redone", MIDDLE)

    session.drag(P2, DRAG)
    dragged = midpoint_shows(session, "dragged", MOVED_MIDDLE)
    point_gone(dragged, session, MIDDLE, "after the drag of an end")

    save_as(session, path)
    saved = SavedDocument(path)
    shutil.copy(path, os.path.join(FOLDER, "saved.kx3"))
    segments = saved.relations("segment_by_two_points3", "out_subline")
    check(len(segments) == 1, f"{len(segments)} segments saved, not one")
    ends, segment_key = segments[0]
    placed = [key for key, element in saved.elements.items()
              if element.tag.startswith("free_point_") and element.find("object_attributes") is not None]
    placed = [saved.elements[key].find("object_attributes").findtext("out_point") for key in placed]
    check(sorted(ends) == sorted(placed), f"the segment joins {ends}, not the two points placed: {placed}")
    middles = [element for element in saved.elements.values() if element.tag == "point_middle_of_segment3"]
    check(len(middles) == 1, f"{len(middles)} midpoints saved, not one")
    attributes = middles[0].find("object_attributes")
    check(attributes.findtext("in_subline") == segment_key, "the midpoint is not the segment's")
    middle = saved.points[attributes.findtext("out_point")]
    expected = [(a + b) / 2 for a, b in zip(saved.points[ends[0]], saved.points[ends[1]])]
    check(all(abs(a - b) < 1e-9 for a, b in zip(middle, expected)), f"the midpoint is saved at {middle}, not {expected}")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(lambda home: run(home, os.path.join(home, "segment.kx3")),
                                    "a segment and its midpoint made with the tools, undone, redone, dragged and saved")


if __name__ == "__main__":
    sys.exit(main())
