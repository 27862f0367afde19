#!/usr/bin/env python3
"""host-floating-windows-test.py HOST FOLDER [GL_DRIVER]

Palettes and the help pane float above the documents, as a user finds them, on the virtual display
that the test's registration started, under its window manager:
- at the start the help pane shows above the new document, as the window manager stacks them;
- View > View Palette shows the palette where it first goes, over the document window; a click
  into the document window brings that window forward, and the palette stays above it, where a
  click on its Show Hidden Objects box ticks the box.
The sessions, pictures and checks are the acceptance test's.
"""
import re
import subprocess
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (STEP_BOUND, Picture, Session, check, offsets_to_screen, run_in_a_home, show_palette,
                        until_shown, wait_for, window_geometry, xdotool)

# Offsets in the document window: a place of the view clear of where the palette first goes.
IN_DOCUMENT = (150, 500)
# Offsets in the view palette's window: its Show Hidden Objects box, and the box itself, whose tick
# is the one dark ink in it.
SHOW_HIDDEN = (12, 16)
SHOW_HIDDEN_BOX = (8, 12, 17, 21)


def stacking():
    """The application windows from the bottom to the top, as the window manager stacks them."""
    listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    return [int(window, 16) for window in re.findall(r"0x[0-9a-f]+", listed)]


def above(window, other):
    order = stacking()
    return int(window) in order and int(other) in order and order.index(int(window)) > order.index(int(other))


def overlapping(window, other):
    x, y, width, height = window_geometry(window)
    ox, oy, owidth, oheight = window_geometry(other)
    return x < ox + owidth and ox < x + width and y < oy + oheight and oy < y + height


def ticked(palette):
    left, top = offsets_to_screen(palette, *SHOW_HIDDEN_BOX[:2])
    right, bottom = offsets_to_screen(palette, *SHOW_HIDDEN_BOX[2:])
    picture = Picture("palette-box")
    return any(max(picture.rgb(x, y)) < 90 for x in range(left, right) for y in range(top, bottom))


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    check(session.help, "no help pane at the start")
    help_pane = session.help[0]
    check(above(help_pane, session.document), "the help pane starts under the new document")

    palette = show_palette(session, "w", "^View$")
    check(overlapping(palette, session.document), "the view palette does not first show over the document window")
    session.click(IN_DOCUMENT)
    wait_for("the document window to come forward",
             lambda: xdotool("getactivewindow").strip() == session.document, STEP_BOUND)
    check(above(palette, session.document), "a click into the document window brings it over the view palette")
    check(above(help_pane, session.document), "a click into the document window brings it over the help pane")
    check(not ticked(palette), "the Show Hidden Objects box is ticked before it was clicked")

    def click_box():
        xdotool("mousemove", "--window", palette, *SHOW_HIDDEN)
        time.sleep(0.3)
        xdotool("click", 1)
        time.sleep(0.7)

    until_shown("the tick of Show Hidden Objects", click_box, lambda: ticked(palette))
    session.quit("the floating windows", discard=True)


def main():
    return run_in_a_home(run, "the help pane and a palette stay above the document window, and the palette takes a click")


if __name__ == "__main__":
    sys.exit(main())
