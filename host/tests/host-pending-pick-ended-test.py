#!/usr/bin/env python3
"""host-pending-pick-ended-test.py HOST FOLDER [GL_DRIVER]

A tool's pick ended before the construction is made, as a user ends it, on the virtual display
that the test's registration started: in a new document, a square made with the square tool on the
base plane; then, round after round, the line tool clicked once on the base plane beside the square,
Escape, and the pointer moved over the view; the same with the cut tool. The host must live through
every round (a pointer move once took an object that Escape's own event then destroyed, which
crashed it one time in two) and the view must show the figure as it was. The pick is also ended by a
change of tool, by Edit > Undo (which takes the square away) and by Quit. (A plane through three of
the square's corners would be the base plane itself, which the plane tool hands on instead of
making it again.)
The sessions, pictures and checks are the acceptance test's.
"""
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, POINT, STEP_BOUND, Failure, Session, made_again, made_with_tool, part, red,
                        same_view, toolset_button, wait_for, xdotool)

# The square's centre and first vertex on the base plane, and its corners as the new document's
# view shows them.
CENTRE, VERTEX = (424, 341), (504, 341)
CORNERS = ((344, 341), (424, 314), (424, 368))
# Where the tools are clicked on the base plane, away from the square, and the pointer's way over
# the view afterwards.
ON_PLANE = (300, 450)
SWEEP = [(x, 400) for x in range(200, 620, 40)]
# Rounds of Escape per tool: the fault showed in one round of two.
ROUNDS = 4
# Tries of a step whose click a busy machine lost.
ATTEMPTS = 3
# The arrow tool's button, which shows whether the arrow is the active tool.
ARROW_BUTTON = part((ARROW[0] - 14, ARROW[1] - 14, ARROW[0] + 14, ARROW[1] + 14))


def pick_on_plane(session, toolset):
    """The tool picked afresh from the arrow and clicked once on the plane."""
    session.click(ARROW)
    session.click(toolset_button(toolset))
    session.click(ON_PLANE)


def sweep(session):
    for place in SWEEP:
        xdotool("mousemove", "--window", session.document, *place)
        time.sleep(0.1)


def escape_after_one_pick(session, toolset, figure, arrow_active):
    """One round of Escape. Escape keeps the tool only when it held a pick, so a round after which
    the arrow is active lost its click and is given again."""
    for attempt in range(ATTEMPTS):
        if attempt:
            made_again(f"the {toolset}'s pick on the plane, then Escape", "the arrow tool was chosen after Escape")
        pick_on_plane(session, toolset)
        xdotool("key", "Escape")
        sweep(session)
        after = session.settled(f"{toolset}-escaped")
        same_view(after, figure, f"after Escape with the {toolset}")
        if ARROW_BUTTON(session, after) != arrow_active:
            return
    raise Failure(f"the {toolset} took no pick on the plane in {ATTEMPTS} tries")


def change_to_point_tool(session, figure):
    """A click on the point tool, given again while the view still shows the line tool's pick: on a
    busy machine the click can come as a press held long, which opens the button's pop-up list
    instead, and the next click closes the list. A change of tool that kept the pick would keep it
    at every try."""
    for attempt in range(ATTEMPTS):
        session.click(POINT)
        sweep(session)
        try:
            same_view(session.settled("tool-changed"), figure, "after a change of tool")
            return
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again("the click on the point tool's button", lost)


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    empty = session.settled("empty")
    figure = made_with_tool(session, toolset_button("regular_polygon_toolset"), (CENTRE, CENTRE, VERTEX), "square",
                            lambda picture: all(picture.near(*session.screen(corner), red, 4) for corner in CORNERS))
    arrow_active = ARROW_BUTTON(session, figure)

    for toolset in ("line_toolset", "polyhedron_cut_toolset"):
        for _ in range(ROUNDS):
            escape_after_one_pick(session, toolset, figure, arrow_active)

    pick_on_plane(session, "line_toolset")
    change_to_point_tool(session, figure)

    pick_on_plane(session, "polyhedron_cut_toolset")
    session.menu(EDIT_MENU, "u")
    sweep(session)
    wait_for("Undo to take the square away", lambda: session.shot("undone").view != figure.view, STEP_BOUND)
    same_view(session.settled("undone"), empty, "after Undo")

    pick_on_plane(session, "line_toolset")
    session.quit("the end", discard=True)


def main():
    return acceptance.run_in_a_home(run, f"Escape after one pick of the line and cut tools, {ROUNDS} rounds each, a "
                                         "change of tool, Undo and Quit left the figure as it was")


if __name__ == "__main__":
    sys.exit(main())
