#!/usr/bin/env python3
"""host-animation-test.py HOST FOLDER [GL_DRIVER]

An animated point, on the virtual display that the test's registration started: two points, the
segment between them and a point on the segment made with the tools and saved; the saved file is
given what a document saved while animating holds (an animation member on the point and the
running state), as the application writes it; opened, the point moves along the segment: shots
a second apart show it at two places on the segment's row. Saved again from the window, the file
keeps the member, and opened once more the point moves again. The sessions, pictures and checks
are the acceptance test's.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, FILE_MENU, POINT, STEP_BOUND, Failure, Session, check, plain_document,
                        red, save_as, toolset_button, wait_for, xdotool)

FOLDER = acceptance.FOLDER

# The segment's ends at one height on the screen, and where the point on it is placed.
P1, P2 = (299, 241), (549, 241)
ON_SEGMENT = (384, 241)
# The animation record: animated, 3 cm/s, speed unit 0, forward, no step time yet, no restart.
MEMBER = "<engine_class_2002><value>1 3 0 0 0 0</value></engine_class_2002>"


class MovingSession(Session):
    """A session whose figure moves: its view never stands still, so a shot is taken at once."""

    def settled(self, name, ready=lambda session, picture: True):
        xdotool("mousemove", "--window", self.document, *acceptance.PARKED)
        xdotool("windowactivate", "--sync", self.document)
        self.alive()
        return self.shot(name)


def moving_point(session, picture):
    """The screen columns of the red pixels on the segment's row between its two ends."""
    y = session.screen(P1)[1]
    left, right = session.screen(P1)[0] + 8, session.screen(P2)[0] - 8
    return [x for x in range(left, right) if any(red(*picture.rgb(x, y + dy)) for dy in range(-3, 4))]


def shows_moving(session, where):
    """Two shots a second apart show the point at two places on the segment."""
    def moved():
        first = moving_point(session, session.shot(f"{where}-a"))
        time.sleep(1.0)
        second = moving_point(session, session.shot(f"{where}-b"))
        return first and second and first != second

    wait_for(f"{where}: the point to move along the segment", moved, STEP_BOUND, interval=0.2)


def animated_points(text):
    return re.findall(r"<engine_class_2002>\s*<value>([^<]*)</value>", text)


def make_animated(path):
    """The saved figure as it is saved while its point on the segment animates."""
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    relation = re.search(r"<free_point_on_line3>.*?</free_point_on_line3>", text, re.S)
    check(relation, "the saved file holds no point on the segment")
    out = re.search(r"<out_point>\s*([^<\s]+)\s*</out_point>", relation.group(0))
    point = re.search(r"(<point3>\s*<object_id>" + re.escape(out.group(1)) + r"</object_id>)", text)
    check(point, f"the saved file holds no point {out.group(1)}")
    text = text[:point.end()] + MEMBER + text[point.end():]
    text, states = re.subn(r"<animation_state>[^<]*</animation_state>", "<animation_state>running</animation_state>", text)
    if not states:
        text = text.replace("</document>", "<animation_state>running</animation_state></document>")
    with open(path, "w", encoding="utf-8") as animated:
        animated.write(text)


def run(home):
    path = os.path.join(home, "animated.kx3")
    session = Session(home, [plain_document(home)], "plain.kx3", lambda s, picture: True)
    session.click(POINT)
    for place in (P1, P2):
        session.click(place)
    session.click(toolset_button("segment_toolset"))
    for place in (P1, P2):
        session.click(place)
    session.click(POINT)
    session.click(ON_SEGMENT)
    session.click(ARROW)
    still = session.settled("made")
    check(moving_point(session, still), "no point drawn on the segment")
    save_as(session, path)
    session.quit("the end", discard=True)
    check(not animated_points(open(path, encoding="utf-8").read()), "a point animates before it was asked to")
    make_animated(path)
    shutil.copy(path, os.path.join(FOLDER, "animated.kx3"))

    session = MovingSession(home, [path], "animated.kx3", lambda s, picture: True)
    shows_moving(session, "opened")
    before = os.stat(path).st_mtime_ns
    session.menu(FILE_MENU, "s")
    wait_for("the save", lambda: os.stat(path).st_mtime_ns != before and not acceptance.window_name(session.document).endswith("*"),
             STEP_BOUND)
    session.quit("the end", discard=True)
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    shutil.copy(path, os.path.join(FOLDER, "resaved.kx3"))
    members = animated_points(text)
    check(len(members) == 1 and members[0].split()[0] == "1", f"the saved file keeps the animation as {members}")

    session = MovingSession(home, [path], "animated.kx3", lambda s, picture: True)
    shows_moving(session, "reopened")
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
        print("a point animated on a segment moves when opened, and again after it was saved")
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
