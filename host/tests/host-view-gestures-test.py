#!/usr/bin/env python3
"""host-view-gestures-test.py HOST FOLDER [GL_DRIVER]

Three things a user does to what a view shows, in one session on the virtual display that the
test's registration started:
- the precision submenu: a point's name label typed with its live coordinates (Ctrl+Space) shows
  them with one decimal; Numerical Precision > 4 from the label's contextual menu shows four: the
  label grows wider on the screen, and the saved label asks for four decimals;
- a size handle: a click on the view's frame selects the view and shows its handles; the bottom
  right one dragged up and to the left draws the view's right edge further left, and the saved view
  is smaller by about as much;
- a flick of the crystal ball: a drag with the secondary button in an empty place whose last
  motions come fast, let go while still moving (the motions and the release sent as one timed burst,
  so that a slow sanitized build measures them as fast as they were made), keeps the view turning
  after the release: screenshots a second apart keep differing long after the drag's own last
  picture; a right click on the view's frame stops it, and the view then stands still.
The sessions, pictures and checks are the acceptance test's.
"""
import html
import os
import re
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, ATTEMPTS, PARKED, POINT, STEP_BOUND, Failure, Session, check, place_point,
                        run_in_a_home, save_as, until_shown, wait_for, windows_named, xdotool)

# The point, and the band to its right where its label is written (offsets of the document window).
AT = (374, 361)
LABEL_BAND = (376, 340, 640, 362)
# A place on the frame of the view, within the border where nothing is picked: a click there
# selects the view, a right click there stops it turning. It lies on the top edge, which the base
# plane of a turning view never reaches (its left edge does, and a right click on the plane is the
# plane's).
FRAME = (300, 79)
# The view's bottom right size handle, the drag that makes the view smaller, and a place on the
# view's right edge before the drag.
CORNER = (810, 641)
SHRINK = (-150, -100)
RIGHT_EDGE = (812, 300)
# Where the flick starts (an empty place of the view) and its motions: fast, along the screen's
# horizontal, as the crystal ball turns the view about its vertical.
FLICK_START = (150, 600)
FLICK_STEP, FLICK_STEPS = 100, 3
# The view's size in the new document's template, in centimetres.
TEMPLATE_VIEW = (19.0, 15.0)


def dark(r, g, b):
    return max(r, g, b) < 80


def label_extent(session, picture):
    """The width of what is written in the label's band, in pixels (0 when nothing is)."""
    left, top = session.screen(LABEL_BAND[:2])
    right, bottom = session.screen(LABEL_BAND[2:])
    columns = [x for x in range(left, right) if any(dark(*picture.rgb(x, y)) for y in range(top, bottom))]
    return columns[-1] - columns[0] + 1 if columns else 0


def new_windows(before):
    return set(windows_named("")) - before


def context_menu(session, place, keys):
    """A right click at the place, then each key in the menus that show, each key typed again while
    the menu it should open did not show: a busy machine can lose a click or a key. The last key
    closes the menus."""
    before = set(windows_named(""))

    def right_click():
        xdotool("mousemove", "--window", session.document, *place)
        xdotool("click", 3)

    until_shown("the contextual menu", right_click, lambda: new_windows(before))
    for key in keys[:-1]:
        opened = new_windows(before)
        until_shown(f"the submenu of {key}", lambda: xdotool("key", key), lambda: new_windows(before) - opened)
    xdotool("key", *keys[-1].split())
    wait_for("the menus to close", lambda: not new_windows(before), STEP_BOUND)


def precision_submenu(session):
    session.click(POINT)
    place_point(session, AT)
    # Typed right after the point is made, the keys name it; Ctrl+Space appends its coordinates.
    xdotool("type", "--delay", 100, "P")
    xdotool("key", "ctrl+space")
    session.click(ARROW)
    one = wait_for("the label with the point's coordinates",
                   lambda: label_extent(session, session.settled("one-decimal")), STEP_BOUND)
    # Down from the first choice, 0, to 4.
    context_menu(session, (LABEL_BAND[0] + 40, AT[1] - 8), ["m", "Down Down Down Down Return"])
    xdotool("mousemove", "--window", session.document, *PARKED)
    four = wait_for("the label to show more digits",
                    lambda: (lambda width: width if width > one + 20 else 0)(label_extent(session, session.shot("four"))),
                    STEP_BOUND)
    print(f"the label is {one} pixels wide with one decimal, {four} with four")


def size_handle(session):
    session.click(ARROW)
    session.click(FRAME)
    session.drag(CORNER, SHRINK)
    xdotool("mousemove", "--window", session.document, *PARKED)
    wait_for("the view's right edge to move left",
             lambda: not dark(*session.shot("resized").rgb(*session.screen(RIGHT_EDGE))), STEP_BOUND)


def keeps_turning(session):
    """Whether the view keeps changing: screenshots a second apart, until four of them differed
    from the one before (a drag's own last picture changes the view once or twice, a turning view
    again and again, however slowly it draws); false when the bound passes first."""
    changes = 0
    previous = session.shot("turning").view
    deadline = time.monotonic() + STEP_BOUND
    while changes < 4 and time.monotonic() < deadline:
        time.sleep(1.0)
        current = session.shot("turning").view
        changes += current != previous
        previous = current
    return changes >= 4


def flick_burst(session, start=FLICK_START, gap=0.05):
    """A flick of the crystal ball from the place: the pointer rests there first, as a hand does;
    then, in one timed burst, a press of the secondary button, moves gap seconds apart and the
    release at the last move."""
    x, y = start
    burst = ["mousemove", "--window", session.document, x - 1, y, "sleep", 0.5,
             "mousemove", "--window", session.document, x, y, "sleep", 0.5, "mousedown", 3, "sleep", 0.3]
    for step in range(1, FLICK_STEPS + 1):
        burst += ["mousemove", "--window", session.document, x + FLICK_STEP * step, y, "sleep", gap]
    xdotool(*burst[:-2], "mouseup", 3)


def spin(session):
    """A flick of the crystal ball, which must leave the view turning."""
    flick_burst(session)
    check(keeps_turning(session), "the view did not keep turning after the flick")


def stop(session):
    """A right click on the view's frame, which must stop the view turning, made again while the view
    still turns: a busy machine can lose it. A right click on a view that stands still opens the
    view's contextual menu instead, which Escape then closes."""
    before = set(windows_named(""))
    for attempt in range(ATTEMPTS):
        session.ready(session.document)
        session.approach(session.document, FRAME)
        xdotool("click", 3)
        try:
            session.settled("stopped")
            break
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise Failure(f"the view kept turning after {ATTEMPTS} right clicks on its frame")
            acceptance.made_again("a right click on the view's frame", lost)
    if new_windows(before):
        xdotool("key", "Escape")
        wait_for("the view's contextual menu to close", lambda: not new_windows(before), STEP_BOUND)


def flick(session):
    spin(session)
    stop(session)


def saved_checks(session, path):
    saved = save_as(session, path)
    # The label's text is written escaped, as the value of its text object.
    labels = re.findall(r"<t3object[^>]*>", html.unescape(saved.text))
    check(any("precision=4" in tag for tag in labels), f"the saved label does not ask for four decimals: {labels}")
    views = [element for element in saved.elements.values() if element.tag == "gview3"]
    check(len(views) == 1, f"{len(views)} 3D views saved")
    width, height = (float(views[0].findtext(name)) for name in ("width", "height"))
    print(f"the saved view is {width} by {height} cm")
    # 150 by 100 pixels are about 4 by 2.6 cm; the layout grid may round them.
    check(width <= TEMPLATE_VIEW[0] - 3 and height <= TEMPLATE_VIEW[1] - 2,
          f"the saved view is {width} by {height} cm, not smaller than {TEMPLATE_VIEW} by the drag")


def run(home):
    acceptance.no_second_tries("its point is that a flick, taken as made, keeps the view turning")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    precision_submenu(session)
    flick(session)
    size_handle(session)
    saved_checks(session, os.path.join(home, "gestures.kx3"))
    session.quit("the end")


def main():
    return run_in_a_home(run, "the precision menu added digits, a flick spun the view and a handle resized it")


if __name__ == "__main__":
    sys.exit(main())
