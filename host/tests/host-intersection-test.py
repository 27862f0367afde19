#!/usr/bin/env python3
"""host-intersection-test.py HOST FOLDER [GL_DRIVER]

A crossing point as a user makes it, on the virtual display that the test's registration
started: a circle through three points of the base plane and a line through two more, made with
their tools; the tool of points on objects and crossings clicked where the line crosses the
circle makes a point there, found by its colour; Edit > Undo takes it away and Redo brings it
back; dragging an end of the line moves it along the circle to where the moved line now crosses
it; the saved file holds the crossing of the line and the circle. Clicks that a busy machine loses are made again, as a user
would. The sessions, pictures and checks are the acceptance test's.
"""
import math
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, LINE, PARKED, POINT, STEP_BOUND, Failure, Session, check, green, made_again,
                        place_point, red, run_in_a_home, save_as, toolset_button, wait_for, xdotool)

# Three points of the base plane for the circle, the ends of a line across it below its centre,
# and the part of the screen around the circle.
A, B, C = (374, 321), (534, 321), (454, 401)
D, E = (300, 361), (620, 361)
AROUND = (290, 280, 620, 470)
# The drag of the line's right end, beside the crossing the click takes, which then slides down
# the circle.
DRAG = (0, 40)
# How long a click's effect may take to show before it counts as lost, and how often it is tried.
CLICK_BOUND = 30 * acceptance.PATIENCE
ATTEMPTS = 3


def park(session):
    xdotool("mousemove", "--window", session.document, *PARKED)


def circle_pixels(session, picture):
    """The places around the points that show the colour curves are drawn in, as window offsets."""
    left, top = session.screen(AROUND[:2])
    right, bottom = session.screen(AROUND[2:])
    ox, oy = session.origin
    return {(x - ox, y - oy) for y in range(top, bottom) for x in range(left, right) if green(*picture.rgb(x, y))}


def crossings(curve, start, end):
    """Where the straight screen line from start to end meets the curve's pixels: the places along
    it, a pixel apart, that lie on the curve, the runs of neighbours kept as their middles."""
    length = math.dist(start, end)
    on = []
    for step in range(int(length) + 1):
        t = step / length
        x = round(start[0] + t * (end[0] - start[0]))
        y = round(start[1] + t * (end[1] - start[1]))
        if any((x + dx, y + dy) in curve for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            on.append((step, (x, y)))
    runs = []
    for step, place in on:
        if runs and step - runs[-1][-1][0] <= 2:
            runs[-1].append((step, place))
        else:
            runs.append([(step, place)])
    return [run[len(run) // 2][1] for run in runs]


def make_with(session, toolset, places, shows, name):
    """Clicks the places with the toolset's tool and goes back to the arrow, all again from the
    start while shows(picture) does not hold: choosing a tool drops the picks of the one before."""
    for attempt in range(ATTEMPTS):
        session.click(toolset)
        for place in places:
            session.click(place)
        session.click(ARROW)
        park(session)
        try:
            wait_for(name, lambda: shows(session.shot(name)), CLICK_BOUND)
            return
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again(f"the clicks of the tool at {toolset} on {places}", lost)


def point_at(session, picture, place):
    return picture.near(*session.screen(place), red, 4)


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (A, B, C, D, E):
        place_point(session, place)
    session.click(ARROW)
    check(not circle_pixels(session, session.settled("points")), "the curves' colour shows before there is a curve")

    make_with(session, toolset_button("circle_toolset"), (A, B, C),
              lambda picture: len(circle_pixels(session, picture)) > 100, "circle")
    circle = circle_pixels(session, session.settled("circle"))
    # The line is drawn in the curves' colour too: the crossings are found on the circle alone.
    before = crossings(circle, D, E)
    check(len(before) == 2, f"the line from {D} to {E} meets the circle at {before}, not twice")
    # The crossing the line reaches last on its way from D to E, which the kernel gives second: a
    # click takes the point it was made at, whichever the kernel gives first.
    crossing = before[1]
    make_with(session, LINE, (D, E), lambda picture: len(circle_pixels(session, picture)) > len(circle) + 100, "line")
    check(not point_at(session, session.settled("line"), crossing), "a point shows at the crossing before it is made")

    session.click(toolset_button("implicit_toolset"))
    place_point(session, crossing)
    session.click(ARROW)
    check(point_at(session, session.settled("crossing point"), crossing), "no point at the crossing")
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the crossing point away", lambda: not point_at(session, session.shot("undone"), crossing),
             STEP_BOUND)
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to bring the crossing point back", lambda: point_at(session, session.shot("redone"), crossing),
             STEP_BOUND)

    # The drag goes to the document window, which the menu took the focus from.
    session.settled("redone")
    moved_end = session.drag(E, DRAG)
    park(session)
    after = crossings(circle, D, moved_end)
    check(len(after) == 2, f"the moved line meets the circle at {after}, not twice")
    check(min(math.dist(place, crossing) for place in after) > 5, f"the moved line still crosses the circle at {crossing}")
    wait_for("the crossing point to follow the line along the circle",
             lambda: (lambda picture: not point_at(session, picture, crossing)
                      and any(point_at(session, picture, place) for place in after))(session.shot("dragged")),
             STEP_BOUND)

    saved = save_as(session, path)
    lines = [e.find("object_attributes").findtext("out_line") for e in saved.elements.values()
             if e.tag == "line_by_two_points3"]
    circles = [e.find("object_attributes").findtext("out_conic") for e in saved.elements.values()
               if e.tag == "circle_by_three_points3"]
    found = [e.find("object_attributes") for e in saved.elements.values() if e.tag == "points_by_line_and_conic3"]
    check(len(found) == 1, f"{len(found)} crossings of a line and a conic saved, not one")
    check(found[0].findtext("in_line") == lines[0] and found[0].findtext("in_conic") == circles[0],
          f"the crossing stands on {found[0].findtext('in_line')} and {found[0].findtext('in_conic')}, "
          f"not on the line {lines} and the circle {circles}")
    session.quit("the end")


def main():
    return run_in_a_home(lambda home: run(home, os.path.join(home, "crossing.kx3")),
                         "a point made where a line crosses a circle, undone, redone, moved along the circle and saved")


if __name__ == "__main__":
    sys.exit(main())
