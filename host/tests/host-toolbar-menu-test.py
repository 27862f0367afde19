#!/usr/bin/env python3
"""host-toolbar-menu-test.py HOST FOLDER [GL_DRIVER]

Presses on the document's tool bar beside its buttons, as a user makes them, on the virtual display
that the test's registration started:
- with the point tool chosen, a plain press on the bar's empty end chooses the arrow tool again;
- a right press there opens the tool bar's own menu, whose Customize... opens the toolbar dialog; a
  tool dragged into another toolset and OK give the document a toolbar of its own, which the bar
  shows;
- a right press again and Full Toolbar bring the full toolbar back: the bar shows what it showed at
  the start, and the saved document's toolbar is the application's full one again.
The sessions, pictures and checks are the acceptance test's and the menu choices the menu commands
test's.
"""
import os
import re
import sys
import time

import siblings

menus = siblings.load("menus", "host-menu-commands-test.py")
acceptance = menus.acceptance
from acceptance import (ARROW, POINT, STEP_BOUND, Session, check, save_as, wait_for, window_geometry, window_name,
                        windows_named, xdotool)

# The rows of the buttons' pictures, as offsets in the document window (the bar's edges have lines
# of their own across the window), and the room a press needs beside the buttons.
BAR_TOP, BAR_BOTTOM = 11, 31
EMPTY_RUN = 12
# The toolbar dialog's editing area, as offsets in the dialog: the full toolbar's toolsets stand
# in cells of the tool pictures' size plus 2 by three quarters of it plus 2, from (13, 5) of the
# area and 12 pixels apart, their tools a cell and 4 pixels lower.
DIALOG_AREA = (11, 52)


def picture_size():
    """The size of the tool pictures that the application's settings give."""
    settings = os.path.join(os.path.dirname(os.path.dirname(acceptance.HOST)), "etc", "settings.kx3")
    with open(settings, encoding="utf-8") as file:
        found = re.search(r"<bitmaps_size>(\d+)</bitmaps_size>", file.read())
    check(found, f"no picture size in {settings}")
    return int(found[1])


def bar_end(session, picture):
    """Where the bar's last button ends, as a window offset: the rightmost column of the bar's row
    with a pixel other than the bar's own colour, which its right end shows. Whether the window is
    active dims the buttons' pictures but moves none."""
    width = window_geometry(session.document)[2]
    top, bottom = session.screen((0, BAR_TOP))[1], session.screen((0, BAR_BOTTOM))[1]
    right = session.origin[0] + width - 4
    background = picture.rgb(right, session.screen(ARROW)[1])
    for x in range(right, session.origin[0], -1):
        if any(max(abs(a - b) for a, b in zip(picture.rgb(x, y), background)) > 30 for y in range(top, bottom)):
            return x - session.origin[0]
    return 0


def empty_place(session, picture):
    """An offset on the bar beside its last button: the middle of the run of the bar's own colour
    at its right end."""
    width = window_geometry(session.document)[2]
    y = session.screen(ARROW)[1]
    right = session.origin[0] + width - 4
    background = picture.rgb(right, y)
    x = right
    while x > session.origin[0] and picture.rgb(x - 1, y) == background:
        x -= 1
    check(right - x >= EMPTY_RUN, f"the bar has no room beside its buttons (see {picture.path})")
    return ((x + right) // 2 - session.origin[0], ARROW[1])


def press(session, offset, button):
    xdotool("mousemove", "--window", session.document, *offset)
    time.sleep(0.3)
    xdotool("click", button)
    time.sleep(0.7)


def customize(session, place):
    menus.context_menu(session, place, "c")
    dialog = wait_for("the toolbar dialog", lambda: windows_named("^Customize Toolbar$"), STEP_BOUND)[0]
    xdotool("windowactivate", "--sync", dialog)
    # The point tool (second toolset) onto the lower half of the arrow tool (first toolset).
    size = picture_size()
    width, height = size + 2, size * 3 // 4 + 2
    tools_y = DIALOG_AREA[1] + 5 + height + 4
    start = (DIALOG_AREA[0] + 13 + width + 12 + width // 2, tools_y + height // 2)
    end = (DIALOG_AREA[0] + 13 + width // 2, tools_y + height * 3 // 4)
    xdotool("mousemove", "--window", dialog, *start)
    time.sleep(0.3)
    xdotool("mousedown", 1)
    for step in range(1, 7):
        xdotool("mousemove", "--window", dialog, start[0] + (end[0] - start[0]) * step // 6,
                start[1] + (end[1] - start[1]) * step // 6)
        time.sleep(0.1)
    time.sleep(0.3)
    xdotool("mouseup", 1)
    time.sleep(0.5)
    xdotool("key", "Return")
    wait_for("the toolbar dialog to close", lambda: not windows_named("^Customize Toolbar$"), STEP_BOUND)


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    place = empty_place(session, session.settled("start"))

    session.click(POINT)
    check(session.tool_chosen(POINT, session.settled("point-tool")), "the point tool's button is not shown chosen")
    press(session, place, 1)
    pressed = session.settled("pressed")
    check(session.tool_chosen(ARROW, pressed), "a press beside the buttons did not choose the arrow tool")
    full = bar_end(session, pressed)

    customize(session, place)
    wait_for("the document to show as changed", lambda: window_name(session.document).endswith("*"), STEP_BOUND)
    # The document's toolbar has one button fewer than the full one.
    wait_for("the bar to show the document's toolbar", lambda: bar_end(session, session.settled("own")) < full - 20,
             STEP_BOUND)

    menus.context_menu(session, place, "f")
    wait_for("Full Toolbar to bring the full toolbar back",
             lambda: abs(bar_end(session, session.settled("full")) - full) <= 2, STEP_BOUND)
    saved = save_as(session, os.path.join(home, "full-toolbar.kx3"))
    reference = re.search(r"<object_id>document_toolbar</object_id>.*?<reference_target>([^<]*)</reference_target>",
                          saved.text, re.S)
    check(reference and reference[1].endswith("default_document_toolbar"),
          f"the saved document's toolbar is {reference[1] if reference else 'missing'}, not the application's full one")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "presses on the tool bar choose the arrow tool and its menu brings the full "
                                         "toolbar back")


if __name__ == "__main__":
    sys.exit(main())
