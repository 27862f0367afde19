#!/usr/bin/env python3
"""host-history-undo-test.py HOST FOLDER [GL_DRIVER]

Undo leaves the construction history under the history pane, on the virtual display that the
test's registration started: in a new document, a point made with the point tool on the base
plane; View > Construction History opens the pane, which makes the document's history; a second
point, then Edit > Undo and Edit > Redo: the pane keeps showing the history while the points go and
come back, the host runs on, and Quit, after Don't Save, finds no failure on its console. The
sessions, pictures and checks are the acceptance test's.
"""
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import ARROW, EDIT_MENU, POINT, STEP_BOUND, VIEW_MENU, Session, place_point, red, wait_for

# Places of the base plane in a new document's view, right of where the pane opens.
FIRST, SECOND = (600, 400), (700, 450)


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, FIRST)
    session.click(ARROW)
    before = session.settled("one-point")
    session.menu(VIEW_MENU, "h")
    wait_for("the history pane to open", lambda: session.shot("opening").view != before.view, STEP_BOUND)

    session.click(POINT)
    place_point(session, SECOND)
    session.click(ARROW)
    for mnemonic, shown, name in (("u", False, "Undo"), ("r", True, "Redo")):
        session.menu(EDIT_MENU, mnemonic)
        wait_for(f"{name} of the second point", lambda: session.alive() and session.shot(name).near(
            *session.screen(SECOND), red, 4) == shown, STEP_BOUND)
        session.settled(f"after-{name}")
    session.quit("the end", discard=True)


def main():
    return acceptance.run_in_a_home(run, "Undo and Redo left the history pane its history")


if __name__ == "__main__":
    sys.exit(main())
