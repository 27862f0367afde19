#!/usr/bin/env python3
"""host-view-drags-test.py HOST FOLDER [GL_DRIVER]

Drags in a 3D view as a user makes them, on the virtual display that the test's registration
started, in a new document where a point was placed on the base plane with the point tool:
- while the button is held, the pointer shows the picture of what the drag does: the point dragged
  with the arrow tool the drag cursor, a drag with the secondary button on empty space the crystal
  ball's, and with Shift held the panning one; the point tool over empty space shows the pen; each
  is the picture of the application's data (its size and hot spot), and none is the arrow the
  pointer shows at rest;
- a drag upwards with Shift, Alt (the Option key) and the secondary button zooms the view: the
  plane covers more of it, and Edit > Undo brings the view back; with Shift and Super (Option's
  other key, which window managers that take Alt with a click leave to the program) the same drag
  zooms it too, Edit > Undo brings the view back, Edit > Redo the zoom, and the saved file holds
  the free lens's value and the lens's scale above 1.
The sessions, pictures and checks are the acceptance test's.
"""
import base64
import ctypes
import ctypes.util
import os
import struct
import sys
import time
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, HOST, P1, PARKED, POINT, STEP_BOUND, Session, blue, check, place_point,
                        run_in_a_home, save_as, wait_for, xdotool)

# Offsets in the document window: a place of the view that no object covers, and the drags.
EMPTY = (150, 500)
POINT_DRAG = (60, 40)
TURN = (80, 0)
ZOOM = (0, -120)


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong))]


def cursor_shown():
    """The pointer's picture as the X server shows it: width, height, hot spot and pixels."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    check(display, "no display to read the cursor from")
    try:
        image = xfixes.XFixesGetCursorImage(display)
        check(image, "the X server gives no cursor picture")
        shown = image.contents
        pixels = tuple(shown.pixels[i] & 0xFFFFFFFF for i in range(shown.width * shown.height))
        answer = (shown.width, shown.height, shown.xhot, shown.yhot, pixels)
        x11.XFree(image)
        return answer
    finally:
        x11.XCloseDisplay(display)


def data_cursor(name):
    """The cursor the application's data give under the name: width, height and hot spot."""
    path = os.path.join(os.path.dirname(os.path.dirname(HOST)), "etc", "constants.kx3")
    members = {element.findtext("object_id"): element for element in ET.parse(path).getroot()}
    png = base64.b64decode(members[name + "_bitmap"].findtext("engine_element_2105"))
    width, height = struct.unpack(">II", png[16:24])
    return (width, height, int(members[name + "_hotspot_x"].findtext("value")),
            int(members[name + "_hotspot_y"].findtext("value")))


def held_drag(session, offset, by, button=1, keys=()):
    """Presses at the offset with the keys held and moves by the offset's step as a hand does; the
    pointer's picture while the button is still held is answered, and the drag then ends."""
    for place in ((offset[0] - 1, offset[1]), offset):
        xdotool("mousemove", "--window", session.document, *place)
        time.sleep(0.5)
    for key in keys:
        xdotool("keydown", key)
    xdotool("mousedown", button)
    steps = 10
    for step in range(1, steps + 1):
        time.sleep(0.2)
        xdotool("mousemove", "--window", session.document,
                offset[0] + by[0] * step // steps, offset[1] + by[1] * step // steps)
    time.sleep(1.0)
    shown = cursor_shown()
    xdotool("mouseup", button)
    for key in reversed(keys):
        xdotool("keyup", key)
    time.sleep(0.5)
    return shown


def check_cursor(shown, name, arrow, what):
    check(shown[4] != arrow[4], f"{what} shows the arrow")
    check(shown[:4] == data_cursor(name), f"{what} shows a cursor of size and hot spot {shown[:4]}, "
                                          f"not the picture {name} of the data, {data_cursor(name)}")


def plane_pixels(session, name):
    picture = session.settled(name)
    return sum(blue(*picture.view[at:at + 3]) for at in range(0, len(picture.view), 3))


def arrow_at_rest(session):
    """The pointer's picture on the page beside the view, where no tool does anything."""
    xdotool("mousemove", "--window", session.document, *PARKED)
    time.sleep(1.0)
    return cursor_shown()


def pen(session):
    """With the point tool chosen, the pointer over empty space."""
    arrow = arrow_at_rest(session)
    for place in ((EMPTY[0] - 1, EMPTY[1]), EMPTY):
        xdotool("mousemove", "--window", session.document, *place)
        time.sleep(0.5)
    shown = wait_for("the pen over empty space", lambda: cursor_shown()[4] != arrow[4] and cursor_shown(), STEP_BOUND)
    check_cursor(shown, "pen_cursor_16", arrow, "the point tool over empty space")


def cursors(session):
    arrow = arrow_at_rest(session)
    check_cursor(held_drag(session, P1, POINT_DRAG), "drag_cursor_16", arrow, "the point dragged")
    check_cursor(held_drag(session, EMPTY, TURN, button=3), "cristal_ball_cursor", arrow, "the view turned")
    check_cursor(held_drag(session, EMPTY, TURN, button=3, keys=("shift",)), "panning_cursor", arrow,
                 "the view panned")


def zoomed_and_undone(session, option):
    """The view zoomed by a drag with Shift, the Option key given and the secondary button, then
    brought back by Edit > Undo: the count of the plane's pixels in the zoomed view."""
    before = plane_pixels(session, f"before-zoom-with-{option}")
    held_drag(session, EMPTY, ZOOM, button=3, keys=("shift", option))
    zoomed = plane_pixels(session, f"zoomed-with-{option}")
    check(zoomed > before * 1.2, f"the zoom drag with Shift and {option} leaves the plane at {zoomed} pixels of the "
                                 f"view, {before} before")
    session.menu(EDIT_MENU, "u")
    wait_for(f"Undo to take the zoom with {option} back",
             lambda: abs(plane_pixels(session, f"zoom-with-{option}-undone") - before) < before // 50, STEP_BOUND)
    return zoomed


def zoom(session, home):
    zoomed_and_undone(session, "alt")
    zoomed = zoomed_and_undone(session, "super")
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to zoom again", lambda: abs(plane_pixels(session, "zoom-redone") - zoomed) < zoomed // 50,
             STEP_BOUND)
    saved = save_as(session, os.path.join(home, "zoomed.kx3"))
    lenses = [element for element in saved.elements.values() if element.tag == "photo_lens"]
    free = [element for element in ET.fromstring(saved.text) if element.tag == "free_lens"]
    check(len(lenses) == 1 and len(free) == 1, f"the saved view has {len(lenses)} lenses and {len(free)} free lenses")
    scale, value = float(lenses[0].findtext("scale")), float(free[0].findtext("scale"))
    check(scale > 1.1 and value > 1.1, f"the saved zoom is the lens's scale {scale} and the free lens's value {value}")


def main():
    def run(home):
        acceptance.no_second_tries("its point is that drags are taken as they are made")
        session = Session(home, [], "Untitled 1", lambda s, picture: True)
        session.click(POINT)
        place_point(session, P1)
        pen(session)
        session.click(ARROW)
        cursors(session)
        zoom(session, home)
        session.quit("the view drags", discard=False)

    return run_in_a_home(run, "drags show their cursors, and a drag with Shift and Alt or Super zooms the view, "
                              "undoably, into the saved file")


if __name__ == "__main__":
    sys.exit(main())
