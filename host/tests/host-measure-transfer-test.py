#!/usr/bin/env python3
"""host-measure-transfer-test.py HOST FOLDER [GL_DRIVER]

A measure carried over onto a line as a user does it, on the virtual display that the test's
registration started: a distance between two points measured with its tool, and a line through
two more points nearer the eye, all on the base plane; the measure carrying tool, chosen from the
menu of the crossings' button, clicked on the distance's number, on the line and on the line's
first point, puts a point on the line at that distance from it, ahead of the line's second point.
Lengthening the distance by a drag moves the point along the line; the saved file holds the point
on the number, the line and the origin, not inverted; Edit > Undo, once for the drag and once for
the point, brings back the picture without it. The tool used again with the Super key held (Alt's
stand-in, which the window manager leaves to the program with a click) measures the other way: the
point shows behind the line's first point, and the saved file holds it inverted. Clicks that a busy
machine loses are made again, as a user would. The sessions, pictures and checks are the
acceptance, distance and polar tests'.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
distance = siblings.load("distance", "host-distance-measure-test.py")
polar = siblings.load("polar", "host-polar-test.py")
from acceptance import (ARROW, LINE, POINT, STEP_BOUND, Failure, Session, check, green, made_again, place_point, red,
                        run_in_a_home, save_as, wait_for)

# The distance test's two points, 160 pixels apart, and a line through two points of a row nearer
# the eye, where the view's mild perspective draws a length a few pixels longer at most. The
# distance's second point is dragged along the screen's horizontal, which lengthens it.
C, D = distance.A, distance.B
A, B = (300, 441), (400, 441)
ON_LINE = (620, 441)
DRAG = (40, 0)
# How far from where the distance puts it, in pixels, the carried point may show.
SLACK = 12
# The place in the menu of the crossings' button of the measure carrying tool.
TRANSFER_ENTRY = 2


# The line's row beyond its second point, and behind its first point to the view's left edge.
AHEAD = range(B[0] + 12, ON_LINE[0] + 100)
BEHIND = range(acceptance.VIEW[0] + 6, A[0] - 12)


def carried_point(session, picture, columns=AHEAD):
    """The middle of the point's colour on the line's row in the columns, as a window offset along
    the row; None when none shows there."""
    ox, oy = session.origin
    found = [x for x in columns for y in range(A[1] - 4, A[1] + 5) if red(*picture.rgb(ox + x, oy + y))]
    return sum(found) / len(found) if found else None


def lands(session, name, length):
    """Whether the carried point shows at the length along the row from the line's first point,
    ahead for a positive length, behind for a negative one."""
    columns = AHEAD if length > 0 else BEHIND
    return lambda: (lambda x: x is not None and abs(x - (A[0] + length)) <= SLACK)(
        carried_point(session, session.shot(name), columns))


def carry(session, number, lands_there, keys=()):
    """The measure carrying tool clicked on the number, the line and its first point, the keys held
    on the last click, until the point lands there."""
    for attempt in range(polar.ATTEMPTS):
        polar.choose_tool(session, "intersection_toolset", TRANSFER_ENTRY)
        session.click(number)
        session.click(ON_LINE)
        session.click(A, keys)
        session.click(ARROW)
        polar.crossing.park(session)
        try:
            wait_for("the point carried at the distance along the line", lands_there, polar.CLICK_BOUND)
            break
        except Failure as lost:
            if attempt == polar.ATTEMPTS - 1:
                raise
            made_again("the measure carrying tool's clicks on the number, the line and its point", lost)
    session.settled("carried")


def carried(saved):
    """The element of the one carried point's relation saved."""
    found = [e for e in saved.elements.values() if e.tag == "point_by_real_and_line3"]
    check(len(found) == 1, f"{len(found)} carried points saved, not one")
    return found[0]


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (C, D, A, B):
        place_point(session, place)
    session.click(ARROW)
    number = distance.measure_distance(session)
    polar.crossing.make_with(session, LINE, (A, B),
                             lambda picture: all(picture.near(*session.screen((x, A[1])), green, 2) for x in (150, 700)),
                             "line")
    before = session.settled("line")
    check(carried_point(session, before) is None, "a point shows on the line beyond its second point before any")

    carry(session, number, lands(session, "carried", D[0] - C[0]))

    session.drag(D, DRAG)
    polar.crossing.park(session)
    wait_for("the carried point to follow the lengthened distance", lands(session, "dragged", D[0] + DRAG[0] - C[0]),
             STEP_BOUND)

    saved = save_as(session, path)
    kinds = {key: element.tag for key, element in saved.elements.items()}
    point = carried(saved)
    check(point.findtext("invert") == "false", f"the point carried without a key is saved with invert {point.findtext('invert')}")
    distances = [e.find("object_attributes") for e in saved.elements.values() if e.tag == "distance_between_two_objects3"]
    lines = [e.find("object_attributes") for e in saved.elements.values() if e.tag == "line_by_two_points3"]
    inputs = point.find("object_attributes")
    check(inputs.findtext("in_real") == distances[0].findtext("out_real"), "the point carries another number than the distance")
    check(inputs.findtext("in_line") == lines[0].findtext("out_line"), "the point lies on another line than the one made")
    origin = inputs.findtext("in_origin")
    check(kinds.get(origin) == "point3" and origin in lines[0].findtext("in_points").split(),
          f"the point is carried from {origin}, not from a point of the line")

    distance.undo_drag_and_tool(session, lands(session, "undone-drag", D[0] - C[0]), before, "the carried point")

    carry(session, number, lands(session, "carried-back", C[0] - D[0]), keys=("super",))
    back = carried(save_as(session, os.path.join(os.path.dirname(path), "carried-back.kx3")))
    check(back.findtext("invert") == "true", f"the point carried with Super is saved with invert {back.findtext('invert')}")
    session.quit("the end")


def main():
    return run_in_a_home(lambda home: run(home, os.path.join(home, "carried.kx3")),
                         "a measure carried onto a line with the tool lands at its distance, follows it, is saved and undone")


if __name__ == "__main__":
    sys.exit(main())
