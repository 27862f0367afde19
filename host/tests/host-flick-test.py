#!/usr/bin/env python3
"""host-flick-test.py HOST FOLDER [GL_DRIVER]

Flicks of the crystal ball set the view turning by themselves, on the virtual display that the
test's registration started: in a new document, fifty flicks (a drag with the secondary button in an
empty place of the view, three fast moves rightwards some 20 to 120 ms apart, let go at the last
move) each leave the view turning half a second after the release, with no input after it; each
flick's press stops the turn of the one before. Then a point made with the point tool while the view
turns, and Save As: the file holds the point and the turn, and the view, left alone, keeps turning.
A right click on the view's frame then stops it. The flick and its checks are the view gestures
test's; the sessions, pictures and checks the acceptance test's.
"""
import os
import random
import re
import sys
import time

import siblings

gestures = siblings.load("gestures", "host-view-gestures-test.py")
acceptance = sys.modules["acceptance"]
from acceptance import ARROW, POINT, Session, check, save_as

FLICKS = 50
# The pause between a flick's moves, in seconds: as a hand's last moves come.
GAPS = (0.02, 0.12)
# How long after the release the view must be seen turning, and how many looks at it, that far
# apart, must show it changing: a drag's own last picture changes it once at most.
SOON = 0.5
LOOKS = 6
CHANGES = 2
# An empty place of the view at any turn: above the base plane, which stays about the view's middle.
START = (130, 130)
# Where the point tool makes its point while the view turns: the middle of the view, about which the
# base plane turns.
TURNING_AXIS = (453, 360)
SEED = 7


def turns_without_input(session):
    """Whether the view, left alone from SOON seconds after the last input, keeps changing."""
    time.sleep(SOON)
    previous, changes = session.looked_at(session.rectangle), 0
    for _ in range(LOOKS):
        time.sleep(SOON)
        current = session.looked_at(session.rectangle)
        changes += current != previous
        previous = current
        if changes >= CHANGES:
            return True
    return False


def turn_saved(text):
    """The name of the speed that the saved view turns at, or None."""
    chosen = re.search(r"<auto_rotate>(#\d+)</auto_rotate>", text)
    named = chosen and re.search(rf"<object_id>(\w+) {chosen.group(1)}</object_id>", text)
    return named.group(1) if named else None


def flicks(session):
    gaps = random.Random(SEED)
    for flick in range(1, FLICKS + 1):
        gap = round(gaps.uniform(*GAPS), 3)
        gestures.flick_burst(session, START, gap)
        check(turns_without_input(session),
              f"flick {flick} (moves {gap * 1000:.0f} ms apart) left the view still with no further input")
    print(f"{FLICKS} flicks each set the view turning")


def point_and_save(session, path):
    """A point made while the view turns, then Save As; the view must go on turning."""
    session.click(POINT)
    session.click(TURNING_AXIS)
    session.click(ARROW)
    saved = save_as(session, path)
    points = [key for key, element in saved.elements.items() if element.tag.startswith("free_point_")]
    check(points, "the file saved after the point tool's click holds no free point")
    check(turn_saved(saved.text) not in (None, "no_auto_rotate"),
          f"the file saved while the view turned holds the turn {turn_saved(saved.text)}")
    check(turns_without_input(session), "the view stopped turning once a point was made and the document saved")


def run(home):
    acceptance.no_second_tries("its point is that every flick and click is taken as made")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    flicks(session)
    point_and_save(session, os.path.join(home, "turning.kx3"))
    gestures.stop(session)
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "every flick set the view turning, and a point and Save As left it turning")


if __name__ == "__main__":
    sys.exit(main())
