#!/usr/bin/env python3
"""host-hidden-parts-undo-test.py HOST FOLDER [GL_DRIVER]

Undo of Show Hidden Parts and a document that holds the lowest id, as a user meets them, on the
virtual display that the test's registration started:
- in a new document, a point made with the point tool and the document saved; Show Hidden Parts
  from the point's contextual menu marks the title modified, and Edit > Undo takes the mark away
  again: File > Save then writes the file saved before the command;
- a document holding an object of the lowest id there is opens without a report; a point made in it
  with the point tool, then Center View on Selection from its contextual menu, turn the view about
  the point, and the saved file gives every object an id of its own. Neither session writes a
  failure on its console.
The sessions, pictures and checks are the acceptance test's, the contextual menu the menu commands
test's, the check of the ids the centred view deletion test's.
"""
import difflib
import os
import sys

import siblings

centred = siblings.load("centred", "host-centred-view-delete-test.py")
menus = centred.menus
acceptance = menus.acceptance
from acceptance import (ARROW, EDIT_MENU, FILE_MENU, HOST, POINT, STEP_BOUND, Session, check, place_point, red,
                        save_as, wait_for, window_name)

# A place for the point in a new document's view, and the view's middle, where centring brings it.
SPOT = (299, 241)
MIDDLE = (454, 360)


def hidden_parts_undone(home):
    path = os.path.join(home, "hidden.kx3")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, SPOT)
    session.click(ARROW)
    # The contextual menu sets its items' states from the selection as it opens, and the file holds
    # them: no step takes them back. It is opened once before the save, so that they are saved too.
    menus.context_menu(session, SPOT, "Escape")
    saved = save_as(session, path).text

    menus.context_menu(session, SPOT, "h")
    wait_for("Show Hidden Parts to mark the document modified",
             lambda: window_name(session.document).endswith("*"), STEP_BOUND)
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the modified mark away", lambda: window_name(session.document) == "hidden.kx3",
             STEP_BOUND)

    written = os.stat(path).st_mtime_ns
    session.menu(FILE_MENU, "s")
    wait_for("File > Save to write the file", lambda: os.stat(path).st_mtime_ns != written, STEP_BOUND)
    acceptance.at_rest(session.process)
    with open(path, encoding="utf-8") as text:
        again = text.read()
    with open(os.path.join(acceptance.FOLDER, "hidden-saved-again.kx3"), "w", encoding="utf-8") as kept:
        kept.write(again)
    changes = [line for line in difflib.unified_diff(saved.splitlines(), again.splitlines(), lineterm="", n=0)
               if line[:1] in "+-" and line[:3] not in ("+++", "---")]
    check(not changes, f"the file saved after Undo differs from the one saved before Show Hidden Parts: {changes[:6]}")
    check(window_name(session.document) == "hidden.kx3", "the saved document shows as modified")
    session.quit("the session of Show Hidden Parts")


def lowest_id_document(home):
    """The new document's template with a plain object of the lowest id."""
    template = os.path.join(os.path.dirname(os.path.dirname(HOST)), "templates", "Empty.kx3")
    with open(template, encoding="utf-8") as text:
        document = text.read()
    path = os.path.join(home, "lowest.kx3")
    with open(path, "w", encoding="utf-8") as text:
        text.write(document.replace("</document>", "<object><object_id>-2147483648</object_id></object>\n</document>"))
    return path


def centred_in_a_document_of_the_lowest_id(home):
    session = Session(home, [lowest_id_document(home)], "lowest.kx3", lambda s, picture: True)
    check(not session.other_window(), "opening the document of the lowest id showed a report")
    session.click(POINT)
    place_point(session, SPOT)
    session.click(ARROW)
    menus.context_menu(session, SPOT, "v")
    wait_for("Center View on Selection to bring the point to the view's middle",
             lambda: session.shot("centred").near(*session.screen(MIDDLE), red, 12), STEP_BOUND)
    saved = save_as(session, os.path.join(home, "centred.kx3"))
    made = [key for key, element in saved.elements.items() if element.tag.startswith("free_point")]
    check(made and not any(key.startswith("#") for key in made),
          f"the point made with the point tool is saved without an id: {made}")
    centred.check_turned_views(saved, "the file saved after centring")
    session.quit("the session of the document of the lowest id")


def run(home):
    hidden_parts_undone(home)
    centred_in_a_document_of_the_lowest_id(home)


def main():
    return acceptance.run_in_a_home(run, "Undo took Show Hidden Parts back to the saved file, and a document of the "
                                         "lowest id gave a new point ids and centred the view on it")


if __name__ == "__main__":
    sys.exit(main())
