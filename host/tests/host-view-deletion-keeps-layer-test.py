#!/usr/bin/env python3
"""host-view-deletion-keeps-layer-test.py HOST FOLDER [GL_DRIVER]

A view deleted leaves the page's layer to its other views, on the virtual display that the test's
registration started: in a new document, View > Insert Default View > Construction History puts
the history on the page, selected, and Edit > Delete takes it away; in a second new document the
Backspace key does. The page's 3D view still draws the base plane, after Edit > Undo brings the
history back and after Edit > Redo takes it again, and a point made then is drawn; the console
says nothing of the view's layers, and the saved file holds the 3D view showing the page's default
layer. The sessions, pictures and checks are the acceptance test's, the history view found as the
text view editing test finds it.
"""
import os
import sys
import xml.etree.ElementTree as ET

import siblings

text_view = siblings.load("text_view", "host-text-view-editing-test.py")
acceptance = sys.modules["acceptance"]
from acceptance import (ARROW, EDIT_MENU, POINT, STEP_BOUND, VIEW_MENU, Session, blue, check, choose, place_point,
                        points_show, save_as, until_shown, wait_for, xdotool)

# A place of the base plane in a new document's view; where a point is made at the end, on the base
# plane also once the window scrolled to show the history view below; how many of the view's pixels
# the base plane covers at least in either (over a hundred thousand while it shows whole).
ON_PLANE = (330, 400)
NEW_POINT = (420, 300)
PLANE_PIXELS = 20000


def history_view(session, name):
    """The history view's rectangle on the screen; None while it does not show."""
    return text_view.view_rectangle(session, session.shot(name))


def plane_drawn(session, name):
    picture = session.settled(name)
    shown = sum(blue(*picture.view[at:at + 3]) for at in range(0, len(picture.view), 3))
    check(shown >= PLANE_PIXELS, f"{name}: the 3D view draws the base plane on {shown} pixels (see {picture.path})")


def deleted(session, name, delete):
    """The history view inserted, then deleted by delete(): the 3D view draws the base plane, and
    the console says nothing of the view's layers."""
    choose(session, VIEW_MENU, "d", "h")
    inserted = wait_for("the history view on the page", lambda: history_view(session, f"{name}-inserted"), STEP_BOUND)
    until_shown(f"{name} to take the history view", delete,
                lambda: history_view(session, f"{name}-deleting") != inserted)
    plane_drawn(session, f"{name}-deleted")
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to bring the history view back", lambda: history_view(session, f"{name}-undoing") == inserted,
             STEP_BOUND)
    plane_drawn(session, f"{name}-undone")
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to take the history view again", lambda: history_view(session, f"{name}-redoing") != inserted,
             STEP_BOUND)
    plane_drawn(session, f"{name}-redone")
    with open(session.log.name, encoding="utf-8", errors="replace") as console:
        said = [line for line in console if "nblayers" in line]
    check(not said, f"{name}: the console speaks of the view's layers: {said[:3]}")


def delete_key(session):
    session.ready(session.document)
    xdotool("key", "BackSpace")


def check_layers(saved, where):
    """The saved 3D view shows the page's default layer, which the page holds."""
    root = ET.fromstring(saved.text)
    layers = {token for page in root.iter("page") for layer in page.iter("layer")
              if "default_layer" in (layer.findtext("object_id") or "").split()
              for token in layer.findtext("object_id").split()}
    check(layers, f"{where}: the page holds no default layer")
    for view in root.iter("gview3"):
        shown = (view.find("object_attributes").findtext("layers") or "").split()
        check(shown and set(shown) <= layers, f"{where}: the 3D view shows the layers {shown}, not the page's {layers}")


def run(home):
    for name, delete in (("Delete", lambda session: choose(session, EDIT_MENU, "d")), ("Backspace", delete_key)):
        session = Session(home, [], "Untitled 1", lambda s, picture: blue(*picture.rgb(*s.screen(ON_PLANE))))
        deleted(session, name, lambda: delete(session))
        session.click(POINT)
        place_point(session, NEW_POINT)
        session.click(ARROW)
        points_show(session.settled(f"{name}-point"), session, [NEW_POINT], f"after {name}")
        check_layers(save_as(session, os.path.join(home, f"{name}.kx3")), f"the file saved after {name}")
        session.quit(name)


def main():
    return acceptance.run_in_a_home(run, "a history view deleted with Edit > Delete or Backspace left the 3D view "
                                         "drawn on the page's layer")


if __name__ == "__main__":
    sys.exit(main())
