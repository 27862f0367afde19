#!/usr/bin/env python3
"""host-rest-answer-test.py HOST FOLDER [GL_DRIVER]

What the host's answer that it rests waits for, on the virtual display that the test's
registration started: a press held on the tool bar's button of a tool not chosen opens the button's
list of tools a moment later, and the host answers that it rests only once the list shows, so that
a test looks at it without a wait of its own. Escape then closes the list, and the host quits
without asking anything.
The sessions and checks are the acceptance test's.
"""
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import POINT, STEP_BOUND, Session, at_rest, check, run_in_a_home, wait_for, windows_named, xdotool


def held_press_shows_the_list(session):
    check(not session.tool_chosen(POINT), "the point tool is chosen at the start")
    before = set(windows_named(""))
    session.ready(session.document)
    session.approach(session.document, POINT)
    xdotool("mousedown", 1)
    at_rest(session.process)
    shown = set(windows_named("")) - before
    xdotool("mouseup", 1)
    check(shown, "no list of tools showed once the host rested with the press held on a tool's button")
    xdotool("key", "Escape")
    wait_for("the list of tools to close", lambda: not set(windows_named("")) & shown, STEP_BOUND)


def run(home):
    acceptance.no_second_tries("its point is that a press is taken by the time the host says it rests")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    held_press_shows_the_list(session)
    session.quit("the end")


def main():
    return run_in_a_home(run, "a held press's list of tools showed once the host rested")


if __name__ == "__main__":
    sys.exit(main())
