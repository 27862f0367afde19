#!/usr/bin/env python3
"""host-trace-menus-test.py HOST FOLDER [GL_DRIVER]

The trace commands of the Edit menu as a user reaches them, on the virtual display that the test's
registration started: a point on the base plane traced with the trace tool and dragged leaves its
mark where the drag began; Edit > Select All then Edit > Clear Trace take the mark away while the
point stays drawn where it was dragged to, and Edit > Select None ends the selection; Edit > Trace
Size > Big gives the selected trace the size of the "big" setting, which the saved file holds. The sessions, pictures and checks are the acceptance
test's, the tracing is the trace test's and the menu choices the menu commands test's.
"""
import os
import re
import sys

import siblings

tracing = siblings.load("tracing", "host-trace-test.py")
menus = siblings.load("menus", "host-menu-commands-test.py")
acceptance = tracing.acceptance
from acceptance import ARROW, EDIT_MENU, HOST, POINT, STEP_BOUND, Session, check, place_point, save_as, wait_for


def big_size():
    """The size that Trace Size > Big gives, from the application's settings file."""
    with open(os.path.join(os.path.dirname(os.path.dirname(HOST)), "etc", "settings.kx3"), encoding="utf-8") as text:
        found = re.search(r"<trace_size_big>\s*(\d+)\s*</trace_size_big>", text.read())
    check(found, "the settings give no size for Trace Size > Big")
    return int(found[1])


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, tracing.PLACE)
    session.click(ARROW)
    mark, point = tracing.trace_and_drag(session)

    # The selection pulses as long as it lasts: Select None lets the picture stand still.
    menus.choose(session, EDIT_MENU, "a")
    menus.choose(session, EDIT_MENU, "l")
    menus.choose(session, EDIT_MENU, "n")
    def without_mark():
        picture = session.settled("cleared")
        return None if tracing.shows_red(session, picture, mark) else picture

    cleared = wait_for("Clear Trace to take the mark away", without_mark, STEP_BOUND)
    check(tracing.shows_red(session, cleared, point), "the traced point went with its trace's marks")

    menus.choose(session, EDIT_MENU, "a")
    menus.choose(session, EDIT_MENU, "s", "b")
    menus.choose(session, EDIT_MENU, "n")
    saved = save_as(session, os.path.join(home, "trace.kx3"))
    sizes = re.findall(r"<trace3>.*?<size>\s*(\d+)\s*</size>", saved.text, re.S)
    check(sizes and all(int(size) == big_size() for size in sizes),
          f"the saved traces have the sizes {sizes}, not the big size {big_size()}")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "Clear Trace takes a trace's marks away and Trace Size changes its saved size")


if __name__ == "__main__":
    sys.exit(main())
