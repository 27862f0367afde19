#!/usr/bin/env python3
"""host-random-user-test.py HOST FOLDER [GL_DRIVER] [SEED] [ACTIONS] [SECONDS]

A user of our own who does anything at random, on the virtual display that the test's
registration started: tools chosen from the tool bar, clicks, drags, drags with Shift or with the
secondary button, pointer moves with Shift held, typing (letters, digits, Escape, Backspace,
Return, Delete, Ctrl+Space), bursts of Undo and Redo, the Edit and View menus and contextual
menus; a dialog that shows is cancelled with Escape. The run is seeded and bounded: SEED (a fresh
one when absent or 0) chooses every action, ACTIONS bounds their number (150 by default) and
SECONDS, when given, the time they take. It fails when the host ends, and on any sanitizer report
or failed precondition in its console, read as it goes and after Quit (Don't Save). The seed and
the actions done are printed, and the last actions on a failure, so that it replays with the same
seed and count.
"""
import random
import re
import subprocess
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (VIEW, Failure, Session, check, run_in_a_home, toolset_button, toolsets, windows_named,
                        xdotool)

SEED = int(sys.argv[4]) if len(sys.argv) > 4 and int(sys.argv[4]) else random.SystemRandom().randrange(1, 2**31)
ACTIONS = int(sys.argv[5]) if len(sys.argv) > 5 else 150
SECONDS = float(sys.argv[6]) if len(sys.argv) > 6 else None

# What a console line holds when something went wrong: a failed precondition ("ERROR: file:line:
# text", as the engine's console writes it) or a sanitizer's report.
REPORTS = re.compile(r"^ERROR: [\w./-]+:\d+: |AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer",
                     re.M)
# Keys typed: letters and digits name labels and reach tools, the others end or take back steps.
TYPED = list("abcxyzPQ0123456789.=+-") + ["Escape", "BackSpace", "Return", "Delete", "ctrl+space", "space"]
# Edit menu items by their letters (Undo, Redo, Copy, Paste, Delete) and accelerators; the View
# menu's letters, its palettes and insertions among them.
EDIT_ITEMS = list("urcpd")
ACCELERATORS = ["ctrl+z", "ctrl+shift+z", "ctrl+x", "ctrl+c", "ctrl+v"]
VIEW_ITEMS = list("abcdefghiklmnoprstwxyz")


class RandomUser:
    def __init__(self, session, generator):
        self.session = session
        self.random = generator
        self.done = []
        self.known = {session.document, session.application, *session.help}
        self.toolsets = toolsets()

    def place(self):
        """A place of the view, now and then on its frame or just outside it."""
        left, top, right, bottom = VIEW
        margin = 10 if self.random.random() < 0.1 else -6
        return (self.random.randint(left - margin, right + margin), self.random.randint(top - margin, bottom + margin))

    def move(self, place):
        xdotool("mousemove", "--window", self.session.document, *place)

    def pause(self):
        time.sleep(self.random.choice((0.05, 0.1, 0.2, 0.4)))

    def tool(self):
        toolset = self.random.choice(self.toolsets)
        self.move(toolset_button(toolset))
        xdotool("click", 1)
        return f"tool {toolset}"

    def click(self):
        place = self.place()
        self.move(place)
        self.pause()
        xdotool("click", 1)
        return f"click {place}"

    def drag(self, shift=False, button=1):
        start, end = self.place(), self.place()
        steps = self.random.randint(2, 8)
        self.move(start)
        self.pause()
        if shift:
            xdotool("keydown", "shift")
        xdotool("mousedown", button)
        for step in range(1, steps + 1):
            time.sleep(0.05)
            self.move((start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps))
        xdotool("mouseup", button)
        if shift:
            xdotool("keyup", "shift")
        return f"drag {start} {end} button {button}{' shift' if shift else ''}"

    def shift_move(self):
        places = [self.place() for _ in range(self.random.randint(1, 5))]
        xdotool("keydown", "shift")
        for place in places:
            self.move(place)
            time.sleep(0.1)
        xdotool("keyup", "shift")
        return f"shift move {places}"

    def type(self):
        keys = [self.random.choice(TYPED) for _ in range(self.random.randint(1, 4))]
        for key in keys:
            xdotool("key", key)
        return f"type {keys}"

    def undo_redo(self):
        keys = [self.random.choice(("ctrl+z", "ctrl+shift+z")) for _ in range(self.random.randint(1, 6))]
        for key in keys:
            xdotool("key", key)
        return f"keys {keys}"

    def menu(self):
        if self.random.random() < 0.4:
            key = self.random.choice(ACCELERATORS)
            xdotool("key", key)
            return f"key {key}"
        title, items = self.random.choice((("alt+e", EDIT_ITEMS), ("alt+v", VIEW_ITEMS)))
        item = self.random.choice(items)
        xdotool("key", title)
        time.sleep(0.5)
        xdotool("key", item)
        return f"menu {title} {item}"

    def context_menu(self):
        place = self.place()
        self.move(place)
        self.pause()
        xdotool("click", 3)
        time.sleep(0.5)
        key = self.random.choice(list("abcdefhilnprstuz") + ["Escape", "Down Return"])
        xdotool("key", *key.split())
        return f"context menu {place} {key}"

    def act(self):
        kinds = ((self.tool, 14), (self.click, 24), (self.drag, 10), (lambda: self.drag(shift=True), 8),
                 (lambda: self.drag(button=3), 4), (self.shift_move, 10), (self.type, 10), (self.undo_redo, 8),
                 (self.menu, 7), (self.context_menu, 5))
        action = self.random.choices([kind for kind, _ in kinds], weights=[weight for _, weight in kinds])[0]
        self.done.append(action())
        self.pause()

    def tidy(self):
        """A dialog or a menu left open gets Escape, as a user who did not mean it would press."""
        for _ in range(3):
            active = xdotool("getactivewindow").strip()
            if not active or active in self.known or active in windows_named("^Help$"):
                return
            xdotool("key", "Escape")
            time.sleep(0.3)


def reports(session):
    """The console's lines that report something; a sanitizer's report is read once the host it
    ends has written it whole."""
    if not session.log.closed:
        session.log.flush()
    with open(session.log.name, encoding="utf-8", errors="replace") as console:
        found = [line for line in console if REPORTS.search(line)]
    if any("Sanitizer" in line for line in found):
        try:
            session.process.wait(timeout=acceptance.STEP_BOUND)
        except subprocess.TimeoutExpired:
            pass
    return found


def run(home):
    print(f"random user: seed {SEED}, at most {ACTIONS} actions" + (f" in {SECONDS:.0f} s" if SECONDS else ""))
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    user = RandomUser(session, random.Random(SEED))
    started = time.monotonic()
    try:
        while len(user.done) < ACTIONS and (SECONDS is None or time.monotonic() - started < SECONDS):
            session.alive()
            user.act()
            user.tidy()
            if len(user.done) % 25 == 0:
                found = reports(session)
                check(not found, f"reports on the console (see {session.log.name}): {found[:3]}")
        # What the figure came to stays in the folder; Quit, Don't Save: the host takes the events
        # still queued first.
        session.shot("last")
        session.quit("the random user's end", discard=True)
        found = reports(session)
        check(not found, f"reports on the console (see {session.log.name}): {found[:3]}")
    except Failure:
        for line in reports(session)[:3]:
            print(f"  console: {line.rstrip()}")
        print(f"after {len(user.done)} actions of seed {SEED}; the last ones:")
        for action in user.done[-15:]:
            print(f"  {action}")
        raise
    print(f"random user: seed {SEED}, {len(user.done)} actions done in {time.monotonic() - started:.0f} s")


def main():
    return run_in_a_home(run, "a random user's actions left no report")


if __name__ == "__main__":
    sys.exit(main())
