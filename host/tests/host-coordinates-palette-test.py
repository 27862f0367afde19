#!/usr/bin/env python3
"""host-coordinates-palette-test.py HOST FOLDER [GL_DRIVER]

The coordinates palette as a user reaches it, on the virtual display that the test's registration
started: View > Coordinates Palette shows the whole palette on the screen; with nothing selected,
1, 2 and 3 typed into its three fields and Return make a free point at (1, 2, 3), which the saved
file holds; one Edit > Undo takes the point away again, as the file saved next shows; the same
menu item hides the palette. After the saves and the undo, the View menu still offers the palettes
never shown: View > View Palette shows and hides the view palette. The sessions, pictures and checks
are the acceptance test's.
"""
import os
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ATTEMPTS, EDIT_MENU, FILE_MENU, STEP_BOUND, VIEW_MENU, Failure, SavedDocument, Session, check,
                        made_again, save_as, show_palette, wait_for, window_geometry, windows_named, xdotool)

SCREEN = (1280, 854)
# The palette's caption, and its X field's centre as an offset from the palette window's
# bottom-left corner: the fields' row lies above the buttons' row, whatever the title bar.
CAPTION = "^Coordinates$"
FIELD_X = (46, 56)
TYPED = ("1", "2", "3")


def type_point(session, palette, path):
    """Types the coordinates into the three fields and presses Return, again while the saved
    document holds no new point; answers the saved document."""
    for attempt in range(ATTEMPTS):
        x, y, width, height = window_geometry(palette)
        xdotool("windowactivate", "--sync", palette)
        xdotool("mousemove", "--window", palette, FIELD_X[0], height - FIELD_X[1])
        time.sleep(0.3)
        xdotool("click", 1)
        time.sleep(0.5)
        xdotool("key", "ctrl+a")
        for index, value in enumerate(TYPED):
            xdotool("type", "--delay", 50, value)
            xdotool("key", "Tab" if index < len(TYPED) - 1 else "Return")
            time.sleep(0.3)
        saved = save_as(session, path)
        if saved.free_points:
            return saved
        if attempt < ATTEMPTS - 1:
            made_again("the coordinates typed into the palette", "the saved document held no new point")
    raise Failure(f"no point made from the palette after {ATTEMPTS} tries")


def saved_without_point(path):
    """The saved document once it holds no free point; None while it does or is being written."""
    try:
        saved = SavedDocument(path)
    except Exception:
        return None
    return saved if not saved.free_points else None


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    palette = show_palette(session, "c", CAPTION)
    x, y, width, height = window_geometry(palette)
    check(x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1],
          f"the palette lies at {x}, {y}, {width} x {height}: not all of it on the screen")
    check(width >= 250 and height >= 60, f"the palette is squeezed to {width} x {height}")

    path = os.path.join(home, "typed.kx3")
    saved = type_point(session, palette, path)
    check(len(saved.free_points) == 1, f"the palette made {len(saved.free_points)} free points")
    point = saved.points[next(iter(saved.free_points))]
    check(all(abs(a - b) < 1e-9 for a, b in zip(point, (1, 2, 3))), f"the typed point lies at {point}, not (1, 2, 3)")

    # The menus' commands are carried out in their order: Undo before Save.
    session.menu(EDIT_MENU, "u")
    session.menu(FILE_MENU, "s")
    undone = wait_for("the saved file without the point", lambda: saved_without_point(path), STEP_BOUND)
    check(set(undone.elements) < set(saved.elements), "Undo left other objects than before the point")

    # After the save, undo and save, the palettes never shown so far are still offered.
    session.menu(VIEW_MENU, "w")
    wait_for("the view palette, never shown before", lambda: windows_named("^View$"), STEP_BOUND)
    session.menu(VIEW_MENU, "w")
    wait_for("the view palette to hide", lambda: not windows_named("^View$"), STEP_BOUND)

    session.menu(VIEW_MENU, "c")
    wait_for("the palette to hide", lambda: not windows_named(CAPTION), STEP_BOUND)
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "the coordinates palette shows, makes a typed point that Undo takes away, "
                                         "and hides")


if __name__ == "__main__":
    sys.exit(main())
