#!/usr/bin/env python3
"""host-toolbar-dialog-narrow-screen-test.py HOST FOLDER [GL_DRIVER]

The toolbar dialog on a screen narrower than the full toolbar (the test's registration starts a
display of 1024 x 768), with tool pictures of 32 pixels, then of 48, each in a session of its own:
Edit > Customize Toolbar... opens the dialog within the screen, and the tool of the full toolbar's
last toolset, the folding tool, is within reach: shown in the dialog, or brought into it by the
horizontal wheel over the editing area where the area scrolls. Dragged right of the divider it is
hidden, and after OK the file saved holds the document's own toolbar, every toolset but the folding
tool's. The sessions, pictures and checks are the acceptance test's, the dialog's pictures the
toolbar dialog test's and the settings the low screen test's.
"""
import os
import re
import sys

import siblings

toolbar_dialog = siblings.load("toolbar_dialog", "host-toolbar-dialog-test.py")
low_screen = siblings.load("low_screen", "host-toolbar-dialog-low-screen-test.py")
acceptance = toolbar_dialog.acceptance
from acceptance import (EDIT_MENU, STEP_BOUND, Picture, Session, at_rest, check, drag_on_screen, offsets_to_screen,
                        save_as, wait_for, window_geometry, windows_named, xdotool)

LAST_TOOL = "folding_tool"
# The full toolbar's toolsets, and the one the folding tool stands in alone.
TOOLSETS = 26
# Clicks of the horizontal wheel (X's button 7 turns it right) made at once, and how many times.
WHEEL_CLICKS = 5
WHEEL_TURNS = 12
# Where the tool is dropped, right of the divider: beyond the hidden tools' separator source.
INTO_HIDDEN = 60


def drawn_part(shown, size):
    """The opaque pixels of a tool's picture that its cell in the dialog shows: a cell is lower
    than the picture, and its frame, two pixels wide, is drawn over the picture's edges."""
    opaque, _, (width, height) = shown
    last_row = size * 3 // 4 + 2 - 3
    return [(x, y, rgb) for x, y, rgb in opaque if 2 <= y <= last_row and 2 <= x < width - 2], [], (width, height)


def dialog_window(dialog):
    left, top = offsets_to_screen(dialog, 0, 0)
    width, height = window_geometry(dialog)[2:]
    return left, top, left + width, top + height


def find_tool(dialog, shown, name):
    """The screen picture once the host rests, with the tool's picture's top left inside the
    dialog's window, or None while it does not show there."""
    at_rest()
    picture = Picture(name)
    found = toolbar_dialog.find_picture(picture, dialog_window(dialog), shown, background=None)
    return (picture, found[0]) if len(found) == 1 else (picture, None)


def hide_last_tool(home, size):
    low_screen.with_large_pictures(home, size)
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    shown = drawn_part(toolbar_dialog.data_picture(LAST_TOOL + "_bitmap", size), size)
    toolbar_dialog.menus.choose(session, EDIT_MENU, "t")
    dialog = wait_for("the toolbar dialog", lambda: windows_named("^Customize Toolbar$"), STEP_BOUND)[0]
    window = wait_for("the dialog's window on the screen", lambda: dialog_window(dialog), STEP_BOUND)
    screen = Picture(f"dialog-{size}")
    check(0 <= window[0] and window[2] <= screen.width and 0 <= window[1] and window[3] <= screen.height,
          f"at {size} pixels the dialog's window {window} reaches past the screen (see {screen.path})")

    # The wheel is turned over the middle of the dialog, within its editing area.
    middle = ((window[0] + window[2]) // 2, (window[1] + window[3]) // 2)
    picture, tool = find_tool(dialog, shown, f"dialog-{size}-0")
    for turn in range(1, WHEEL_TURNS + 1):
        if tool:
            break
        xdotool("mousemove", *middle)
        xdotool("click", "--repeat", WHEEL_CLICKS, "--delay", 50, 7)
        picture, tool = find_tool(dialog, shown, f"dialog-{size}-{turn}")
    check(tool, f"at {size} pixels the folding tool does not show in the dialog (see {picture.path})")
    band = toolbar_dialog.divider(picture, dialog_window(dialog))
    check(band, f"at {size} pixels no divider shows beside the folding tool (see {picture.path})")
    divider_x, area_top, area_bottom = band
    width, height = shown[2]
    drag_on_screen((tool[0] + width // 2, tool[1] + height // 2), (divider_x + INTO_HIDDEN, (area_top + area_bottom) // 2))
    picture, tool = find_tool(dialog, shown, f"dialog-{size}-hidden")
    check(tool and tool[0] > divider_x, f"at {size} pixels the folding tool was not dropped right of the divider "
                                        f"(see {picture.path})")

    window = dialog_window(dialog)
    xdotool("mousemove", window[2] - toolbar_dialog.OK_FROM_CORNER[0], window[3] - toolbar_dialog.OK_FROM_CORNER[1])
    xdotool("click", 1)
    wait_for("OK to close the toolbar dialog", lambda: not windows_named("^Customize Toolbar$"), STEP_BOUND)
    saved = save_as(session, os.path.join(home, f"hidden-{size}.kx3"))
    own = re.search(r"<object_id>embedded_toolbar</object_id>.*?<toolsets>([^<]*)</toolsets>", saved.text, re.S)
    check(own, f"at {size} pixels the saved file holds no toolbar of the document's own")
    count = len(own[1].split())
    check(count == TOOLSETS - 1 and LAST_TOOL not in saved.text,
          f"at {size} pixels the saved toolbar holds {count} toolsets, the folding tool "
          f"{'among them' if LAST_TOOL in saved.text else 'not among them'}")
    session.quit(f"the dialog at {size} pixels")


def run(home):
    for size in (32, 48):
        hide_last_tool(home, size)


def main():
    return acceptance.run_in_a_home(run, "on a narrow screen the folding tool was reached, hidden and saved so")


if __name__ == "__main__":
    sys.exit(main())
