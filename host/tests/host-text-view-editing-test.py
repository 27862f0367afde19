#!/usr/bin/env python3
"""host-text-view-editing-test.py HOST FOLDER [GL_DRIVER]

A text view's whole text edited in place, as a user reaches it, on the virtual display that the
test's registration started:
- in a new document, View > Insert Default View > Construction History puts the history on the
  page as a text view, whose one line names the base plane; with the arrow tool, two clicks into it
  (the first gives the document window the focus) open its editor over the view: typed letters show
  among the text at the view's top left, over the view's own white background, with no sanitizer
  report; the edit changes nothing of the document, so that one Edit > Undo after it takes the
  history view away, as the file then saved shows;
- the document saved before that Undo, its text view given a cyan background in the file and the
  file opened again, the same two clicks open the editor over that cyan.
Escape ends each editing, and each session quits without a failure report. The sessions, pictures
and checks are the acceptance test's and the menu choices the menu commands test's.
"""
import os
import sys

import siblings

menus = siblings.load("menus", "host-menu-commands-test.py")
acceptance = menus.acceptance
from acceptance import (EDIT_MENU, STEP_BOUND, VIEW_MENU, Session, check, save_as, until_shown, wait_for,
                        windows_named, xdotool)

# A place inside the text view in both sessions, as an offset in the document window: the history
# view stands below the 3D view, and the window shows its upper part.
INSIDE = (450, 560)
# The application's colour that the reopened file gives the text view, and white, every view's
# background unless its file names another.
CYAN = (0, 170, 200)
WHITE = (255, 255, 255)
# What is typed into the editor: its ink shows, with the history's line that names the base plane,
# within this many pixels of the view's top left.
TYPED = "Tivra"
TEXT_CORNER = (240, 40)
# Pixels of a channel sum below this are the view's frame or the editor's letters.
DARK = 200


def dark(rgb):
    return sum(rgb) < DARK


def view_rectangle(session, picture):
    """The text view's rectangle inside its frame, as screen coordinates, found from INSIDE outward
    to the first dark pixel each way; None while INSIDE is dark or lies in a smaller rectangle."""
    x, y = session.screen(INSIDE)
    colour = picture.rgb(x, y)
    if dark(colour):
        return None
    edges = []
    for dx, dy in ((-1, 0), (0, -1), (1, 0), (0, 1)):
        px, py = x, y
        while 0 < px < picture.width - 1 and 0 < py < picture.height - 1 and not dark(picture.rgb(px + dx, py + dy)):
            px, py = px + dx, py + dy
        edges.append(px if dx else py)
    left, top, right, bottom = edges
    # A view a user can type into: wider and taller than a few lines of text.
    return (left, top, right, bottom) if right - left > 200 and bottom - top > 40 else None


def inset(rectangle):
    """The rectangle a few pixels in: inside the view's frame and the editor's."""
    left, top, right, bottom = rectangle
    return left + 3, top + 3, right - 3, bottom - 3


def colours(picture, rectangle):
    left, top, right, bottom = rectangle
    return [picture.rgb(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)]


def ink(picture, rectangle):
    """The dark pixels within the rectangle."""
    left, top, right, bottom = rectangle
    return [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if dark(picture.rgb(x, y))]


def text_corner(rectangle):
    """The view's top left, where its text and the typed letters show."""
    left, top = rectangle[0], rectangle[1]
    return left, top, left + TEXT_CORNER[0], top + TEXT_CORNER[1]


def beside_text(picture, rectangle):
    """The colours of the rectangle's pixels outside its text corner."""
    left, top, right, bottom = text_corner(rectangle)
    return [rgb for (x, y), rgb in zip(((x, y) for y in range(rectangle[1], rectangle[3] + 1)
                                        for x in range(rectangle[0], rectangle[2] + 1)), colours(picture, rectangle))
            if not (left <= x <= right and top <= y <= bottom)]


def open_and_type(session, background, name):
    """Two clicks into the text view, then TYPED on the keyboard: the editor shows the letters at
    the view's top left over the background, which fills the rest of the view's rectangle (the
    letters' soft edges and the caret aside)."""
    # The view shows once INSIDE lies in a rectangle of the background beside the text at its top
    # left (the 3D view there before the history's view came shows the base plane), found the same
    # in two looks in a row.
    found = []

    def shows_view():
        session.alive()
        shot = session.shot(f"{name}-view")
        rectangle = view_rectangle(session, shot)
        if not rectangle or any(rgb != background for rgb in beside_text(shot, inset(rectangle))):
            found.clear()
            return None
        found.append(rectangle)
        return (shot, rectangle) if found[-2:] == [rectangle] * 2 else None

    before, rectangle = wait_for(f"the text view in the window for {name}", shows_view, STEP_BOUND)
    inside = inset(rectangle)
    corner = text_corner(inside)
    written = set(ink(before, corner))

    session.click(INSIDE)
    session.click(INSIDE)

    def typed():
        session.alive()
        shot = session.shot(f"{name}-typed")
        return shot if len(set(ink(shot, corner)) ^ written) > 30 else None

    # The editor takes keys once it shows: letters typed before are the arrow tool's, which a new
    # document takes without effect, and are typed again.
    editing = until_shown(f"the typed letters in the editor for {name}",
                          lambda: xdotool("type", "--delay", 80, TYPED), typed)
    # Letters only where they were typed: the rest of the view is the editor's background.
    check(len(ink(editing, inside)) == len(ink(editing, corner)),
          f"{name}: letters show away from the view's top left (see {editing.path})")
    pixels = colours(editing, inside)
    shown = sum(1 for rgb in pixels if rgb == background)
    check(shown >= 0.97 * len(pixels),
          f"{name}: the editor's background is {background} at {shown} of {len(pixels)} pixels of the view "
          f"(see {editing.path})")
    xdotool("key", "Escape")
    session.settled(f"{name}-ended")


def with_cyan_text_view(saved, path):
    """The saved document with its text view's background the application's cyan colour."""
    element = "<tview>"
    at = saved.find(element)
    check(at >= 0 and saved.count(element) == 1, "the saved document holds no single text view")
    opening = "<object_attributes>"
    inner = saved.index(opening, at) + len(opening)
    with open(path, "w", encoding="utf-8") as file:
        file.write(saved[:inner] + "<background_color>../cyan_color</background_color>" + saved[inner:])


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    menus.choose(session, VIEW_MENU, "d", "h")
    open_and_type(session, WHITE, "new")
    path = os.path.join(home, "history.kx3")
    saved = save_as(session, path)
    menus.choose(session, EDIT_MENU, "u")
    undone = save_as(session, os.path.join(home, "undone.kx3"))
    check("<tview>" not in undone.text, "one Undo after the edit of the history left its view in the saved file")
    session.quit("the first session")

    coloured = os.path.join(home, "cyan.kx3")
    with_cyan_text_view(saved.text, coloured)
    session = Session(home, [coloured], "cyan.kx3", lambda s, picture: picture.rgb(*s.screen(INSIDE)) == CYAN)
    check(not windows_named("^Untitled"), "an untitled document opened beside the file")
    open_and_type(session, CYAN, "cyan")
    session.quit("the second session", discard=True)


def main():
    return acceptance.run_in_a_home(run, "the text view's editor opened over the view's own background, white and cyan")


if __name__ == "__main__":
    sys.exit(main())
