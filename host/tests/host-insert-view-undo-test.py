#!/usr/bin/env python3
"""host-insert-view-undo-test.py HOST FOLDER [GL_DRIVER]

Undo gives no id to two objects, on the virtual display that the test's registration started: in a
new document, four points made with the point tool on the base plane and saved; Edit > Select All
and Edit > Delete empty the view; View > Insert View..., OK, adds a second view, whose objects take
ids the deleted ones had; Edit > Undo takes the view away, and Edit > Undo again brings the points
back. The file saved then names each object by an id of its own, holds one 3D view turned by one
crystal ball, and the points at the places and with the ids they were first saved with; opened
again and saved, it holds the same. The sessions, pictures and checks are the acceptance test's.
"""
import collections
import os
import sys
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, POINT, STEP_BOUND, VIEW_MENU, Session, check, choose, place_point,
                        points_show, red, save_as, until_shown, wait_for, windows_named, xdotool)

# Places of the base plane in a new document's view.
PLACES = [(330, 400), (420, 430), (510, 400), (420, 350)]


def ids(saved):
    """The id of each object of the saved document, labels left out."""
    found = []
    for element in ET.fromstring(saved.text):
        found += [token for token in (element.findtext("object_id") or "").split() if not token.startswith("#")]
    return found


def check_saved(saved, first, where):
    twice = sorted(key for key, count in collections.Counter(ids(saved)).items() if count > 1)
    check(not twice, f"{where}: the ids {twice} each name two objects")
    kinds = collections.Counter(element.tag for element in ET.fromstring(saved.text))
    check(kinds["gview3"] == 1 and kinds["free_crystal_ball3"] == 1,
          f"{where}: {kinds['gview3']} 3D views and {kinds['free_crystal_ball3']} crystal balls, not one each")
    check(set(saved.points) == set(first.points), f"{where}: the points {sorted(saved.points)}, "
          f"not those first saved {sorted(first.points)}")
    for key, place in first.points.items():
        check(all(abs(a - b) < 1e-6 for a, b in zip(place, saved.points[key])),
              f"{where}: point {key} at {saved.points[key]}, not {place}")
    made = sorted(element.find("object_attributes").findtext("out_point") for element in saved.elements.values()
                  if element.tag == "free_point_on_plane3")
    check(made == sorted(first.points), f"{where}: the free points make {made}, not the points {sorted(first.points)}")


def insert_view(session):
    """View > Insert View..., then OK on the view the dialog opens on; made again while no dialog
    showed: a busy machine can lose the click or the key."""
    dialog = until_shown("the Insert View dialog", lambda: session.menu(VIEW_MENU, "v"),
                         lambda: windows_named("^Insert View$"))[0]
    xdotool("windowactivate", "--sync", dialog)
    xdotool("key", "Return")
    wait_for("the Insert View dialog to close", lambda: not windows_named("^Insert View$"), STEP_BOUND)


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in PLACES:
        place_point(session, place)
    session.click(ARROW)
    first = save_as(session, os.path.join(home, "points.kx3"))
    check(len(first.points) == 4, f"the first file holds the points {sorted(first.points)}, not four")

    choose(session, EDIT_MENU, "a")
    choose(session, EDIT_MENU, "d")
    for place in PLACES:
        wait_for(f"Delete to take the point at {place} away",
                 lambda: not session.shot("deleting").near(*session.screen(place), red, 2), STEP_BOUND)
    emptied = session.settled("emptied")

    insert_view(session)
    wait_for("a second view on the page", lambda: session.shot("inserting").view != emptied.view, STEP_BOUND)
    inserted = session.settled("inserted")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the view away", lambda: session.shot("undoing-view").view != inserted.view, STEP_BOUND)
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to bring the points back", lambda: all(
        session.shot("undoing-delete").near(*session.screen(place), red, 4) for place in PLACES), STEP_BOUND)
    points_show(session.settled("undone"), session, PLACES, "after the second Undo")

    path = os.path.join(home, "undone.kx3")
    check_saved(save_as(session, path), first, "the file saved after Undo")
    session.quit("the first session")

    session = Session(home, [path], "undone.kx3", lambda s, picture: True)
    points_show(session.view, session, PLACES, "the file opened again")
    check_saved(save_as(session, os.path.join(home, "again.kx3")), first, "the file opened again and saved")
    session.quit("the second session")


def main():
    return acceptance.run_in_a_home(run, "Undo of Insert View and of Delete gave each object an id of its own")


if __name__ == "__main__":
    sys.exit(main())
