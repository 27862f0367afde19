#!/usr/bin/env python3
"""host-redefinition-test.py HOST FOLDER [GL_DRIVER]

The redefinition tool as a user reaches it, on the virtual display that the test's registration
started: two lines made with the line tool on the base plane of a new document; the redefinition
tool takes an end point of the first line, then a click on the second line puts a new point there
in its place. The first line then runs through the new point and the old point is gone from the
screen; the saved file has the line through the new point, which lies on the second line; Edit >
Undo brings the old point back, as the screen and a second save show.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, LINE, STEP_BOUND, Session, check, green, point_gone, points_show, red,
                        save_as, toolset_button, wait_for)

FOLDER = acceptance.FOLDER

# The first line's ends A and B, the second line's ends, and a place on the second line where the
# new point goes. Points at one screen height lie at one depth of the base plane.
A, B = (299, 241), (549, 241)
C, D = (299, 441), (549, 441)
ON_CD = (424, 441)
# Halfway from the new point to B: on the redefined line only. On the first line only, away from
# the points.
NEW_MIDDLE = ((ON_CD[0] + B[0]) // 2, (ON_CD[1] + B[1]) // 2)
OLD_MIDDLE = (424, 241)


def first_line(saved, b):
    """The line through B's point, with its two points and the relation controlling the other one."""
    lines = [points for points, _ in saved.relations("line_by_two_points3", "out_line") if b in points]
    check(len(lines) == 1, f"{len(lines)} lines through B saved, not one")
    other = next(point for point in lines[0] if point != b)
    controls = [element for element in saved.elements.values()
                if element.find("object_attributes") is not None
                and element.find("object_attributes").findtext("out_point") == other]
    check(len(controls) == 1, f"the line's other point {other} has {len(controls)} relations, not one")
    return other, controls[0]


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    for number, ends in enumerate(((A, B), (C, D))):
        session.click(LINE)
        for place in ends:
            session.click(place)
        session.click(ARROW)
        lines = session.settled(f"line-{number + 1}")
    points_show(lines, session, (A, B, C, D), "the two lines")
    before = save_as(session, os.path.join(home, "lines.kx3"))
    check(len(before.lines) == 2 and len(before.points) == 4,
          f"{len(before.lines)} lines and {len(before.points)} points saved, not two and four")
    session.click(toolset_button("redefinition_toolset"))
    session.click(A)
    session.click(ON_CD)
    session.click(ARROW)
    redefined = session.settled("redefined")
    point_gone(redefined, session, A, "after the redefinition")
    points_show(redefined, session, (ON_CD, B), "after the redefinition")
    check(redefined.near(*session.screen(NEW_MIDDLE), green, 3), "the line does not run through the new point")
    check(not redefined.near(*session.screen(OLD_MIDDLE), green, 2), "the line still runs along its old place")

    saved = save_as(session, os.path.join(home, "redefined.kx3"))
    gone = [key for key in before.points if key not in saved.points]
    check(len(gone) == 1, f"{len(gone)} of the points saved before are gone, not one: {gone}")
    # The point clicked first with the line tool is the line's first input.
    ab = [points for points, _ in before.lines if gone[0] in points]
    check(len(ab) == 1 and ab[0][0] == gone[0], f"the point gone is not the first line's first end: {before.lines}")
    b = ab[0][1]
    old_place = before.points[gone[0]]
    _, control = first_line(saved, b)
    check(control.tag == "free_point_on_line3", f"the line's new point is a {control.tag}, not a point on a line")
    on = control.find("object_attributes").findtext("in_line")
    cd = [line for points, line in saved.lines if b not in points]
    check(len(cd) == 1 and on == cd[0], f"the new point lies on {on}, not on the second line {cd}")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to bring the old point back",
             lambda: session.shot("undone").near(*session.screen(A), red, 4), STEP_BOUND)
    undone = session.settled("undone")
    points_show(undone, session, (A, B), "after Undo")
    point_gone(undone, session, ON_CD, "after Undo")
    saved = save_as(session, os.path.join(home, "undone.kx3"))
    old, control = first_line(saved, b)
    check(control.tag == "free_point_on_plane3", f"after Undo the line's point is a {control.tag}")
    check(all(abs(u - v) < 1e-9 for u, v in zip(saved.points[old], old_place)),
          f"after Undo the line's point is at {saved.points[old]}, not at {old_place}")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "a line's end redefined onto another line with the tool, saved, and undone")


if __name__ == "__main__":
    sys.exit(main())
