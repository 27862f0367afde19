#!/usr/bin/env python3
"""host-view-cut-test.py HOST FOLDER [GL_DRIVER]

Edit > Cut of a selected view, by its shortcut, on the virtual display that the test's registration
started: in a new document a click with the arrow tool on the top edge of the view's frame selects
the view, and Ctrl+X takes it away: the window shows no view, and the file saved then holds no 3D
view. Ctrl+V brings one view back from the clipboard; Ctrl+Z takes the pasted view away and a second
Ctrl+Z brings the cut view back: one 3D view again in the saved file, and Quit finds no failure on
the console. The sessions, pictures and checks are the acceptance test's.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import ARROW, Session, blue, check, save_as, until_shown, window_geometry, xdotool

# The top edge of the view's frame, where no object is picked: a click there selects the view.
FRAME = (300, 79)
# The rendering area's top left in the document window, below the tool bar, and what the window's
# scroll bars take at its right and bottom.
AREA = (2, 44)
SCROLL_BAR = 20
# A view shows the base plane with at least this many blue pixels; a page without a view, none.
PLANE_PIXELS = 2000


def plane_pixels(session, name):
    """The blue pixels of the base plane in the rendering area: every view of a new document shows it."""
    left, top = session.screen(AREA)
    width, height = window_geometry(session.document)[2:]
    picture = session.shot(name)
    pixels = picture.region((left, top, left + width - AREA[0] - SCROLL_BAR, top + height - AREA[1] - SCROLL_BAR))
    return sum(1 for at in range(0, len(pixels), 3) if blue(*pixels[at:at + 3]))


def shortcut(session, keys, views, name):
    """The keys typed to the document window; answers once the window shows as many views (0 or 1)
    as expected. A key lost on a busy machine is typed again; one that was taken is not."""
    def typed():
        session.ready(session.document)
        xdotool("key", keys)

    until_shown(f"{keys} to leave {views} view", typed,
                lambda: (plane_pixels(session, name) >= PLANE_PIXELS) == (views == 1))


def saved_views(session, home, name):
    return save_as(session, os.path.join(home, name + ".kx3")).text.count("<gview3>")


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    check(plane_pixels(session, "new") >= PLANE_PIXELS, "a new document shows no base plane")
    session.click(ARROW)
    session.click(FRAME)
    shortcut(session, "ctrl+x", 0, "cut")
    count = saved_views(session, home, "cut")
    check(count == 0, f"the file saved after the cut holds {count} 3D views")
    shortcut(session, "ctrl+v", 1, "pasted")
    count = saved_views(session, home, "pasted")
    check(count == 1, f"the file saved after the paste holds {count} 3D views")
    shortcut(session, "ctrl+z", 0, "paste-undone")
    shortcut(session, "ctrl+z", 1, "cut-undone")
    count = saved_views(session, home, "undone")
    check(count == 1, f"the file saved after the paste and the cut were undone holds {count} 3D views")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "Cut took the selected view away, Paste brought it back, and Undo stepped "
                                         "back through both")


if __name__ == "__main__":
    sys.exit(main())
