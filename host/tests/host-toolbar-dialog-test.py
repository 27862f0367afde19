#!/usr/bin/env python3
"""host-toolbar-dialog-test.py HOST FOLDER [GL_DRIVER]

Edit > Customize Toolbar... in a new document, on the virtual display that the test's registration
started: the dialog opens, on the full toolbar, large enough for its whole editing area, within the
screen. Its screenshot shows, inside the dialog's window, the divider band between the edited
toolbar and the hidden tools, and the trash can picture at the editing area's bottom right, right
of the divider. A click on OK, at the window's bottom right, closes it. The sessions, pictures and
checks are the acceptance test's, the menu choices the menu commands test's and the picture size the
toolbar menu test's.
"""
import base64
import os
import re
import subprocess
import sys

import siblings

toolbar_menu = siblings.load("toolbar_menu", "host-toolbar-menu-test.py")
menus = toolbar_menu.menus
acceptance = menus.acceptance
from acceptance import (EDIT_MENU, STEP_BOUND, Picture, Session, check, offsets_to_screen, wait_for, window_geometry,
                        windows_named, xdotool)

# The divider across a row of the editing area: its band's colour, the outline of the edited
# toolbar's region one pixel into the band, the band, and the hidden region's outline after it.
BAND, OUTLINE = b"\xf0\xf0\xf0", b"\x96\x96\x96"
DIVIDER = BAND + OUTLINE + BAND * 5 + OUTLINE
# The editing area is at least this high, and the trash can stands this far up from its last row.
AREA_HEIGHT = 300
TRASH_MARGIN = 4
WHITE = (255, 255, 255)
# A place on OK, the last button of the row at the window's bottom right, from that corner: the
# window's margin, then into the button, above the size grip.
OK_FROM_CORNER = (31, 27)


def data_picture(key, size):
    """The picture of the key that the application draws for the picture size: its opaque pixels
    with their colours, and its transparent ones, as offsets from its top left."""
    etc = os.path.join(os.path.dirname(os.path.dirname(acceptance.HOST)), "etc")
    with open(os.path.join(etc, f"bitmaps_{size}.kx3"), encoding="utf-8") as file:
        found = re.search(rf"<object_id>{key}</object_id>\s*<engine_element_2105>([^<]+)<", file.read())
    check(found, f"no picture {key} in bitmaps_{size}.kx3")
    png = base64.b64decode(found[1])
    width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
    rgba = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png, check=True,
                          capture_output=True).stdout
    check(len(rgba) == 4 * width * height, f"the picture {key} did not read")
    pixels = [(x, y, tuple(rgba[4 * (y * width + x):4 * (y * width + x) + 4]))
              for y in range(height) for x in range(width)]
    opaque = [(x, y, colour[:3]) for x, y, colour in pixels if colour[3] == 255]
    clear = [(x, y) for x, y, colour in pixels if colour[3] == 0]
    check(opaque, f"the picture {key} has no opaque pixel")
    return opaque, clear, (width, height)


def trash_can(size):
    return data_picture("trashcan_bitmap", size)


def divider(picture, window):
    """The divider band's left edge and the rows it runs over, found within the window as a
    screen rectangle: the longest vertical run of rows that hold DIVIDER at one place; None when
    no run is as high as the editing area."""
    left, top, right, bottom = window
    row = 3 * picture.width
    places = {}
    for y in range(top, bottom):
        line = picture.pixels[y * row + 3 * left:y * row + 3 * right]
        at = line.find(DIVIDER)
        while at >= 0:
            if at % 3 == 0:
                places.setdefault(left + at // 3, []).append(y)
            at = line.find(DIVIDER, at + 1)
    best = None
    for x, rows in places.items():
        start = 0
        for i in range(1, len(rows) + 1):
            if i == len(rows) or rows[i] != rows[i - 1] + 1:
                if not best or i - start > best[2] - best[1]:
                    best = (x, rows[start], rows[i - 1] + 1)
                start = i
    return best if best and best[2] - best[1] >= AREA_HEIGHT else None


def find_picture(picture, region, shown, background=WHITE):
    """The top left corners, in screen coordinates, where the picture of data_picture() shows whole
    within the region: its opaque pixels in their colours, its transparent ones the background
    (any colour when None)."""
    left, top, right, bottom = region
    opaque, clear, (width, height) = shown
    first_x, first_y, first = opaque[0]
    row = 3 * picture.width
    found = []
    for y in range(top + first_y, bottom - height + first_y + 1):
        line = picture.pixels[y * row + 3 * left:y * row + 3 * right]
        at = line.find(bytes(first))
        while at >= 0:
            x = left + at // 3 - first_x
            if at % 3 == 0 and left <= x and x + width <= right \
                    and all(picture.rgb(x + dx, y - first_y + dy) == rgb for dx, dy, rgb in opaque) \
                    and (background is None
                         or all(picture.rgb(x + dx, y - first_y + dy) == background for dx, dy in clear)):
                found.append((x, y - first_y))
            at = line.find(bytes(first), at + 1)
    return found


def run(home, arguments=(), title="Untitled 1", full_toolbar=True, size=None):
    """The dialog of the document the host opens with the arguments, whose window has the title,
    with tool pictures of the size (by default the application's); the full toolbar makes the
    dialog wider than its first size."""
    session = Session(home, list(arguments), title, lambda s, picture: True)
    trash_picture = trash_can(size or toolbar_menu.picture_size())
    height = trash_picture[2][1]
    menus.choose(session, EDIT_MENU, "t")
    dialog = wait_for("the toolbar dialog", lambda: windows_named("^Customize Toolbar$"), STEP_BOUND)[0]
    # The pointer rests on the dialog's corner, away from the editing area, whose cells it would
    # light up.
    left, top = offsets_to_screen(dialog, 0, 0)

    def shown():
        session.alive()
        picture = Picture("dialog")
        window_width, window_height = window_geometry(dialog)[2:]
        window = (left, top, left + window_width, top + window_height)
        band = divider(picture, window)
        if not band:
            return None
        x, area_top, area_bottom = band
        trash = find_picture(picture, (x, area_top, window[2], area_bottom), trash_picture)
        return (picture, window, band, trash) if trash else None

    try:
        picture, window, (_, _, area_bottom), trash = wait_for(
            "the divider and the trash can inside the toolbar dialog", shown, STEP_BOUND)
    except acceptance.Failure as failure:
        raise acceptance.Failure(f"{failure}: the dialog's window is {window_geometry(dialog)} "
                                 f"(see {os.path.join(acceptance.FOLDER, 'dialog.png')})") from None
    check(len(trash) == 1, f"the trash can shows {len(trash)} times (see {picture.path})")
    # The area draws the picture TRASH_MARGIN pixels up from its last row, area_bottom - 1.
    expected_top = area_bottom - 1 - height - TRASH_MARGIN
    check(trash[0][1] == expected_top, f"the trash can's top is at row {trash[0][1]}, not at the editing area's "
                                       f"bottom, row {expected_top} (see {picture.path})")
    check(not full_toolbar or window[2] - window[0] > 600,
          f"the dialog opened at its first width, {window[2] - window[0]} pixels")
    check(0 <= window[0] and window[2] <= picture.width and 0 <= window[1] and window[3] <= picture.height,
          f"the dialog's window {window} reaches past the screen (see {picture.path})")

    xdotool("mousemove", window[2] - OK_FROM_CORNER[0], window[3] - OK_FROM_CORNER[1])
    xdotool("click", 1)
    wait_for("OK to close the toolbar dialog", lambda: not windows_named("^Customize Toolbar$"), STEP_BOUND)
    session.quit("the end", discard=True)


def main():
    return acceptance.run_in_a_home(run, "the toolbar dialog opened with its divider and trash can in its window")


if __name__ == "__main__":
    sys.exit(main())
