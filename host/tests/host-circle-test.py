#!/usr/bin/env python3
"""host-circle-test.py HOST FOLDER [GL_DRIVER]

The circle tool as a user reaches it, on the virtual display that the test's registration
started: three points on the base plane, the circle through them, found by its colour around
them; Edit > Undo takes it away and Redo brings it back; dragging one of the points moves it; the
saved file holds the circle's relation on the three points. Clicks that a busy machine loses are
made again, as a user would. The sessions, pictures and checks are the acceptance test's.
"""
import os
import shutil
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, FOLDER, PARKED, POINT, STEP_BOUND, Failure, SavedDocument, Session, check,
                        green, made_again, place_point, run_in_a_home, save_as, toolset_button, wait_for, xdotool)

# Three points of the base plane, and the part of the screen around them where their circle shows
# and the base plane's green outline does not.
A, B, C = (374, 321), (534, 321), (454, 401)
AROUND = (290, 280, 620, 470)
# The drag of the third point, made once: a drag again from where the point was would turn the view.
DRAG = (60, 50)
# How long a click's effect may take to show before it counts as lost, and how often it is tried.
CLICK_BOUND = 30 * acceptance.PATIENCE
ATTEMPTS = 3


def circle_pixels(session, picture):
    """The places around the points that show the colour curves are drawn in."""
    left, top = session.screen(AROUND[:2])
    right, bottom = session.screen(AROUND[2:])
    return {(x, y) for y in range(top, bottom) for x in range(left, right) if green(*picture.rgb(x, y))}


def park(session):
    xdotool("mousemove", "--window", session.document, *PARKED)


def make_circle(session):
    """The circle tool on the three points, its clicks made again from the start while no circle
    shows: choosing a tool drops the picks of the one before."""
    for attempt in range(ATTEMPTS):
        session.click(toolset_button("circle_toolset"))
        for place in (A, B, C):
            session.click(place)
        session.click(ARROW)
        park(session)
        try:
            wait_for("the circle", lambda: len(circle_pixels(session, session.shot("circle"))) > 100, CLICK_BOUND)
            return
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again("the circle tool's clicks on the three points", lost)


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (A, B, C):
        place_point(session, place)
    session.click(ARROW)
    points = session.settled("points")
    check(not circle_pixels(session, points), "the circle's colour shows before there is a circle")

    make_circle(session)
    drawn = session.settled("circle")
    on_circle = circle_pixels(session, drawn)
    left, top = session.screen(AROUND[:2])
    right, bottom = session.screen(AROUND[2:])
    xs = [x for x, _ in on_circle]
    ys = [y for _, y in on_circle]
    # The base plane is seen from above and in front: the circle goes round all three points.
    ax, ay = session.screen(A)
    bx, _ = session.screen(B)
    _, cy = session.screen(C)
    check(min(xs) < ax + 5 and max(xs) > bx - 5 and max(ys) > cy - 5 and min(ys) < ay - 5,
          f"the circle does not go round its points: x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the circle away", lambda: not circle_pixels(session, session.shot("undone")), STEP_BOUND)
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to bring the circle back", lambda: circle_pixels(session, session.shot("redone")) == on_circle,
             STEP_BOUND)

    # The drag goes to the document window, which the menu took the focus from.
    session.settled("redone")
    session.drag(C, DRAG)
    park(session)
    wait_for("the circle to follow the dragged point",
             lambda: circle_pixels(session, session.shot("dragged")) not in (on_circle, set()), STEP_BOUND)
    moved = circle_pixels(session, session.settled("dragged"))
    check(max(y for _, y in moved) > max(ys) + 10, "the circle did not grow towards the dragged point")

    save_as(session, path)
    saved = SavedDocument(path)
    shutil.copy(path, os.path.join(FOLDER, "saved.kx3"))
    circles = [element for element in saved.elements.values() if element.tag == "circle_by_three_points3"]
    check(len(circles) == 1, f"{len(circles)} circles saved, not one")
    on = circles[0].find("object_attributes").findtext("in_points").split()
    placed = [element.find("object_attributes").findtext("out_point") for element in saved.elements.values()
              if element.tag.startswith("free_point_") and element.find("object_attributes") is not None]
    check(sorted(on) == sorted(placed), f"the circle stands on {on}, not on {placed}")
    session.quit("the end")


def main():
    return run_in_a_home(lambda home: run(home, os.path.join(home, "circle.kx3")),
                         "a circle made with the tool through three points, undone, redone, moved and saved on them")


if __name__ == "__main__":
    sys.exit(main())
