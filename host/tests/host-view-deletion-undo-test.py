#!/usr/bin/env python3
"""host-view-deletion-undo-test.py HOST FOLDER [GL_DRIVER]

Undo and Redo back and forth over a view's deletion bring the view back with its centre, on the
virtual display that the test's registration started: in a new document, points A and B made with
the point tool; B selected with the arrow tool and deleted with its key; Center View on Selection
from A's contextual menu; a point C; the view's frame selected and Edit > Delete; Edit > Undo three
times, Edit > Redo three times and Edit > Undo once more, each seen to change the view. The view
then shows A in its middle and C; a drag with the secondary button turns it about A, which stays in
the middle; the file saved then gives its crystal ball a point of the document as centre and each
id once among its owner's members, and opened again it shows the view as it was saved. The
sessions, pictures and checks are the acceptance test's, the saved view's checks the centred view
test's.
"""
import os
import sys
import time

import siblings

centred = siblings.load("centred", "host-centred-view-delete-test.py")
acceptance = sys.modules["acceptance"]
from acceptance import (ARROW, ATTEMPTS, EDIT_MENU, POINT, Failure, Session, check, choose, made_again, place_point,
                        points_show, red, same_view, save_as, until_shown, xdotool)

# Places of the base plane in a new document's view for A and B; the middle of the view, where
# centring brings A; a place beside it for C; a place on the view's frame where a click selects the
# view (the view gestures test's).
A, B = (330, 400), (420, 430)
MIDDLE = (454, 360)
C = (560, 330)
FRAME = (300, 79)
# Where the drag that turns the view starts, away from the points, and how far it goes.
TURN_FROM, TURN = (200, 560), (120, 0)


def point_gone(session, place):
    return not session.shot("going").near(*session.screen(place), red, 2)


def changed(session, what, act):
    """act(), seen to change the view: made again while the view shows what it showed before."""
    before = session.parked_view()
    until_shown(what, act, lambda: session.parked_view() != before)


def turned(session):
    """A drag with the secondary button from an empty place, the pointer resting before the release
    (a quick end would set the view spinning); made again while the view shows what it showed
    before."""
    for attempt in range(ATTEMPTS):
        if attempt:
            made_again(f"the drag with the secondary button from {TURN_FROM}", "the view showed what it showed before")
        session.ready(session.document)
        before = session.parked_view()
        session.approach(session.document, TURN_FROM)
        xdotool("mousedown", 3)
        for step in range(1, 11):
            time.sleep(0.2)
            xdotool("mousemove", "--window", session.document, TURN_FROM[0] + TURN[0] * step // 10,
                    TURN_FROM[1] + TURN[1] * step // 10)
        acceptance.at_rest(session.process)
        time.sleep(0.6)
        xdotool("mouseup", 3)
        if session.parked_view() != before:
            return
    raise Failure(f"a drag with the secondary button left the view as it was in {ATTEMPTS} tries")


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, A)
    place_point(session, B)
    session.click(ARROW)
    until_shown("B to be deleted", lambda: (session.click(B), xdotool("key", "Delete")), lambda: point_gone(session, B))
    changed(session, "centring on A", lambda: centred.menus.context_menu(session, A, "v"))
    points_show(session.settled("centred"), session, [MIDDLE], "after centring on A")
    session.click(POINT)
    place_point(session, C)
    session.click(ARROW)
    session.click(FRAME)
    changed(session, "the view's deletion", lambda: choose(session, EDIT_MENU, "d"))
    for key in "uuurrru":
        changed(session, f"Edit > {'Undo' if key == 'u' else 'Redo'}", lambda: session.menu(EDIT_MENU, key))

    back = session.settled("back")
    points_show(back, session, [MIDDLE, C], "the view brought back")
    turned(session)
    # The view turns about its centre, A, which stays in the middle while C moves.
    turned_back = session.settled("turned")
    points_show(turned_back, session, [MIDDLE], "the view turned")
    path = os.path.join(home, "undone.kx3")
    saved = save_as(session, path)
    (centre,) = centred.check_turned_views(saved, "the file saved after Undo and Redo")
    at = acceptance.coordinates(centre.findtext("value"))
    check(any(all(abs(a - b) < 1e-6 for a, b in zip(at, point)) for point in saved.points.values()),
          f"the saved view turns about {at}, where no point of the document lies: {saved.points}")
    session.quit("the first session")

    session = Session(home, [path], "undone.kx3", lambda s, picture: True)
    same_view(session.view, turned_back, "the file opened again")
    session.quit("the second session")


def main():
    return acceptance.run_in_a_home(run, "Undo and Redo over a view's deletion brought the view back turning about "
                                         "its centre")


if __name__ == "__main__":
    sys.exit(main())
