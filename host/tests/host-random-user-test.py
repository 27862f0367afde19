#!/usr/bin/env python3
"""host-random-user-test.py HOST FOLDER [GL_DRIVER] [SEED] [ACTIONS] [SECONDS]

A user of our own who does anything at random, on the virtual display that the test's
registration started: tools chosen from the tool bar, clicks, drags, drags with Shift or with the
secondary button, pointer moves with Shift held, typing (letters, digits, Escape, Backspace,
Return, Delete, Ctrl+Space), bursts of Undo and Redo, the Edit and View menus and contextual
menus; a dialog that shows is cancelled with Escape. The run is seeded and bounded: SEED (a fresh
one when absent or 0) chooses every action, ACTIONS bounds their number (150 by default) and
SECONDS, when given, the time they take. It fails when the host ends, and on any sanitizer report
or failed precondition in its console, read after each action and after Quit (Don't Save).

Each key, press and move waits for the host to rest (it has taken every event before and done the
work they caused, as it answers when asked), so what an action meets does not depend on how busy
the machine is, and a seed and a count replay: a drag holds its press until the view has taken it
as one, and rests before its release, so it never ends in a flick. Each action, and the titled
windows that show and the one active after it, are written to actions.txt in FOLDER, so two runs
compare line by line; the seed and the last actions are printed on a failure. At the first report
the document is saved as finding.kx3 beside that log, and the screen kept as finding.png, so the
finding can be opened and looked at; at the end the document is saved as last.kx3.
"""
import os
import random
import re
import subprocess
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (FOLDER, SHOWN_BOUND, STEP_BOUND, VIEW, Failure, Picture, Session, at_rest, check,
                        enter_into, run_in_a_home, toolset_button, toolsets, until_shown, wait_for, window_name,
                        windows_named, xdotool)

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
# A press held this long is a drag's start to the view, however little the pointer moves after; a
# pointer that rests this long before the release ends the drag without speed.
HELD = 0.7


class RandomUser:
    def __init__(self, session, generator):
        self.session = session
        self.random = generator
        self.done = []
        self.known = {session.document, session.application, *session.help}
        self.toolsets = toolsets()

    def rest(self):
        at_rest(self.session.process)

    def place(self):
        """A place of the view, now and then on its frame or just outside it."""
        left, top, right, bottom = VIEW
        margin = 10 if self.random.random() < 0.1 else -6
        return (self.random.randint(left - margin, right + margin), self.random.randint(top - margin, bottom + margin))

    def move(self, place):
        xdotool("mousemove", "--window", self.session.document, *place)
        self.rest()

    def press(self, place):
        """Before a press at the place of the last one, the session's pause that keeps the two from
        making a double click."""
        self.session.apart(self.session.screen(place))

    def pressed(self, place):
        self.session.last_press = self.session.screen(place), time.monotonic()

    def key(self, *keys):
        for key in keys:
            xdotool("key", key)
            self.rest()

    def tool(self):
        toolset = self.random.choice(self.toolsets)
        place = toolset_button(toolset)
        self.move(place)
        self.press(place)
        xdotool("click", 1)
        self.rest()
        self.pressed(place)
        return f"tool {toolset}"

    def click(self):
        place = self.place()
        self.move(place)
        self.press(place)
        xdotool("click", 1)
        self.rest()
        self.pressed(place)
        return f"click {place}"

    def drag(self, shift=False, button=1):
        start, end = self.place(), self.place()
        steps = self.random.randint(2, 8)
        self.move(start)
        self.press(start)
        if shift:
            xdotool("keydown", "shift")
        xdotool("mousedown", button)
        self.rest()
        time.sleep(HELD)
        self.rest()
        for step in range(1, steps + 1):
            self.move((start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps))
        time.sleep(HELD)
        xdotool("mouseup", button)
        if shift:
            xdotool("keyup", "shift")
        self.rest()
        self.pressed(end)
        return f"drag {start} {end} button {button}{' shift' if shift else ''}"

    def shift_move(self):
        places = [self.place() for _ in range(self.random.randint(1, 5))]
        xdotool("keydown", "shift")
        for place in places:
            self.move(place)
        xdotool("keyup", "shift")
        self.rest()
        return f"shift move {places}"

    def type(self):
        keys = [self.random.choice(TYPED) for _ in range(self.random.randint(1, 4))]
        self.key(*keys)
        return f"type {keys}"

    def undo_redo(self):
        keys = [self.random.choice(("ctrl+z", "ctrl+shift+z")) for _ in range(self.random.randint(1, 6))]
        self.key(*keys)
        return f"keys {keys}"

    def menu(self):
        if self.random.random() < 0.4:
            key = self.random.choice(ACCELERATORS)
            self.key(key)
            return f"key {key}"
        title, items = self.random.choice((("alt+e", EDIT_ITEMS), ("alt+v", VIEW_ITEMS)))
        item = self.random.choice(items)
        self.key(title, item)
        return f"menu {title} {item}"

    def context_menu(self):
        place = self.place()
        self.move(place)
        self.press(place)
        xdotool("click", 3)
        self.rest()
        self.pressed(place)
        key = self.random.choice(list("abcdefhilnprstuz") + ["Escape", "Down Return"])
        self.key(*key.split())
        return f"context menu {place} {key}"

    def act(self):
        kinds = ((self.tool, 14), (self.click, 24), (self.drag, 10), (lambda: self.drag(shift=True), 8),
                 (lambda: self.drag(button=3), 4), (self.shift_move, 10), (self.type, 10), (self.undo_redo, 8),
                 (self.menu, 7), (self.context_menu, 5))
        action = self.random.choices([kind for kind, _ in kinds], weights=[weight for _, weight in kinds])[0]
        self.done.append(action())

    def tidy(self):
        """A dialog or a menu left open gets Escape, as a user who did not mean it would press;
        answers the keys pressed."""
        pressed = 0
        for _ in range(3):
            active = xdotool("getactivewindow").strip()
            if not active or active in self.known or active in windows_named("^Help$"):
                break
            self.key("Escape")
            pressed += 1
        return pressed

    def seen(self):
        """The titles of the windows that show, and of the active one: what two runs of one seed
        must both have come to."""
        titles = sorted(filter(None, (window_name(window) for window in windows_named("."))))
        active = xdotool("getactivewindow").strip()
        return f"windows {titles}, active {window_name(active) if active else None!r}"


class Console:
    """The host's console, read on from where the last look ended."""

    def __init__(self, session):
        self.session = session
        self.read = 0

    def reports(self):
        """The lines since the last look that report something; a sanitizer's report is read once
        the host it ends has written it whole."""
        text = self.since()
        if "Sanitizer" in text:
            try:
                self.session.process.wait(timeout=STEP_BOUND)
            except subprocess.TimeoutExpired:
                pass
            text += self.since()
        return [line for line in text.splitlines() if REPORTS.search(line)]

    def since(self):
        log = self.session.log
        if not log.closed:
            log.flush()
        with open(log.name, "rb") as console:
            console.seek(self.read)
            text = console.read()
        self.read += len(text)
        return text.decode("utf-8", errors="replace")


def save(session, user, name):
    """The document saved with Save As as NAME.kx3 in FOLDER, once the menus and dialogs left open
    are closed; answers the path, or why it could not be saved."""
    path = os.path.join(FOLDER, name + ".kx3")
    try:
        session.alive()
        user.tidy()
        session.ready(session.document)
        dialog = until_shown("the Save As dialog", lambda: xdotool("key", "ctrl+shift+s"),
                             lambda: windows_named("^Save As$"))[0]
        enter_into(dialog, path)
        wait_for(f"the saved file {path}", lambda: os.path.exists(path), SHOWN_BOUND)
        # The file is made before it is written: it is whole once the host rests.
        user.rest()
        return path
    except Failure as failure:
        return f"the document could not be saved: {failure}"


def keep_finding(session, user):
    """The screen and the document as the first report found them, beside the log."""
    picture = Picture("finding")
    print(f"  the screen then: {picture.path}")
    if session.process.poll() is None:
        print(f"  the document then: {save(session, user, 'finding')}")
    else:
        print(f"  the host ended, with no document to save; seed {SEED} and the count replay it")


def run(home):
    print(f"random user: seed {SEED}, at most {ACTIONS} actions" + (f" in {SECONDS:.0f} s" if SECONDS else ""))
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    user = RandomUser(session, random.Random(SEED))
    console = Console(session)
    log_path = os.path.join(FOLDER, "actions.txt")
    print(f"  the actions and what they came to: {log_path}")
    started = time.monotonic()
    with open(log_path, "w", encoding="utf-8") as log:
        try:
            while len(user.done) < ACTIONS and (SECONDS is None or time.monotonic() - started < SECONDS):
                session.alive()
                user.act()
                escapes = user.tidy()
                log.write(f"{len(user.done)} {user.done[-1]}" + (f", Escape x{escapes}" if escapes else "")
                          + f" => {user.seen()}\n")
                log.flush()
                found = console.reports()
                if found:
                    keep_finding(session, user)
                check(not found, f"reports on the console (see {session.log.name}): {found[:3]}")
            # What the figure came to stays in the folder; Quit, Don't Save when it could not be saved.
            session.shot("last")
            log.write(f"saved: {save(session, user, 'last')}\n")
            session.quit("the random user's end", discard=True)
            found = console.reports()
            check(not found, f"reports on the console (see {session.log.name}): {found[:3]}")
        except Failure:
            print(f"after {len(user.done)} actions of seed {SEED}; the last ones:")
            for action in user.done[-15:]:
                print(f"  {action}")
            raise
    print(f"random user: seed {SEED}, {len(user.done)} actions done in {time.monotonic() - started:.0f} s")


def main():
    return run_in_a_home(run, "a random user's actions left no report")


if __name__ == "__main__":
    sys.exit(main())
