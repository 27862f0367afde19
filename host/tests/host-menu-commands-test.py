#!/usr/bin/env python3
"""host-menu-commands-test.py HOST FOLDER [GL_DRIVER]

The commands of the Edit and Document menus as a user reaches them, each menu opened with a click
on the menu bar, on the virtual display that the test's registration started (larger than the
others', so that the page drawn at twice its size fits in the window):
- Edit > Copy as Picture > Normal puts a PNG picture on the system clipboard that shows the red
  points, the green line and the blue plane of the figure made with the tools;
- Edit > Select All then Edit > Delete empty the view, and the saved file holds neither the
  figure's points, line and relations nor the base plane;
- Document > Scale > 2:1 draws the page twice as wide as 1:1, and Document > Scale > Fit View
  brings the whole view back into the window, filling it across or down;
- Copy Page from the page's own menu (a right press beside its view) then Edit > Paste give the
  document a second page, which Document > Remove Page takes away again: the saved files hold two
  pages, then one;
- Document > Scale > 2:1 chosen again, a double click on the empty view with the arrow tool fits
  the view as Fit View did.
The sessions, pictures and checks are the acceptance test's.
"""
import os
import re
import subprocess
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, DOCUMENT_MENU, EDIT_MENU, LINE, POINT, STEP_BOUND, Picture, SavedDocument, Session,
                        blue, check, choose, green, place_point, red, save_as, until_shown, wait_for, window_geometry,
                        windows_named, xdotool)

FOLDER = acceptance.FOLDER
P1, P2 = (299, 241), (549, 241)
# Where the line between the points is drawn, and a place of the base plane away from both.
ON_LINE = (424, 241)
PLANE_SPOT = (300, 330)
# A place on the page left of its view.
PAGE_MARGIN = (75, 400)
# The document window's size on the other tests' display, where the figure's offsets are taken,
# and its size for the scales: the page at 2:1, about 1600 pixels wide, fits across.
USUAL_WINDOW = (923, 759)
LARGE_WINDOW = (2300, 1400)
# The vertical scroll bar at the right of the rendering area, and the frame around it, in pixels.
SCROLL_BAR = 20
# Channel difference below which two pixels count as one colour.
SAME_COLOUR = 12


def context_menu(session, place, key):
    """A right press at the offset in the document window, then the item of key in the menu that
    opens; the press is made again while no menu showed, the key while the menu stays."""
    shown = set(windows_named(""))

    def right_press():
        xdotool("mousemove", "--window", session.document, *place)
        time.sleep(0.3)
        xdotool("click", 3)

    popup = until_shown("a contextual menu", right_press, lambda: set(windows_named("")) - shown)

    def type_key():
        time.sleep(0.5)
        xdotool("key", key)

    until_shown("the contextual menu to close", type_key, lambda: not popup & set(windows_named("")))


def clipboard_picture():
    """The PNG picture on the system clipboard as a Picture of its pixels; None without one."""
    targets = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], capture_output=True,
                             text=True).stdout.split()
    if "image/png" not in targets:
        return None
    png = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], capture_output=True).stdout
    path = os.path.join(FOLDER, "clipboard.png")
    with open(path, "wb") as out:
        out.write(png)
    return PngPicture(path)


class PngPicture(Picture):
    """A picture read from a PNG file rather than taken of the screen."""

    def __init__(self, path):
        self.path = path
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        check(header, f"{path} did not read as a picture")
        self.width, self.height = int(header[1]), int(header[2])
        self.pixels = ppm[header.end():]

    def count(self, colour):
        return sum(1 for at in range(0, len(self.pixels), 3) if colour(*self.pixels[at:at + 3]))


def copy_as_picture(session):
    subprocess.run(["xclip", "-selection", "clipboard"], input="", text=True)
    choose(session, EDIT_MENU, "e", "n")
    picture = wait_for("a PNG picture on the clipboard", clipboard_picture, STEP_BOUND)
    for name, colour in (("red points", red), ("green line", green), ("blue plane", blue)):
        check(picture.count(colour) > 20, f"the copied picture shows no {name} (see {picture.path})")


def delete_everything(session, home):
    choose(session, EDIT_MENU, "a")
    choose(session, EDIT_MENU, "d")

    def empty():
        picture = session.shot("deleted")
        gone = not any(picture.near(*session.screen(place), colour, 4)
                       for place, colour in ((P1, red), (P2, red), (ON_LINE, green), (PLANE_SPOT, blue)))
        return picture if gone else None

    wait_for("Select All and Delete to empty the view", empty, STEP_BOUND)
    saved = save_as(session, os.path.join(home, "deleted.kx3"))
    drawn = sorted(key for key, element in saved.elements.items()
                   if element.tag in ("point3", "line3", "plane3", "free_point_on_plane3", "line_by_two_points3"))
    check(not drawn, f"the saved file still holds the drawn objects {drawn}")
    check("<plane3>" not in saved.text, "the saved file still holds the base plane")


def row_and_column(session):
    """The rendering area as a screen rectangle, with the row and the column through its middle."""
    left, top, width, height = window_geometry(session.document)
    area_left, area_top = session.screen((2, 44))
    area = (area_left, area_top, left + width - SCROLL_BAR, top + height - SCROLL_BAR)
    return area, (area[1] + area[3]) // 2, (area[0] + area[2]) // 2


def extent(picture, area, middle, across, inside):
    """The first and last place along the middle row (across) or column whose pixel inside(rgb)
    accepts, within the area; None when none does."""
    places = range(area[0], area[2]) if across else range(area[1], area[3])
    found = [p for p in places if inside(picture.rgb(p, middle) if across else picture.rgb(middle, p))]
    return (found[0], found[-1]) if found else None


def different(reference):
    return lambda rgb: any(abs(a - b) > SAME_COLOUR for a, b in zip(rgb, reference))


def white(rgb):
    return all(channel >= 254 for channel in rgb)


def page_width(session, name):
    """The drawn width of the page along the middle row: everything that is not the workspace's
    background, which the area's left edge shows."""
    area, row, _ = row_and_column(session)
    picture = session.settled(name)
    background = picture.rgb(area[0] + 2, row)
    found = extent(picture, area, row, True, different(background))
    check(found, f"{name}: no page drawn across the middle of the window (see {picture.path})")
    return found[1] - found[0] + 1


def scales(session):
    xdotool("windowsize", "--sync", session.document, *LARGE_WINDOW)
    choose(session, DOCUMENT_MENU, "s", "Home", "Down", "Down", "Return")
    single = page_width(session, "scale-1-1")
    choose(session, DOCUMENT_MENU, "s", "Home", "Down", "Down", "Down", "Return")
    double = page_width(session, "scale-2-1")
    check(abs(double - 2 * single) <= 4, f"at 2:1 the page is drawn {double} pixels wide, at 1:1 {single}")

    choose(session, DOCUMENT_MENU, "s", "v")
    area, row, column = row_and_column(session)
    picture = wait_for("Fit View to change the picture", lambda: page_width(session, "fit-view") != double
                       and session.settled("fit-view"), STEP_BOUND)
    # The view is white within its dark frame: the frame shows on all four sides when the whole
    # view is in the window.
    window = (area[0], window_geometry(session.document)[1], area[2], area[3])
    across = extent(picture, window, row, True, white)
    down = extent(picture, window, column, False, white)
    check(across and down, f"no view in the middle of the window after Fit View (see {picture.path})")
    frame = [picture.rgb(across[0] - 1, row), picture.rgb(across[1] + 1, row), picture.rgb(column, down[0] - 1),
             picture.rgb(column, down[1] + 1)]
    # A frame line on a pixel's edge is drawn grey.
    check(all(max(rgb) < 220 for rgb in frame),
          f"after Fit View the view reaches past the window: {across} across, {down} down in {area} (see {picture.path})")
    filled = max((across[1] - across[0]) / (area[2] - area[0]), (down[1] - down[0]) / (area[3] - area[1]))
    check(filled > 0.9, f"after Fit View the view fills {filled:.0%} of the window at most (see {picture.path})")

    # A double click on empty space with the arrow tool fits the view as well.
    fitted = page_width(session, "fitted")
    choose(session, DOCUMENT_MENU, "s", "Home", "Down", "Down", "Down", "Return")
    check(page_width(session, "scale-2-1-again") == double, "2:1 chosen again draws the page at another width")
    xdotool("mousemove", "--window", session.document, column - session.origin[0], row - session.origin[1])
    time.sleep(0.5)
    xdotool("click", "--repeat", 2, "--delay", 120, 1)
    wait_for("a double click on empty space to fit the view", lambda: abs(page_width(session, "double-click") - fitted) <= 2,
             STEP_BOUND)


def pages(session, home):
    context_menu(session, PAGE_MARGIN, "c")
    choose(session, EDIT_MENU, "p")
    two = save_as(session, os.path.join(home, "two-pages.kx3"))
    check(two.text.count("\n  <page>") == 2, f"Copy Page and Paste leave {two.text.count(chr(10) + '  <page>')} pages")
    choose(session, DOCUMENT_MENU, "r")
    wait_for("Remove Page to mark the document changed",
             lambda: acceptance.window_name(session.document).endswith("*"), STEP_BOUND)
    one = save_as(session, os.path.join(home, "one-page.kx3"))
    check(one.text.count("\n  <page>") == 1, f"Remove Page leaves {one.text.count(chr(10) + '  <page>')} pages")


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    xdotool("windowsize", "--sync", session.document, *USUAL_WINDOW)
    session.settled("usual-size")
    session.click(POINT)
    for place in (P1, P2):
        place_point(session, place)
    session.click(LINE)
    for place in (P1, P2):
        session.click(place)
    session.click(ARROW)
    figure = session.settled("figure")
    check(figure.near(*session.screen(ON_LINE), green, 3), "no line drawn between the points")

    copy_as_picture(session)
    delete_everything(session, home)
    pages(session, home)
    scales(session)
    # The scales change the document after its last save.
    session.quit("the end", discard=True)


def main():
    return acceptance.run_in_a_home(run, "Copy as Picture, Select All, Delete, the scales, Fit View and the page "
                                         "commands work from the menus")


if __name__ == "__main__":
    sys.exit(main())
