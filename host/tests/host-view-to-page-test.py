#!/usr/bin/env python3
"""host-view-to-page-test.py HOST FOLDER [GL_DRIVER]

A new document's first view, which has no id, dragged onto another page moves there, on the virtual
display that the test's registration started: Document > Copy Page and Edit > Paste give the
document a second page with a view of its own, Document > Page Layout > Side by Side and
Document > Scale > 1:4 show both pages whole, and a press with the arrow tool on the top edge of
page 1's view frame, dragged onto the empty lower half of page 2, takes the view there: page 1
shows no view, and the saved file holds two 3D views, both listed by page 2, page 1 listing none.
Quit finds no failure on the console. The sessions, pictures and checks are the acceptance test's,
the menu choices the menu commands test's.
"""
import os
import re
import sys

import siblings

menus = siblings.load("menus", "host-menu-commands-test.py")
acceptance = menus.acceptance
from acceptance import (ARROW, DOCUMENT_MENU, EDIT_MENU, STEP_BOUND, Session, check, choose, drag_on_screen, save_as,
                        wait_for, window_geometry)

# The rendering area's top left in the document window, below the tool bar, and what the window's
# scroll bars take at its right and bottom.
AREA = (2, 44)
SCROLL_BAR = 20
# A view's background; the pages are a lighter yellow white with a grid, their edges and the views'
# frames black.
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
# A row of a view wider than this is a view, not a stray pixel.
VIEW_WIDTH = 60


def views_shown(session, name):
    """The views the rendering area shows, left to right, as screen rectangles inside their frames,
    each with the bottom of the page below it: found along the first row of the area with white in
    it, the views' top row, each view going down to its frame and its page down to its edge."""
    left, top = session.screen(AREA)
    width, height = window_geometry(session.document)[2:]
    right, bottom = left + width - AREA[0] - SCROLL_BAR, top + height - AREA[1] - SCROLL_BAR
    picture = session.settled(name)

    def down_to_black(x, y):
        while y < bottom and picture.rgb(x, y) != BLACK:
            y += 1
        return y

    for y in range(top, bottom):
        runs, start = [], None
        for x in range(left, right + 1):
            inside = x < right and picture.rgb(x, y) == WHITE
            if inside and start is None:
                start = x
            elif not inside and start is not None:
                if x - start > VIEW_WIDTH:
                    runs.append((start, x))
                start = None
        if runs:
            views = []
            for start, end in runs:
                view_bottom = down_to_black(start + 2, y)
                views.append(((start, y, end, view_bottom), down_to_black(start + 2, view_bottom + 2)))
            return picture, views
    return picture, []


def pages_views(saved):
    """Each page's number with the number of views its views attribute lists."""
    listed = {}
    for page in re.findall(r"\n  <page>.*?\n  </page>", saved.text, re.S):
        number = re.search(r"<number>(\d+)</number>", page)
        views = re.search(r"<views>([^<]*)</views>", page)
        listed[int(number[1]) if number else None] = len(views[1].split()) if views else 0
    return listed


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(ARROW)
    choose(session, DOCUMENT_MENU, "c")
    choose(session, EDIT_MENU, "p")
    choose(session, DOCUMENT_MENU, "l", "s")
    choose(session, DOCUMENT_MENU, "s", "Home", "Return")
    picture, views = wait_for("the two pages side by side with a view each",
                              lambda: (lambda found: found if len(found[1]) == 2 else None)(
                                  views_shown(session, "side-by-side")), STEP_BOUND)
    (first, _), (second, page_bottom) = views
    middle = (first[0] + first[2]) // 2
    # The frame's top edge, one row above the view's first white row.
    press = (middle, first[1] - 1)
    below = ((second[0] + second[2]) // 2, (second[3] + page_bottom) // 2)
    check(page_bottom - second[3] > 40, f"page 2 has no room below its view (see {picture.path})")
    drag_on_screen(press, below)

    picture, views = wait_for("the view moved off page 1",
                              lambda: (lambda found: found if found[1] and found[1][0][0][0] > first[2] else None)(
                                  views_shown(session, "moved")), STEP_BOUND)
    saved = save_as(session, os.path.join(home, "moved.kx3"))
    count = saved.text.count("<gview3>")
    check(count == 2, f"the file saved after the drag holds {count} 3D views (see {picture.path})")
    listed = pages_views(saved)
    check(listed == {1: 0, 2: 2}, f"after the drag the pages list views {listed}, not page 1 none and page 2 both")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "the first view dragged onto page 2 moved there")


if __name__ == "__main__":
    sys.exit(main())
