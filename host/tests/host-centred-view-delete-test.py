#!/usr/bin/env python3
"""host-centred-view-delete-test.py HOST FOLDER [GL_DRIVER]

What Select All takes after the view was centred, on the virtual display that the test's
registration started: in a new document, a right press on the base plane and Center View on
Selection from its menu, then Edit > Select All and Edit > Delete, and in a second new document the
same with Edit > Cut. The base plane goes; the view still draws its white background inside its
frame, a click of the point tool in it makes a point that is drawn, and the saved file keeps the
view's projection driven by its crystal ball, which turns about a point of the document, each id
given once among its owner's members. The sessions, pictures and checks are the acceptance test's,
the contextual menu the menu commands test's.
"""
import collections
import os
import sys
import xml.etree.ElementTree as ET

import siblings

menus = siblings.load("menus", "host-menu-commands-test.py")
acceptance = menus.acceptance
from acceptance import (ARROW, EDIT_MENU, POINT, STEP_BOUND, VIEW, Session, blue, check, choose, place_point,
                        save_as, wait_for)

# A place of the base plane in a new document's view, and one of the view away from it.
ON_PLANE = (330, 400)
NEW_POINT = (600, 250)
# Pixels along the view's edges where its frame is drawn.
FRAME_WIDTH = 3
WHITE = (255, 255, 255)


def view_inside(session, picture):
    """The pixels of the view within its frame that are not white, as screen places."""
    left, top = session.screen((VIEW[0] + FRAME_WIDTH, VIEW[1] + FRAME_WIDTH))
    right, bottom = session.screen((VIEW[2] - FRAME_WIDTH, VIEW[3] - FRAME_WIDTH))
    return [(x, y) for y in range(top, bottom) for x in range(left, right) if picture.rgb(x, y) != WHITE]


def owned_ids(root):
    """The ids given twice among one owner's members in the saved document, labels left out."""
    twice = []
    for owner in root.iter():
        counted = collections.Counter(token for member in owner
                                      for token in (member.findtext("object_id") or "").split()
                                      if not token.startswith("#"))
        twice += [f"{token} in {owner.tag}" for token, count in counted.items() if count > 1]
    return twice


def check_turned_views(saved, where):
    """Each 3D view of the saved document has its projection, which a crystal ball drives about a
    point of the document; each id is given once among its owner's members. Answers each ball's
    centre."""
    root = ET.fromstring(saved.text)
    twice = owned_ids(root)
    check(not twice, f"{where}: ids given twice: {twice}")
    # A ball's reference starts at its owner, the document.
    members = {token: element for element in root for token in (element.findtext("object_id") or "").split()}
    balls = {element.find("object_attributes").findtext("out_transfo"): element
             for element in root.iter("free_crystal_ball3")}
    views = list(root.iter("gview3"))
    check(views, f"{where}: no 3D view")
    centres = []
    for view in views:
        projection = view.find("object_attributes").findtext("projection")
        check(projection and projection != "0", f"{where}: a 3D view without projection: {projection}")
        check(projection in balls, f"{where}: no crystal ball drives the projection {projection}")
        centre = balls[projection].find("object_attributes").findtext("in_center")
        check(centre in members and members[centre].tag == "point3",
              f"{where}: the crystal ball's centre {centre} names no point")
        centres.append(members[centre])
    return centres


def centred_then_taken(home, name, keys):
    session = Session(home, [], "Untitled 1", lambda s, picture: blue(*picture.rgb(*s.screen(ON_PLANE))))
    menus.context_menu(session, ON_PLANE, "v")
    choose(session, EDIT_MENU, "a")
    choose(session, EDIT_MENU, *keys)
    wait_for(f"Select All and {name} to take the base plane",
             lambda: not blue(*session.shot(f"{name}-taking").rgb(*session.screen(ON_PLANE))), STEP_BOUND)
    emptied = session.settled(f"{name}-emptied")
    stray = view_inside(session, emptied)
    check(not stray, f"{name}: the view does not draw its white background: {len(stray)} pixels such as "
                     f"{stray[:3]} are not white (see {emptied.path})")
    session.click(POINT)
    place_point(session, NEW_POINT)
    session.click(ARROW)
    saved = save_as(session, os.path.join(home, f"{name}.kx3"))
    check_turned_views(saved, f"the file saved after {name}")
    check(any(element.tag.startswith("free_point") for element in saved.elements.values()),
          f"the file saved after {name} holds no point made with the point tool")
    session.quit(name)


def run(home):
    # Cut has no letter of its own: it is reached from Copy as Picture, two items below it, whose
    # letter opens its submenu, which Escape closes.
    for name, keys in (("Delete", ("d",)), ("Cut", ("e", "Escape", "Up", "Up", "Return"))):
        centred_then_taken(home, name, keys)


def main():
    return acceptance.run_in_a_home(run, "Select All with Delete or Cut after centring left the view drawn and turned")


if __name__ == "__main__":
    sys.exit(main())
