#!/usr/bin/env python3
"""host-preferences-test.py HOST FOLDER [GL_DRIVER]

The preferences as a user reaches them, on the virtual display that the test's registration
started: Edit > Preferences... opens the dialog; the tool picture size 48 and, on the styles page,
the large point size are chosen and OK writes both into the settings file; the tool bar's buttons
grow to 48 pixels, and the point tool, found on the tool bar by the buttons' size, makes a point
that is drawn larger than one made before and is saved with that size; after a restart the dialog
opens on the size 48, the buttons keep it and the style is still kept; the saved file opened
again, its first point, which stored no style, takes the kept style and is saved with it. The
sessions, pictures and checks are the acceptance test's.
"""
import os
import re
import sys
import time
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, FOLDER, POINT, STEP_BOUND, Picture, Session, check,
                        offsets_to_screen, place_point, red, run_in_a_home, save_as, until_shown, wait_for,
                        windows_named, xdotool)

# The row of the tool bar's buttons in the document window, and the first buttons' span along it.
TOOL_ROW = 21
FIRST_BUTTONS = 110

TITLE = "^Preferences$"
# Offsets in the dialog: the page icons, the combos of the picture size and of the point size,
# a free place of the page and the buttons.
STYLES_PAGE = (87, 35)
PICTURE_SIZE = (287, 149)
POINT_SIZE = (190, 108)
RESTING = (150, 250)
OK, CANCEL = (342, 365), (255, 365)
# What a combo shows: its text's rectangle, from the offset that is clicked to open it.
COMBO_TEXT = (-85, -8, 15, 8)
# Points of the base plane, the one made after OK to be drawn larger, and the square of screen
# around a point where its pixels are counted.
FIRST, SECOND = (374, 321), (534, 321)
AROUND = 16


def open_preferences(session):
    """Edit > Preferences...: the dialog, opened again when a lost click showed none."""
    dialog = until_shown("the Preferences dialog", lambda: session.menu(EDIT_MENU, "f"), lambda: windows_named(TITLE))[0]
    # The dialog builds its lists before it shows; it settles once shown.
    time.sleep(1.5)
    return dialog


def click(dialog, offset):
    xdotool("mousemove", "--window", dialog, *offset)
    time.sleep(0.3)
    xdotool("click", 1)
    time.sleep(0.7)


def choose(dialog, offset, keys, what):
    """Opens the combo at the offset with a click, again when no list showed, and picks with keys."""
    shown = set(windows_named(""))
    until_shown(f"the list of {what}", lambda: click(dialog, offset), lambda: set(windows_named("")) - shown)
    for key in keys:
        xdotool("key", key)
        time.sleep(0.4)
    wait_for(f"the list of {what} to close", lambda: not (set(windows_named("")) - shown), STEP_BOUND)


def combo_look(dialog, offset, name):
    """The pixels of the combo at the offset, with the pointer resting away from it."""
    x, y = offsets_to_screen(dialog, *offset)
    xdotool("mousemove", "--window", dialog, *RESTING)
    time.sleep(0.5)
    return Picture(name).region((x + COMBO_TEXT[0], y + COMBO_TEXT[1], x + COMBO_TEXT[2], y + COMBO_TEXT[3]))


def chosen_button(session, name):
    """The left edge and the width of the chosen tool's button on the tool bar, from its frame along
    the buttons' row; None without one."""
    picture = session.shot(name)
    left, top = session.screen((0, TOOL_ROW))
    frames = acceptance.pictures.CHOSEN_FRAMES
    framed = [x for x in range(left, left + FIRST_BUTTONS) if bytes(picture.rgb(x, top)) in frames]
    return (framed[0] - left, framed[-1] - framed[0] + 1) if framed else None


def buttons_of(session, size, name):
    """Waits for the tool bar's buttons to be size pixels wide; answers the point tool's button,
    the second one, by their size: the chosen arrow tool's button is the first."""
    found = wait_for(f"the tool bar's buttons at {size} pixels",
                     lambda: (chosen_button(session, name) or (0, 0))[1] == size and chosen_button(session, name),
                     STEP_BOUND)
    left, width = found
    return left + width + width // 2 + 1, TOOL_ROW


def point_pixels(session, place, name):
    picture = session.settled(name)
    x, y = session.screen(place)
    return sum(red(*picture.rgb(x + dx, y + dy)) for dx in range(-AROUND, AROUND + 1) for dy in range(-AROUND, AROUND + 1))


def close(dialog, button, what):
    click(dialog, button)
    wait_for(f"the dialog to close after {what}", lambda: not windows_named(TITLE), STEP_BOUND)


def settings_text(home):
    path = os.path.join(home, ".Tivra3D-2.1", "settings.kx3")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as text:
        return text.read()


def point_style(settings):
    """Whether the settings keep the large point size as the style of points."""
    style = re.search(r"<engine_class_2067>\s*<object_id>point3_style</object_id>.*?</engine_class_2067>", settings, re.S)
    return style is not None and "large_point_size" in style.group(0)


def first_session(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, FIRST)
    session.click(ARROW)
    before = point_pixels(session, FIRST, "before")
    check(before > 0, "the first point is not drawn")

    first = chosen_button(session, "buttons-32")
    check(first and first[1] == 32, f"the tool bar's chosen button is {first} (left, width), not 32 pixels wide first")
    dialog = open_preferences(session)
    usual = combo_look(dialog, PICTURE_SIZE, "size-32")
    choose(dialog, PICTURE_SIZE, ["Down", "Return"], "picture sizes")
    chosen = combo_look(dialog, PICTURE_SIZE, "size-48")
    check(chosen != usual, "the picture size combo shows no other choice")
    click(dialog, STYLES_PAGE)
    choose(dialog, POINT_SIZE, ["End", "Return"], "point sizes")
    close(dialog, OK, "OK")
    written = wait_for("the settings file with the picture size 48",
                       lambda: "<bitmaps_size>48</bitmaps_size>" in settings_text(home) and settings_text(home),
                       STEP_BOUND)
    with open(os.path.join(FOLDER, "settings.kx3"), "w", encoding="utf-8") as copy:
        copy.write(written)
    check(point_style(written), "the settings file keeps no large point style (see settings.kx3)")

    session.click(buttons_of(session, 48, "buttons-48"))
    place_point(session, SECOND)
    session.click(ARROW)
    after = point_pixels(session, SECOND, "after")
    check(after > before * 1.5, f"the point made after OK is not drawn larger: {after} pixels, {before} before")

    saved = save_as(session, os.path.join(home, "styled.kx3"))
    large = large_points(saved)
    check(len(large) == 1, f"{len(large)} points saved with the large size, not one: {large}")
    session.quit("the first session")
    return chosen


def large_points(saved):
    return [key for key in saved.points if "large_point_size" in ET.tostring(saved.elements[key], encoding="unicode")]


def second_session(home, chosen):
    session = Session(home, [os.path.join(home, "styled.kx3")], "styled.kx3", lambda s, picture: True)
    dialog = open_preferences(session)
    check(combo_look(dialog, PICTURE_SIZE, "size-again") == chosen, "after a restart the dialog does not show 48")
    close(dialog, CANCEL, "Cancel")
    buttons_of(session, 48, "buttons-again")
    # The point made before the style was chosen stored none: opened again, it takes the user's.
    reopened = save_as(session, os.path.join(home, "reopened.kx3"))
    large = large_points(reopened)
    check(len(reopened.points) == 2 and len(large) == 2,
          f"of the {len(reopened.points)} points opened again, {len(large)} are saved with the large size, not both")
    session.quit("the second session")
    # The style names a value of the initialisation files, which the settings are read before.
    check(point_style(settings_text(home)), "the large point style was lost across the restart")


def main():
    def run(home):
        chosen = first_session(home)
        second_session(home, chosen)

    return run_in_a_home(run, "Preferences: the picture size and a point size chosen, kept across a restart, "
                              "drawn on a new point and saved with it")


if __name__ == "__main__":
    sys.exit(main())
