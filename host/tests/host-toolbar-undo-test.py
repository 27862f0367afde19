#!/usr/bin/env python3
"""host-toolbar-undo-test.py HOST FOLDER [GL_DRIVER]

Undo takes back the user's last step and not a toolbar chosen before it, on the virtual display
that the test's registration started: in a new document, the tool bar's own menu (a right press
beside its buttons) and Customize... give the document a toolbar of its own, and Full Toolbar
brings the full one back; a point made with the point tool, then Edit > Undo takes the point away
and leaves the full toolbar shown and the document modified. The file saved then names the full
toolbar and keeps the document's own one; the menu's Document's Toolbar shows that again, and the
file saved with it opens on it. Quit then asks nothing. The sessions, pictures and checks are the
acceptance test's, the tool bar's places and the dialog's drag the tool bar menu test's.
"""
import os
import re
import sys

import siblings

toolbar_menu = siblings.load("toolbar_menu", "host-toolbar-menu-test.py")
acceptance = toolbar_menu.acceptance
menus = toolbar_menu.menus
from acceptance import (ARROW, EDIT_MENU, FILE_MENU, POINT, STEP_BOUND, SavedDocument, Session, check, place_point,
                        red, save_as, wait_for, window_name)
from toolbar_menu import bar_end, customize, empty_place

# A place on the base plane for the point.
SPOT = (420, 420)
# Pixels by which the ends of one toolbar drawn twice may differ.
SAME_END = 2


def shows(session, name, end):
    """Waits for the bar to end where the toolbar of that end ends."""
    wait_for(f"the bar to show the {name}", lambda: abs(bar_end(session, session.settled(name)) - end) <= SAME_END,
             STEP_BOUND)


def toolbar_named(saved):
    """The target of the saved document's toolbar reference, and the number of toolsets of its own
    toolbar (None without one)."""
    reference = re.search(r"<object_id>document_toolbar</object_id>.*?<reference_target>([^<]*)</reference_target>",
                          saved.text, re.S)
    own = saved.elements.get("embedded_toolbar")
    toolsets = own.find("object_attributes").findtext("toolsets").split() if own is not None else None
    if toolsets is not None:
        check(all(saved.elements.get(toolset) is not None and saved.elements[toolset].tag == "toolset"
                  for toolset in toolsets), f"the document's own toolbar names toolsets {toolsets} it does not hold")
    return reference[1] if reference else None, None if toolsets is None else len(toolsets)


def run(home):
    path = os.path.join(home, "toolbar.kx3")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    start = session.settled("start")
    place = empty_place(session, start)
    full = bar_end(session, start)

    customize(session, place)
    wait_for("the bar to show the document's toolbar", lambda: bar_end(session, session.settled("own")) < full - 20,
             STEP_BOUND)
    own = bar_end(session, session.settled("own"))
    menus.context_menu(session, place, "f")
    shows(session, "full toolbar", full)

    session.click(POINT)
    place_point(session, SPOT)
    session.click(ARROW)
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the point away", lambda: not session.shot("undoing").near(*session.screen(SPOT), red, 2),
             STEP_BOUND)
    shows(session, "full toolbar after Undo", full)
    check(window_name(session.document).endswith("*"), "after Undo the document with its new toolbar shows as saved")

    target, toolsets = toolbar_named(save_as(session, path))
    check(toolsets, "the file saved after Undo lost the document's own toolbar")
    check(target and target.endswith("default_document_toolbar"),
          f"the file saved after Undo names the toolbar {target}, not the application's full one")

    menus.context_menu(session, place, "d")
    shows(session, "document's toolbar", own)
    before = os.stat(path).st_mtime_ns
    session.menu(FILE_MENU, "s")
    wait_for("the save with the document's toolbar", lambda: os.stat(path).st_mtime_ns != before, STEP_BOUND)
    target, saved_toolsets = toolbar_named(SavedDocument(path))
    check(target == "embedded_toolbar", f"the file saved with the document's toolbar names the toolbar {target}")
    check(saved_toolsets == toolsets, f"the document's own toolbar has {saved_toolsets} toolsets, not {toolsets}")
    session.quit("the first session")

    session = Session(home, [path], os.path.basename(path), lambda s, picture: True)
    shows(session, "document's toolbar in the file opened again", own)
    # Opened as saved: nothing is left to ask about.
    session.quit("the second session")


def main():
    return acceptance.run_in_a_home(run, "Undo after a toolbar change took back the point and kept the toolbar, "
                                         "which the saved file opens on")


if __name__ == "__main__":
    sys.exit(main())
