#!/usr/bin/env python3
"""host-acceptance-test.py HOST FOLDER [GL_DRIVER]

What a user does from start to quit, on the virtual display that the test's registration started:
in an empty document without a base plane (the form of an empty document before templates had
one, so that the points clicked are free in space and the plane is the tool's own), three points,
the line through two of them and the plane through all three made with the tools;
a point dragged, then dragged again with Shift (vertical placement); Undo and Redo from the Edit
menu; Save As through the file dialog; Quit; a second start with the saved file; a drag; Save;
Quit. Screenshots and the saved document text are checked at each step; the screenshots and the
host's console output stay in FOLDER for a look after a failure.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import siblings

HOST = os.path.abspath(sys.argv[1])
FOLDER = os.path.abspath(sys.argv[2])
GL_DRIVER = sys.argv[3] if len(sys.argv) > 3 else ""

# The sanitized debug build starts and draws slowly: every wait polls for its condition, with
# bounds far above what it needs, and a bound counts only once the host rests (a host still working
# is waited for), up to a hard bound of HARD_BOUNDS times the bound. A slower machine raises them
# all by one setting, an integer factor that the tests' registration hands over.
PATIENCE = max(1, int(os.environ.get("TIVRA_WINDOW_TEST_PATIENCE") or 1))
START_BOUND = 120 * PATIENCE
STEP_BOUND = 60 * PATIENCE
QUIT_BOUND = 120 * PATIENCE
# How long the view must stay unchanged to count as standing still.
QUIET = 1.0 * PATIENCE
# How long a host that keeps working is waited for to rest; one that neither rests nor works fails
# the wait much sooner (x-input.py's idle).
BUSY_BOUND = 600 * PATIENCE
# How many of its bounds a wait lasts at most, however long the host keeps working.
HARD_BOUNDS = 4
# An answer that took longer than this came from a host that was working.
WORKED = 5.0 * PATIENCE
# How long what an action shows may lag behind the host's rest: the window manager and the X
# server show a window or a picture a moment after the host asked for it.
SHOWN_BOUND = 5 * PATIENCE
# Within this time two presses at one place make a double click.
DOUBLE_CLICK = 0.6
# Clicks on a menu title before a menu counts as not opening.
MENU_ATTEMPTS = 3

# Offsets from the document window's client area: the tool bar's buttons, the 3D view's
# rectangle, a place on the page outside the view where the pointer disturbs no picture.
ARROW, POINT, LINE, PLANE = (18, 21), (52, 21), (85, 21), (118, 21)
# How far down and right the tool bar's buttons reach.
TOOL_BAR = (812, 37)
VIEW = (95, 77, 812, 643)
PARKED = (750, 700)
# A place of the view away from the points and the line.
PLANE_SPOT = (300, 330)
WHITE = (255, 255, 255)
# Offsets from the application window's client area: the menu bar's titles.
FILE_MENU, EDIT_MENU, VIEW_MENU = (19, 8), (56, 8), (96, 8)
# The Document menu's title, after File, Edit and View.
DOCUMENT_MENU = (158, 8)
# Tries of a step that should open a window before it counts as not opening.
ATTEMPTS = 3

# Where the points are placed, and the drags of the third one (offsets in the document window).
P1, P2, P3 = (299, 241), (549, 241), (419, 461)
FIRST_DRAG = (100, 60)
SHIFT_DRAG = (0, -70)
LAST_DRAG = (-80, 40)
# Pixels where two views of one figure may differ after its coordinates went through text.
STRAY_PIXELS = 20


pictures = siblings.load("pictures", "screen-picture.py")
made_again_line = siblings.load("made_again", "made-again.py").line
# Input and window queries go to the X server from this process: a program started for each costs
# more CPU than the host's own work on a busy machine.
x_input = siblings.load("x_input", "x-input.py")
xdotool = x_input.xdotool

# Hosts started, ended at the latest when the test ends.
RUNNING = []


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# Why this test makes no action again, when it says so (no_second_tries).
SECOND_TRIES_REFUSED = None


def no_second_tries(why):
    """From now on an action that does not show what it should fails the test, saying why, instead of
    being made again: for a test whose point is that a click, key or drag is taken, a second try
    would hide a program that drops one."""
    global SECOND_TRIES_REFUSED
    SECOND_TRIES_REFUSED = why


def made_again(action, why):
    """Says on the test's output, in the form ./test counts, that the action is made again, and why
    (what the try before showed); every try after the first says so. In a test that makes no
    action again, the test fails here instead."""
    if SECOND_TRIES_REFUSED:
        raise Failure(f"{action} was lost ({why}), and this test makes no action again: {SECOND_TRIES_REFUSED}")
    sys.stdout.flush()
    print(made_again_line(os.path.basename(sys.argv[0]), action, why), file=sys.stderr, flush=True)


def newest_host():
    return next((running for running in reversed(RUNNING) if running.poll() is None), None)


def at_rest(process=None, bound=BUSY_BOUND):
    """Waits until the host (the newest one running, without process) has taken every event sent
    to it so far and done the work they caused, as it answers when asked (x-input.py's idle), for as
    long as it works, up to bound seconds; answers whether it had been working. A host that ended
    needs no wait."""
    process = process or newest_host()
    if process is None:
        return False
    asked = time.monotonic()
    try:
        x_input.display().idle(process.pid, bound)
    except x_input.XError as why:
        if process.poll() is None:
            raise Failure(f"the host did not come to rest: {why}") from None
    return time.monotonic() - asked > WORKED


def wait_for(what, probe, bound, interval=0.5):
    """Polls probe until it answers something true, which is returned. The bound counts while the
    host rests: at the bound a host that was still working gives the probe another one, while one
    at rest, with nothing more to do, fails the wait; no wait lasts past HARD_BOUNDS times its
    bound. A wait that fails says what it waited for, how long, and what the host and the probe
    answered last."""
    start = time.monotonic()
    deadline, hard = start + bound, start + HARD_BOUNDS * bound
    while True:
        answer = probe()
        if answer:
            return answer
        now = time.monotonic()
        if now > deadline:
            try:
                worked = now < hard and at_rest(bound=hard - now)
            except Failure as busy:
                raise Failure(f"{what} did not happen within {now - start:.0f} s: {busy}") from None
            if not worked:
                host = "the host still worked at the hard bound" if now >= hard else (
                    "the host rested" if newest_host() else "no host ran")
                raise Failure(f"{what} did not happen within {time.monotonic() - start:.0f} s: {host}, "
                              f"and the last look answered {answer!r}")
            deadline = time.monotonic() + bound
        time.sleep(interval)


def until_shown(what, act, probe, attempts=MENU_ATTEMPTS):
    """act(), then probe, looked at once the host rests: what act did shows by then (and a moment
    later on the screen). Act again while probe answered nothing, up to attempts times, saying so
    each time: a busy machine can lose a click or a key, and one that the host took is not done
    twice."""
    for attempt in range(attempts):
        act()
        at_rest()
        try:
            return wait_for(what, probe, SHOWN_BOUND, interval=pictures.POLL_INTERVAL)
        except Failure as lost:
            if attempt == attempts - 1:
                raise Failure(f"{what} did not happen in {attempts} tries")
            made_again(f"the step for {what}", lost)


def windows_named(pattern):
    # Polled rather than waited for: a window may close during the search.
    return xdotool("search", "--onlyvisible", "--name", pattern).split()


def window_name(window):
    return xdotool("getwindowname", window).strip()


def offsets_to_screen(window, x, y):
    """The screen position of a window offset, read back from the pointer: the window manager's
    frame makes the window's own geometry an unreliable origin."""
    xdotool("mousemove", "--window", window, x, y)
    location = dict(re.findall(r"(\w+)=(\d+)", xdotool("getmouselocation", "--shell")))
    return int(location["X"]), int(location["Y"])


class Picture:
    """A screenshot of the whole screen, kept as a PNG in FOLDER and read as RGB rows."""

    def __init__(self, name, pixels=None):
        """The screen now, or the screen's pixels taken before."""
        self.path = os.path.join(FOLDER, name + ".png")
        if pixels is None:
            self.width, self.height, self.pixels = pictures.shot(self.path)
        else:
            screen = pictures.screen()
            self.width, self.height, self.pixels = screen.width, screen.height, pixels
            pictures.write_png(self.path, self.width, self.height, pixels)

    def rgb(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])

    def region(self, rectangle):
        return pictures.region(self.pixels, self.width, rectangle)

    def near(self, x, y, colour, radius):
        return any(colour(*self.rgb(x + dx, y + dy))
                   for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1))


def red(r, g, b):
    return r > 180 and g < 100 and b < 100


def green(r, g, b):
    return g > r + 8 and g > b + 8


def blue(r, g, b):
    return b > r + 40 and b > g + 40


class Session:
    """One run of the host with its windows."""

    def __init__(self, home, arguments, title, ready):
        self.label = f"{len(RUNNING) + 1}"
        self.log = open(os.path.join(FOLDER, f"console-{self.label}.txt"), "w")
        environment = dict(os.environ, HOME=home)
        if GL_DRIVER and os.path.exists(GL_DRIVER):
            # Mesa unloads its driver at the end with blocks only the driver still points at:
            # loaded first, it stays, and the leak check of a sanitized host sees them held.
            environment["LD_PRELOAD"] = GL_DRIVER
            environment["ASAN_OPTIONS"] = ":".join(
                filter(None, [environment.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        self.process = subprocess.Popen([HOST, *arguments], stdout=self.log, stderr=subprocess.STDOUT,
                                        env=environment, cwd=home)
        RUNNING.append(self.process)
        self.last_press = None
        pattern = "^" + re.escape(title)
        self.document = wait_for(f"a window named {title}", lambda: self.alive() and windows_named(pattern),
                                 START_BOUND)[0]
        self.application = wait_for("the application window", lambda: windows_named("^Tivra 3D$"),
                                    STEP_BOUND)[0]
        # The help pane asks nothing: it takes the focus when the other windows go at Quit.
        self.help = windows_named("^Help$")
        self.origin = offsets_to_screen(self.document, 0, 0)
        left, top = self.screen(VIEW[:2])
        self.rectangle = (left, top, left + VIEW[2] - VIEW[0], top + VIEW[3] - VIEW[1])
        # A starting host shows its document window, and may leave it unchanged for a while on a busy
        # machine, before the document is set up: the tool bar shows no chosen tool until then, and
        # clicks would be lost.
        bar = self.tool_bar()
        wait_for("a chosen tool on the tool bar", lambda: self.alive() and pictures.chosen_tool(bar, 0),
                 START_BOUND, interval=pictures.POLL_INTERVAL)
        self.view = self.settled(f"{self.label}-started", ready)
        check(offsets_to_screen(self.document, 0, 0) == self.origin, "the document window moved after it showed")

    def alive(self):
        check(self.process.poll() is None, f"the host ended with {self.process.returncode} (see {self.log.name})")
        return True

    def screen(self, offset):
        return self.origin[0] + offset[0], self.origin[1] + offset[1]

    def shot(self, name, pixels=None):
        picture = Picture(name, pixels)
        picture.view = picture.region(self.rectangle)
        return picture

    def tool_bar(self):
        left, top = self.origin
        return left, top, left + TOOL_BAR[0], top + TOOL_BAR[1]

    def settled(self, name, ready=lambda session, picture: True):
        """A screenshot once the host rests and the view stands still (and is ready), with the
        document window active and the pointer off the view: hovering and focus both change what
        the view draws. The pointer leaves once the host rests: a view that has not yet taken a
        click's release would take the move for a drag."""
        at_rest(self.process)
        xdotool("mousemove", "--window", self.document, *PARKED)
        xdotool("windowactivate", "--sync", self.document)
        xdotool("mousemove", "--window", self.document, *PARKED)
        at_rest(self.process)
        screen, previous, since = pictures.screen(), None, None

        def still():
            nonlocal previous, since
            self.alive()
            pixels = screen.rgb(screen.raw())
            now = time.monotonic()
            view = pictures.region(pixels, screen.width, self.rectangle)
            if view != previous:
                previous, since = view, now
                return None
            if now - since < QUIET:
                return None
            picture = self.shot(name, pixels)
            return picture if ready(self, picture) else None

        return wait_for(f"a still picture for {name}", still, STEP_BOUND, interval=pictures.POLL_INTERVAL)

    def ready(self, window):
        """The host at rest with the window active. The document's view drops a press that comes
        before its window has the keyboard, and one that comes right after the keyboard arrived
        from elsewhere with no move in between: on a busy machine the window manager's focus
        change, or a menu's or dialog's closing, reached the host after the test's next moves."""
        at_rest(self.process)
        if xdotool("getactivewindow").strip() != str(window):
            xdotool("windowactivate", "--sync", window)
            at_rest(self.process)

    def approach(self, window, offset):
        """The pointer moved onto the window offset from beside it, as a hand comes: the move is
        what tells the view that a press there is meant for it."""
        for place in ((offset[0] - 1, offset[1]), offset):
            xdotool("mousemove", "--window", window, *place)

    def apart(self, place):
        """A pause before a press at the screen place of the last one, which would make a double
        click; counted from when the host had taken the last one, so the X server's times of the two
        are as far apart."""
        if self.last_press and self.last_press[0] == place:
            time.sleep(max(0.0, self.last_press[1] + DOUBLE_CLICK - time.monotonic()))

    def click(self, offset, keys=(), again=False):
        """A click at the offset with the keys (xdotool's names: shift, super) held, made once the
        host rests with the document window active; answers once the host rests again. A click on a
        button of the tool bar chooses its tool, which the button then shows framed: a click that
        left it unframed was lost, and is made once more. A press on the button of the tool chosen
        already opens the button's list of tools instead: it is left unclicked, unless again."""
        self.alive()
        self.ready(self.document)
        place = self.screen(offset)
        button = offset[0] < TOOL_BAR[0] and offset[1] < TOOL_BAR[1]
        if button and not again and self.tool_chosen(offset):
            return
        self.apart(place)
        self.approach(self.document, offset)
        for attempt in range(2 if button and not again else 1):
            if attempt:
                made_again(f"the click on the tool bar's button at {offset}", "the button did not show its tool chosen")
            for key in keys:
                xdotool("keydown", key)
            xdotool("click", 1)
            for key in reversed(keys):
                xdotool("keyup", key)
            at_rest(self.process)
            self.last_press = place, time.monotonic()
            if not button or again or self.tool_chosen(offset):
                return
            self.apart(place)

    def tool_chosen(self, button, picture=None):
        """Whether the tool bar's button at the offset shows its tool chosen, on the screen now or
        in the picture."""
        if picture is None:
            screen = pictures.screen()
            pixels, width = screen.rgb(screen.raw()), screen.width
        else:
            pixels, width = picture.pixels, picture.width
        return pictures.chosen_button(pixels, width, self.screen(button)[0], self.origin[1], self.origin[1] + TOOL_BAR[1])

    def looked_at(self, rectangle):
        screen = pictures.screen()
        return pictures.region(screen.rgb(screen.raw()), screen.width, rectangle)

    def parked_view(self):
        """The view once the host rests with the pointer parked off it; the pointer leaves once the
        host has taken what came before (a release the view has not taken would make the move a drag)."""
        at_rest(self.process)
        xdotool("mousemove", "--window", self.document, *PARKED)
        at_rest(self.process)
        return self.looked_at(self.rectangle)

    def drag(self, offset, by, shift=False, steps=10, keys=()):
        """A drag from the offset by the step with Shift, or the keys, held from the press to the
        release; answers where it ends. The pointer rests before the release, so the drag ends
        without speed (a view would take a quick end for a flick). A drag after which the view, the
        pointer parked, shows what it showed before was lost: it is made again."""
        self.alive()
        end = offset[0] + by[0], offset[1] + by[1]
        held = (("shift",) if shift else ()) + tuple(keys)
        for attempt in range(ATTEMPTS):
            if attempt:
                made_again(f"the drag from {offset} by {by}", "the view, the pointer parked, showed what it showed before")
            self.ready(self.document)
            before = self.parked_view()
            self.apart(self.screen(offset))
            self.approach(self.document, offset)
            for key in held:
                xdotool("keydown", key)
            xdotool("mousedown", 1)
            for step in range(1, steps + 1):
                time.sleep(0.2)
                xdotool("mousemove", "--window", self.document,
                        offset[0] + by[0] * step // steps, offset[1] + by[1] * step // steps)
            at_rest(self.process)
            time.sleep(0.6)
            xdotool("mouseup", 1)
            for key in reversed(held):
                xdotool("keyup", key)
            if self.parked_view() != before:
                return end
        raise Failure(f"the drag from {offset} by {by} left the view as it was in {ATTEMPTS} tries")

    def open_menu(self, title):
        """Opens a menu of the menu bar with a click on its title; answers the windows that were
        there before and the menu's new ones."""
        shown = set(windows_named(""))

        def click_title():
            self.ready(self.application)
            self.approach(self.application, title)
            xdotool("click", 1)

        return shown, until_shown("the menu to open", click_title, lambda: set(windows_named("")) - shown)

    def menu(self, title, mnemonic):
        """Opens a menu of the menu bar with a click and picks an item by its underlined letter,
        typed again while the menu stays open."""
        self.alive()
        _, popup = self.open_menu(title)
        until_shown("the menu to close", lambda: xdotool("key", mnemonic), lambda: not popup & set(windows_named("")))

    def print_stacks(self):
        """What the host is doing, printed from its threads' stacks, when it did not do what it was
        asked: the stack of the thread that runs the windows is what tells a nested loop or a wait."""
        try:
            dump = subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-ex", "thread apply all bt 40"],
                                  capture_output=True, text=True, timeout=STEP_BOUND)
        except (OSError, subprocess.TimeoutExpired) as failure:
            print(f"  no stacks of the host: {failure}")
            return
        path = os.path.join(FOLDER, f"stacks-{self.label}.txt")
        with open(path, "w", encoding="utf-8") as stacks:
            stacks.write(dump.stdout + dump.stderr)
        first = re.search(r"^Thread 1 .*?(?=^Thread |\Z)", dump.stdout, re.M | re.S)
        print(f"  the host's stacks are in {path}; its first thread:")
        print(first.group(0) if first else dump.stdout[-4000:])

    def other_window(self):
        active = xdotool("getactivewindow").strip()
        return active if active and active not in (self.document, self.application, *self.help) else None

    def quit(self, title, discard=False):
        """File > Quit: the host must end cleanly without asking anything, or, with discard, after
        asking about the changes, answered with Don't Save."""
        self.menu(FILE_MENU, "q")
        chosen, again = time.monotonic(), False

        def ended():
            nonlocal again
            if self.process.poll() is not None:
                return True
            asking = self.other_window()
            check(not asking or discard, f"Quit asked something: a window named \"{window_name(asking)}\" showed")
            if asking:
                time.sleep(0.5)
                xdotool("key", "alt+d")
            elif not again and time.monotonic() - chosen > QUIT_BOUND / 3 and windows_named("^Tivra 3D$"):
                # On a busy machine the title clicked again can close the menu the first click opened
                # before the item's key comes, and the key then chooses nothing: with the application
                # still shown and nothing asking, Quit is chosen once more by its shortcut. A host
                # that cannot end ignores that one too.
                again = True
                made_again("Quit", f"the application window still showed {time.monotonic() - chosen:.0f} s after the "
                                   "menu's item, with nothing asking")
                xdotool("windowactivate", "--sync", self.application)
                xdotool("key", "ctrl+q")
            return False

        try:
            wait_for(f"the end of the host after Quit ({title})", ended, QUIT_BOUND)
        except Failure:
            self.print_stacks()
            raise
        self.log.close()
        check(self.process.returncode == 0,
              f"the host ended with {self.process.returncode} after Quit (see {self.log.name})")
        with open(self.log.name) as console:
            failures = [line for line in console if re.match(r"ERROR: [\w./-]+:\d+: ", line)]
        check(not failures, f"failed assertions on the host's console: {''.join(failures)}")


def points_show(picture, session, places, where):
    for place in places:
        check(picture.near(*session.screen(place), red, 4), f"{where}: no point drawn at {place}")


def shows_figure(picture, session, third, where):
    points_show(picture, session, (P1, P2, third), where)
    between = session.screen(((P1[0] + P2[0]) // 2 + 5, P1[1]))
    check(picture.near(*between, green, 3), f"{where}: no line drawn between the first two points")
    check(blue(*picture.rgb(*session.screen(PLANE_SPOT))), f"{where}: no plane drawn away from the line")


def point_gone(picture, session, place, where):
    check(not picture.near(*session.screen(place), red, 2), f"{where}: a point is still drawn at {place}")


def unmatched(picture, expected, width, tolerance=8):
    """The pixels of picture's view whose colour expected's view shows neither there nor at a
    neighbouring pixel, each channel within the tolerance."""
    a, b = picture.view, expected.view
    height = len(a) // (3 * width)

    def close(at, other):
        return all(abs(a[at + k] - b[other + k]) <= tolerance for k in range(3))

    found = []
    for at in range(0, len(a), 3):
        if a[at:at + 3] == b[at:at + 3]:
            continue
        x, y = (at // 3) % width, (at // 3) // width
        if not any(0 <= x + dx < width and 0 <= y + dy < height and close(at, 3 * ((y + dy) * width + x + dx))
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            found.append((x, y))
    return found


def same_view(picture, expected, where):
    """The views show the same picture. A figure read back from text (Undo, Redo, a reopened file)
    holds coordinates within a rounding of the ones it had, which may shade a tilted plane a level
    or two apart and move its edges by a pixel: a colour is matched at its place or a
    neighbouring one, in both directions, and a few stray pixels where edges cross are let pass.
    A point out of its place leaves hundreds."""
    if picture.view == expected.view:
        return
    width = VIEW[2] - VIEW[0]
    differing = unmatched(picture, expected, width) + unmatched(expected, picture, width)
    if len(differing) > STRAY_PIXELS:
        raise Failure(f"{where}: the view differs from {os.path.basename(expected.path)} "
                      f"at {len(differing)} pixels such as {differing[:3]} (see {picture.path})")


class SavedDocument:
    """The objects of a saved document: points with their coordinates, relations with inputs."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as text:
            self.text = text.read()
        root = ET.fromstring(self.text)
        check(root.tag == "document", f"{path} is not a document")
        check(root.find("_1006") is None, f"{path} keeps undo data")
        self.elements = {element.findtext("object_id"): element for element in root
                         if element.findtext("object_id")}
        # The crystal ball's centre is no point of the figure, even where centring the view put it.
        centres = {element.find("object_attributes").findtext("in_center")
                   for element in self.elements.values() if element.tag == "free_crystal_ball3"}
        self.points = {key: coordinates(element.findtext("value"))
                       for key, element in self.elements.items() if element.tag == "point3" and key not in centres}
        self.free_points = {element.find("object_attributes").findtext("out_point"): key
                            for key, element in self.elements.items() if element.tag == "free_point_in_space3"}
        self.lines = self.relations("line_by_two_points3", "out_line")
        self.planes = self.relations("plane_by_three_points3", "out_plane")

    def relations(self, kind, output):
        found = []
        for element in self.elements.values():
            if element.tag == kind:
                attributes = element.find("object_attributes")
                found.append((attributes.findtext("in_points").split(), attributes.findtext(output)))
        return found

    def shape(self):
        """What must survive a save and a reopen: which objects there are and what they join."""
        return (sorted((key, element.tag) for key, element in self.elements.items()),
                self.lines, self.planes)


def save_as(session, path):
    """File > Save As to the path; the saved document, of which a copy stays in FOLDER."""
    # A busy machine can lose the item's key, or leave the dialog behind without the keyboard: the
    # menu is used again while no dialog shows, and the dialog is given the keyboard.
    dialog = until_shown("the Save As dialog", lambda: session.menu(FILE_MENU, "a"),
                         lambda: windows_named("^Save As$"))[0]
    enter_into(dialog, path)
    wait_for(f"the saved file {path}", lambda: not session.other_window() and os.path.exists(path), STEP_BOUND)
    wait_for("the document window named after the file", lambda: window_name(session.document) == os.path.basename(path),
             STEP_BOUND)
    # The window takes the name before the file is written: the file is whole once the host rests.
    at_rest(session.process)
    shutil.copy(path, os.path.join(FOLDER, os.path.basename(path)))
    return SavedDocument(path)


def enter_into(dialog, text):
    """The text typed over what the dialog's field holds, and Return, once the host rests with the
    dialog active; typed again while the dialog stays, since keys that came before the dialog had
    the keyboard went elsewhere."""
    def enter():
        if xdotool("getactivewindow").strip() != str(dialog):
            xdotool("windowactivate", "--sync", dialog)
        at_rest()
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", 20, text)
        xdotool("key", "Return")

    until_shown(f"the dialog to take {text}", enter, lambda: dialog not in windows_named(""))


def coordinates(value):
    x, y, z, w = (float(number) for number in value.strip("()").split(","))
    return x / w, y / w, z / w


def check_figure(document, where):
    check(len(document.points) == 3 and len(document.free_points) == 3,
          f"{where}: {len(document.points)} points, {len(document.free_points)} free, not three")
    check(len(document.lines) == 1 and len(document.planes) == 1,
          f"{where}: {len(document.lines)} lines and {len(document.planes)} planes, not one each")
    (line_points, line), (plane_points, plane) = document.lines[0], document.planes[0]
    check(len(line_points) == 2 and set(line_points) <= set(document.points),
          f"{where}: the line's relation names {line_points}, not two of the points")
    check(sorted(plane_points) == sorted(document.points),
          f"{where}: the plane's relation names {plane_points}, not the three points")
    check(document.elements[line].tag == "line3" and document.elements[plane].tag == "plane3",
          f"{where}: the relations' outputs are not a line and a plane")
    return line_points


def plain_document(home):
    """An empty document: the new document's template without its base plane."""
    template = os.path.join(os.path.dirname(os.path.dirname(HOST)), "templates", "Empty.kx3")
    with open(template, encoding="utf-8") as text:
        plain = re.sub(r"\s*<plane3>.*?</plane3>", "", text.read(), flags=re.S)
    check("<plane3>" not in plain, "the empty document still holds a plane")
    path = os.path.join(home, "plain.kx3")
    with open(path, "w", encoding="utf-8") as text:
        text.write(plain)
    return path


def first_session(home, path):
    # Until the document is first drawn the view's place shows no white background.
    session = Session(home, [plain_document(home)], "plain.kx3",
                      lambda s, picture: picture.rgb(*s.screen(PLANE_SPOT)) == WHITE)
    empty = session.view
    check(not empty.near(*session.screen(P3), red, 4), "a point shows before any was placed")

    session.click(POINT)
    for place in (P1, P2, P3):
        session.click(place)
    session.click(LINE)
    for place in (P1, P2):
        session.click(place)
    session.click(PLANE)
    for place in (P1, P2, P3):
        session.click(place)
    # The arrow tool before the first picture: a tool's hints would otherwise differ from the
    # pictures after the drags.
    session.click(ARROW)
    figure = session.settled("1-figure")
    shows_figure(figure, session, P3, "the figure")

    moved = session.drag(P3, FIRST_DRAG)
    dragged = session.settled("1-dragged")
    points_show(dragged, session, (P1, P2, moved), "after the drag")
    point_gone(dragged, session, P3, "after the drag")

    raised = session.drag(moved, SHIFT_DRAG, shift=True)
    lifted = session.settled("1-dragged-vertically")
    points_show(lifted, session, (P1, P2, raised), "after the drag with Shift")
    point_gone(lifted, session, moved, "after the drag with Shift")

    steps = [("u", lifted, dragged, "1-undone-once"), ("u", dragged, figure, "1-undone-twice"),
             ("r", figure, dragged, "1-redone-once"), ("r", dragged, lifted, "1-redone-twice")]
    for mnemonic, before, expected, name in steps:
        session.menu(EDIT_MENU, mnemonic)
        # The view changes once the command is carried out, and is compared when still.
        wait_for(f"the view to change for {name}", lambda: session.shot(name).view != before.view, STEP_BOUND)
        same_view(session.settled(name), expected, name)

    # Named after the file, the window shows no change mark.
    save_as(session, path)
    saved = SavedDocument(path)
    line_points = check_figure(saved, "the first save")
    moved_point = next(key for key in saved.points if key not in line_points)
    check(saved.points[moved_point][2] > 0.5, f"the point dragged with Shift kept its height: {saved.points[moved_point]}")
    check(all(abs(saved.points[key][2]) < 1e-9 for key in line_points),
          "a point that was not dragged left the horizontal plane")
    shutil.copy(path, os.path.join(FOLDER, "first-save.kx3"))
    last = session.settled("1-saved")
    session.quit("first")
    settings = os.path.join(home, ".Tivra3D-2.1", "settings.kx3")
    check(os.path.exists(settings), "no settings file in the private home after Quit")
    return saved, moved_point, last, raised


def second_session(home, path, saved, moved_point, last, raised):
    name = os.path.basename(path)
    session = Session(home, [path], name, lambda s, picture: blue(*picture.rgb(*s.screen(PLANE_SPOT))))
    check(not windows_named("^Untitled"), "an untitled document opened beside the file")
    shows_figure(session.view, session, raised, "the reopened file")
    # The window comes back in the place and size it was saved with, so the view shows as it did.
    same_view(session.view, last, "the reopened file")

    moved = session.drag(raised, LAST_DRAG)
    dragged = session.settled("2-dragged")
    points_show(dragged, session, (P1, P2, moved), "after the drag in the reopened file")
    point_gone(dragged, session, raised, "after the drag in the reopened file")

    before = os.stat(path).st_mtime_ns
    session.menu(FILE_MENU, "s")
    wait_for("the second save", lambda: os.stat(path).st_mtime_ns != before, STEP_BOUND)
    wait_for("the document window without a change mark", lambda: window_name(session.document) == name,
             STEP_BOUND)
    resaved = SavedDocument(path)
    shutil.copy(path, os.path.join(FOLDER, "second-save.kx3"))
    check_figure(resaved, "the second save")
    check(resaved.shape() == saved.shape(), "the objects of the reopened file differ from those first saved")
    for key, place in saved.points.items():
        changed = any(abs(a - b) > 1e-6 for a, b in zip(place, resaved.points[key]))
        check(changed == (key == moved_point),
              f"point {key}: {place} became {resaved.points[key]}")
    check(abs(resaved.points[moved_point][2] - saved.points[moved_point][2]) < 1e-6,
          "the plain drag changed the dragged point's height")
    session.quit("second")


def toolsets():
    """The toolsets of the full tool bar, in the order of its buttons."""
    with open(os.path.join(os.path.dirname(os.path.dirname(HOST)), "etc", "tools.kx3"), encoding="utf-8") as tools:
        return re.search(r"<toolsets>([^<]*)</toolsets>", tools.read()).group(1).split()


def toolset_button(toolset):
    """The button of a toolset, where the full tool bar lists it, one cell of 33 pixels each."""
    listed = toolsets()
    check(toolset in listed, f"the tool bar has no {toolset}: {listed}")
    return (18 + 33 * listed.index(toolset) + 1, 21)


def part(rectangle):
    """A look at a rectangle of the document window, given by offsets: its pixels in a picture."""
    def look(session, picture):
        left, top = session.screen(rectangle[:2])
        right, bottom = session.screen(rectangle[2:])
        return picture.region((left, top, right, bottom))
    return look


def made_undone_and_redone(session, toolset, places, name, look, before):
    """Clicks the places with the toolset's tool and goes back to the arrow: look(session, picture),
    a part of the screen, must change from before; Edit > Undo must bring before back and Redo what
    the tool drew, which is answered."""
    session.click(toolset_button(toolset))
    for place in places:
        session.click(place)
    session.click(ARROW)
    drawn = look(session, session.settled(name))
    check(drawn != before, f"the {name} leaves the picture as it was")
    session.menu(EDIT_MENU, "u")
    wait_for(f"Undo to take the {name} away", lambda: look(session, session.shot("undone")) == before, STEP_BOUND)
    session.menu(EDIT_MENU, "r")
    wait_for(f"Redo to bring the {name} back", lambda: look(session, session.shot("redone")) == drawn, STEP_BOUND)
    return drawn


def made_with_tool(session, tool, places, name, shown):
    """Clicks the tool's button and the places, then the arrow, which drops the picks of a try that
    lost a click, and answers the settled picture once shown(picture) says the object is drawn;
    tried again while it is not: a busy machine can lose a click."""
    for attempt in range(ATTEMPTS):
        if attempt:
            made_again(f"the clicks of the tool at {tool} on {places}", f"the {name} did not show")
        session.click(tool)
        for place in places:
            session.click(place)
        session.click(ARROW)
        picture = session.settled(name)
        if shown(picture):
            return picture
    raise Failure(f"the {name} was not made in {ATTEMPTS} tries")


def drag_on_screen(start, end, steps=10):
    """A press at the screen place, moved to the other as a hand moves, and released there once the
    host rests and the pointer has stood still a moment (a quick end could count as a flick)."""
    xdotool("mousemove", start[0] - 1, start[1])
    time.sleep(0.3)
    xdotool("mousemove", *start)
    time.sleep(0.5)
    xdotool("mousedown", 1)
    for step in range(1, steps + 1):
        time.sleep(0.2)
        xdotool("mousemove", start[0] + (end[0] - start[0]) * step // steps,
                start[1] + (end[1] - start[1]) * step // steps)
    at_rest()
    time.sleep(0.6)
    xdotool("mouseup", 1)


def place_point(session, place, attempts=3):
    """A click of the point tool, made again while no point shows there once the host rests: a
    busy machine can lose a click. The pointer leaves the place, whose hovering would change what
    is drawn there."""
    for attempt in range(attempts):
        session.click(place)
        xdotool("mousemove", "--window", session.document, *PARKED)
        try:
            wait_for(f"a point at {place}", lambda: session.shot("point").near(*session.screen(place), red, 4),
                     SHOWN_BOUND)
            return
        except Failure as lost:
            if attempt == attempts - 1:
                raise
            made_again(f"the point tool's click at {place}", lost)


def window_geometry(window):
    """The window's place and size as the X server has them: x, y, width, height."""
    found = dict(re.findall(r"(\w+)=(-?\d+)", xdotool("getwindowgeometry", "--shell", window)))
    return int(found["X"]), int(found["Y"]), int(found["WIDTH"]), int(found["HEIGHT"])


def choose(session, title, *keys):
    """Opens a menu of the menu bar with a click on its title and types the keys: the letters of a
    submenu and of its item, or arrows and Return. A key lost on a busy machine leaves a menu open:
    the menus are closed and the whole choice made again."""
    for attempt in range(MENU_ATTEMPTS):
        shown, popups = session.open_menu(title)
        for key in keys:
            at_rest(session.process)
            xdotool("key", key)
        at_rest(session.process)
        try:
            wait_for("the menus to close", lambda: not (set(windows_named("")) - shown) & popups or None, SHOWN_BOUND)
            return
        except Failure as lost:
            for _ in range(3):
                xdotool("key", "Escape")
                time.sleep(0.3)
            if attempt < MENU_ATTEMPTS - 1:
                made_again(f"the menu choice {keys}", lost)
    raise Failure(f"the menu choice {keys} left a menu open {MENU_ATTEMPTS} times")


def show_palette(session, mnemonic, caption):
    """View > the palette's item, chosen again while no window with the caption showed; answers
    the palette's window."""
    return until_shown(f"the palette {caption}", lambda: session.menu(VIEW_MENU, mnemonic),
                       lambda: windows_named(caption), ATTEMPTS)[0]


def run_in_a_home(run, done):
    """Runs run(home) with a home folder of its own below FOLDER, emptied first of an earlier run's
    pictures, consoles and files, and a window manager; prints done or the failure and answers the
    exit status. Hosts still running at the end are ended."""
    os.makedirs(FOLDER, exist_ok=True)
    for old in os.listdir(FOLDER):
        if old.endswith((".png", ".txt", ".kx3")):
            os.remove(os.path.join(FOLDER, old))
    home = tempfile.mkdtemp(prefix="home-", dir=FOLDER)
    window_manager = subprocess.Popen(["openbox"], env=dict(os.environ, HOME=home),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(home)
        print(done)
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        for process in RUNNING:
            if process.poll() is None:
                process.kill()
                process.wait()
        window_manager.terminate()
        window_manager.wait()
        shutil.rmtree(home, ignore_errors=True)


def both_sessions(home):
    path = os.path.join(home, "figure.kx3")
    saved, moved_point, last, raised = first_session(home, path)
    second_session(home, path, saved, moved_point, last, raised)


def main():
    return run_in_a_home(both_sessions,
                         "made, dragged, undone, redone, saved, reopened, dragged and saved again as a user would")


if __name__ == "__main__":
    sys.exit(main())
