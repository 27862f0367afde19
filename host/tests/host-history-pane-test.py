#!/usr/bin/env python3
"""host-history-pane-test.py HOST FOLDER [GL_DRIVER]

The construction history as a user reaches it, on the virtual display that the test's
registration started: three points and the line through the first two made with the tools;
View > Construction History opens the pane beside the figure, which then shows the history's
lines of text; the pane's context menu copies the history, whose text lists each point by its
automatic name and the line with its two points. The same menu item closes the pane again. The
sessions, pictures and checks are the acceptance test's.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, LINE, P1, P2, P3, POINT, STEP_BOUND, VIEW_MENU, Failure, Session, check, plain_document,
                        same_view, until_shown, wait_for, windows_named, xdotool)

FOLDER = acceptance.FOLDER

# The pane takes the left of the document window; its top holds the history's lines, a place
# below them its empty text, which opens the context menu. The band where the lines show.
PANE_EMPTY = (110, 600)
PANE_LINES = (4, 62, 180, 400)


def dark(r, g, b):
    return r + g + b < 300


def text_rows(session, picture):
    """The rows of the pane's band that hold dark (text) pixels, grouped into lines."""
    left, top = session.screen(PANE_LINES[:2])
    right, bottom = session.screen(PANE_LINES[2:])
    rows = [y for y in range(top, bottom) if any(dark(*picture.rgb(x, y)) for x in range(left, right))]
    lines = 0
    for index, y in enumerate(rows):
        if index == 0 or y != rows[index - 1] + 1:
            lines += 1
    return lines


def toggle_pane(session):
    """View > Construction History."""
    session.menu(VIEW_MENU, "h")


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "text/plain"], capture_output=True,
                          text=True).stdout


def copy_history(session):
    """The pane's context menu, opened on its empty text, and its Copy item: the font item, two
    option items and then Copy, separators skipped by the keyboard."""
    subprocess.run(["xclip", "-selection", "clipboard"], input="", text=True)
    xdotool("mousemove", "--window", session.document, *PANE_EMPTY)
    time.sleep(0.5)
    shown = set(windows_named(""))
    until_shown("the history's context menu", lambda: xdotool("click", 3), lambda: set(windows_named("")) - shown)
    for _ in range(4):
        xdotool("key", "Down")
        time.sleep(0.2)
    xdotool("key", "Return")
    return wait_for("the history on the clipboard", clipboard, STEP_BOUND)


def run(home):
    session = Session(home, [plain_document(home)], "plain.kx3", lambda s, picture: True)
    session.click(POINT)
    for place in (P1, P2, P3):
        session.click(place)
    session.click(LINE)
    for place in (P1, P2):
        session.click(place)
    session.click(ARROW)
    figure = session.settled("figure")

    toggle_pane(session)
    # Three points and a line, the line's construction wrapped onto a second line of text.
    opened = wait_for("the history's lines in the pane",
                      lambda: (lambda p: p if text_rows(session, p) >= 4 else None)(session.settled("opened")),
                      STEP_BOUND)
    lines = text_rows(session, opened)
    check(lines in (4, 5), f"the pane shows {lines} lines of text, not one or two per object (see {opened.path})")

    history = copy_history(session)
    with open(os.path.join(FOLDER, "history.txt"), "w", encoding="utf-8") as copy:
        copy.write(history)
    items = [line.strip() for line in history.splitlines() if line.strip()]
    check(len(items) == 4, f"the copied history holds {len(items)} items, not four: {items}")
    check("(?)" not in history, f"the history misses words: {items}")
    for number, item in enumerate(items[:3], 1):
        check(item.endswith(f"point P{number}, Point in space"), f"point {number} is listed as {item!r}")
    check(items[3].endswith("line l1, Line through point P1 and point P2"), f"the line is listed as {items[3]!r}")

    toggle_pane(session)

    def figure_back():
        try:
            same_view(session.settled("reclosed"), figure, "after the pane closed")
            return True
        except Failure:
            return False

    wait_for("the pane to close and the figure to show where it was", figure_back, STEP_BOUND)
    session.quit("the end", discard=True)


def main():
    os.makedirs(FOLDER, exist_ok=True)
    for old in os.listdir(FOLDER):
        if old.endswith((".png", ".txt", ".kx3")):
            os.remove(os.path.join(FOLDER, old))
    home = tempfile.mkdtemp(prefix="home-", dir=FOLDER)
    window_manager = subprocess.Popen(["openbox"], env=dict(os.environ, HOME=home),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(home)
        print("the history pane opened from the View menu lists the points and the line made with the tools")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        for process in acceptance.RUNNING:
            if process.poll() is None:
                process.kill()
                process.wait()
        window_manager.terminate()
        window_manager.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
