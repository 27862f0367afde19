#!/usr/bin/env python3
"""host-polar-test.py HOST FOLDER [GL_DRIVER]

A polar line as a user makes it, on the virtual display that the test's registration started: a
circle through three points of the base plane made with its tool and a point beyond it; the pole
and polar tool, chosen from the menu of the crossings' tool bar button, clicked on the point and
then on the circle draws the point's polar, the line through the two places where the tangents
from the point touch the circle: level on the screen and crossing the circle between its top and
its middle. Dragging the point away from the circle moves the polar towards the circle's middle;
the saved file holds the polar on the point and the circle; Edit > Undo, once for the drag and
once for the polar, brings back the picture without it. Clicks that a busy machine loses are made
again, as a user would. The sessions, pictures and checks are the acceptance and crossing tests'.
"""
import os
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
crossing = siblings.load("crossing", "host-intersection-test.py")
distance = siblings.load("distance", "host-distance-measure-test.py")
from acceptance import (ARROW, POINT, STEP_BOUND, Failure, Session, check, green, made_again, place_point,
                        run_in_a_home, save_as, toolset_button, until_shown, wait_for, window_geometry, windows_named,
                        xdotool)

# The crossing test's circle, seen symmetric about the screen's vertical through C, and a point
# above it on that vertical: its polar lies level on the screen. The point is dragged up, away
# from the circle.
A, B, C = crossing.A, crossing.B, crossing.C
P = (454, 250)
DRAG = (0, -40)
# Columns on either side of the circle, on the view, where the polar shows beyond it.
LEFT, RIGHT = 200, 700
# The place in the menu of the crossings' button of the pole and polar tool, below the first.
POLAR_ENTRY = 1
# A height the menu of three entries passes and a one-line tool tip does not, and where in the
# menu its entries lie: the middle of the first below its top, and the step to the next.
MENU_HEIGHT = 40
ENTRY_TOP, ENTRY_STEP = 11, 22
CLICK_BOUND = 30 * acceptance.PATIENCE
ATTEMPTS = 3


def choose_tool(session, toolset, entry):
    """The tool at the entry of the toolset button's menu: the button's tool chosen, then the button
    clicked again, which opens its menu, then the entry clicked. The keyboard is not used: a key
    pressed as the menu maps, before it holds the keyboard, is lost."""
    button = toolset_button(toolset)
    session.click(button)
    shown = set(windows_named(""))
    # The button's tool tip shows as a new window too, one line high.
    menu = until_shown("the tool menu", lambda: session.click(button, again=True),
                       lambda: [window for window in set(windows_named("")) - shown
                                if window_geometry(window)[3] > MENU_HEIGHT])[0]
    x, y, width, _ = window_geometry(menu)
    xdotool("mousemove", x + width // 2, y + ENTRY_TOP + ENTRY_STEP * entry)
    time.sleep(0.5)
    xdotool("click", 1)
    wait_for("the tool menu to close", lambda: menu not in windows_named(""), STEP_BOUND)


def level_line(session, picture, top, bottom):
    """The row, as a window offset, where the curves' colour shows at both columns beside the
    circle within a row or two, between top and bottom; None when there is none."""
    ox, oy = session.origin

    def rows(x):
        return {y - oy for y in range(oy + top, oy + bottom) if green(*picture.rgb(ox + x, y))}

    left, right = rows(LEFT), rows(RIGHT)
    found = [y for y in left if any(abs(y - other) <= 2 for other in right)]
    return sum(found) / len(found) if found else None


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (A, B, C, P):
        place_point(session, place)
    session.click(ARROW)
    crossing.make_with(session, toolset_button("circle_toolset"), (A, B, C),
                       lambda picture: len(crossing.circle_pixels(session, picture)) > 100, "circle")
    circle_view = session.settled("circle")
    circle = crossing.circle_pixels(session, circle_view)
    top = min(y for x, y in circle)
    middle = (top + max(y for x, y in circle)) / 2
    check(level_line(session, circle_view, top, round(middle)) is None, "a level line shows beside the circle before the polar")
    on_circle = max(circle)

    for attempt in range(ATTEMPTS):
        choose_tool(session, "intersection_toolset", POLAR_ENTRY)
        session.click(P)
        session.click(on_circle)
        session.click(ARROW)
        crossing.park(session)
        try:
            wait_for("the polar between the circle's top and its middle",
                     lambda: level_line(session, session.shot("polar"), top, round(middle)), CLICK_BOUND)
            break
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again("the polar tool's clicks on the point and the circle", lost)
    made = level_line(session, session.settled("polar"), top, round(middle))

    session.drag(P, DRAG)
    crossing.park(session)
    wait_for("the polar to move towards the circle's middle as the point goes away",
             lambda: (lambda y: y is not None and y > made + 2)(level_line(session, session.shot("dragged"), top,
                                                                             round(middle))),
             STEP_BOUND)

    saved = save_as(session, path)
    circles = [e.find("object_attributes") for e in saved.elements.values() if e.tag == "circle_by_three_points3"]
    polars = [e.find("object_attributes") for e in saved.elements.values() if e.tag == "polar_line_by_point_and_conic3"]
    check(len(circles) == 1 and len(polars) == 1, f"{len(circles)} circles and {len(polars)} polar lines saved, not one each")
    pole, conic = polars[0].findtext("in_point"), polars[0].findtext("in_conic")
    check(pole in saved.points and pole not in circles[0].findtext("in_points").split()
          and conic == circles[0].findtext("out_conic"),
          f"the polar stands on {pole} and {conic}, not on the fourth point and the circle")

    distance.undo_drag_and_tool(
        session,
        lambda: (lambda y: y is not None and abs(y - made) <= 1)(level_line(session, session.shot("undone-drag"), top,
                                                                            round(middle))),
        circle_view, "the polar")
    session.quit("the end", discard=True)


def main():
    return run_in_a_home(lambda home: run(home, os.path.join(home, "polar.kx3")),
                         "a polar made with the tool from the button's menu lies where it should, follows its pole, "
                         "is saved and undone")


if __name__ == "__main__":
    sys.exit(main())
