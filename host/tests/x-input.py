#!/usr/bin/env python3
"""x-input.py serve

The window tests' hands on the test's display: pointer moves, clicks, keys, typing, and the window
queries that go with them (search by name, name, geometry, the active window), sent straight to the
X server from this process. A program started per move or click costs about a tenth of a second of
CPU on a busy machine, and a test makes hundreds of them.

Commands take the words and meaning of the xdotool commands the tests were written with, chained
as there (`mousemove --window W X Y click 1`):
  mousemove [--window W] X Y      key [--delay MS] KEY...      keydown KEY...    keyup KEY...
  click [--repeat N] [--delay MS] BUTTON      mousedown BUTTON       mouseup BUTTON
  type [--delay MS] TEXT          search --onlyvisible --name REGEX
  getwindowname W     getwindowgeometry [--shell] W     getmouselocation [--shell]
  getactivewindow     windowactivate [--sync] W     windowsize [--sync] W WIDTH HEIGHT
  windowmove [--sync] W X Y       sleep SECONDS
KEY is a key's name (Return, Escape, a, F5), joined by + with its modifiers (ctrl+shift+s).
Besides those, `idle PID BOUND` asks the program of process PID whether it is idle and waits for its
answer while the program works (its processor time grows), for at most BOUND seconds; it fails when
the program ends or neither answers nor works for a while, and fails with the status 2 when it is
still busy after BOUND. A program without a window takes no input, and needs no wait. Every wait
has such a bound, and a wait that ends without what it waited for fails with what it saw.

serve: commands read from standard input, and besides those `picture ARGUMENT...`, a command of
screen-picture.py run in this process (a shell test looks at the screen as often as it moves the
pointer), one request at a time: a line with the count of words,
then each word on a line of its own. The answer is the command's output as lines starting with "o",
its error messages as lines starting with "e", then "s" and its exit status. The server ends when its
input ends, when the display closes, or when the process that started it is gone, so it never
outlives its test.
"""
import contextlib
import ctypes
import io
import os
import re
import select
import socket
import sys
import time

import siblings

# The pause xdotool makes by default between keys.
KEY_DELAY_MS = 12
# How long a click holds its button down, as a hand's does.
CLICK_HOLD_MS = 60
# How long a --sync waits for the window manager to do what was asked.
SYNC_BOUND = 15.0
SYNC_POLL = 0.03

_c_window = ctypes.c_ulong
_c_atom = ctypes.c_ulong


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", _c_window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _c_window), ("message_type", _c_atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    # Xlib's XEvent is a union padded to 24 longs.
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _ErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_ErrorEvent))

IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
ANY_PROPERTY_TYPE = 0
# xdotool's short names of the modifiers.
MODIFIER_NAMES = {"ctrl": "Control_L", "control": "Control_L", "alt": "Alt_L", "shift": "Shift_L",
                  "super": "Super_L", "meta": "Meta_L"}
SHIFT = "Shift_L"
# The property and message type by which a program tells that it is idle; how often its answer is
# looked for, and how long a program that neither answers nor works is waited for.
IDLE = "_TIVRA_IDLE"
IDLE_POLL = 0.01
IDLE_STALL = 15.0


class XError(Exception):
    """A command that failed, with the exit status it answers."""
    status = 1


class StillBusy(XError):
    """A program that had not answered whether it is idle, and still worked, when the wait's bound came."""
    status = 2


class Display:
    def __init__(self):
        x = self.x = ctypes.CDLL("libX11.so.6")
        t = self.t = ctypes.CDLL("libXtst.so.6")
        p, w, i, u = ctypes.c_void_p, _c_window, ctypes.c_int, ctypes.c_uint
        pi, pu, pw = ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(_c_window)
        x.XOpenDisplay.restype = p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = w
        x.XDefaultRootWindow.argtypes = [p]
        x.XConnectionNumber.argtypes = [p]
        x.XSync.argtypes = [p, i]
        x.XFree.argtypes = [p]
        x.XSetErrorHandler.restype = p
        x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        x.XInternAtom.restype = _c_atom
        x.XInternAtom.argtypes = [p, ctypes.c_char_p, i]
        x.XWarpPointer.argtypes = [p, w, w, i, i, u, u, i, i]
        x.XTranslateCoordinates.argtypes = [p, w, w, i, i, pi, pi, pw]
        x.XQueryTree.argtypes = [p, w, pw, pw, ctypes.POINTER(ctypes.POINTER(_c_window)), pu]
        x.XGetWindowAttributes.argtypes = [p, w, ctypes.POINTER(_WindowAttributes)]
        x.XGetWindowProperty.argtypes = [p, w, _c_atom, ctypes.c_long, ctypes.c_long, i, _c_atom,
                                         ctypes.POINTER(_c_atom), pi, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XSendEvent.argtypes = [p, w, i, ctypes.c_long, ctypes.POINTER(_Event)]
        x.XQueryPointer.argtypes = [p, w, pw, pw, pi, pi, pi, pi, pu]
        x.XResizeWindow.argtypes = [p, w, u, u]
        x.XMoveWindow.argtypes = [p, w, i, i]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XDisplayKeycodes.argtypes = [p, pi, pi]
        x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x.XGetKeyboardMapping.argtypes = [p, ctypes.c_ubyte, i, pi]
        t.XTestFakeButtonEvent.argtypes = [p, u, i, ctypes.c_ulong]
        t.XTestFakeKeyEvent.argtypes = [p, u, i, ctypes.c_ulong]

        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise OSError("the X display does not open")
        # A window gone between a search and a look at it is an X error, which Xlib's own handler
        # answers by ending the process: the error is kept and the command fails instead.
        self.errors = []
        self._handler = _ERROR_HANDLER(self._error)
        x.XSetErrorHandler(self._handler)
        self.root = x.XDefaultRootWindow(self.display)
        self.atoms = {}
        self.questions = 0
        self.keys = self._key_table()

    def _error(self, _display, event):
        self.errors.append(event.contents.error_code)
        return 0

    def sync(self):
        """Every request so far done by the server, as when a separate program closed its display;
        fails when one of them was refused."""
        self.x.XSync(self.display, 0)
        if self.errors:
            code, self.errors = self.errors[0], []
            raise XError(f"the X server refused a request (error {code})")

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.x.XInternAtom(self.display, name.encode(), 0)
        return self.atoms[name]

    def _key_table(self):
        """Each keysym of the keyboard map with its keycode and whether it needs Shift, the
        unshifted place preferred."""
        low, high = ctypes.c_int(), ctypes.c_int()
        self.x.XDisplayKeycodes(self.display, ctypes.byref(low), ctypes.byref(high))
        count, per = high.value - low.value + 1, ctypes.c_int()
        syms = self.x.XGetKeyboardMapping(self.display, low.value, count, ctypes.byref(per))
        table = {}
        try:
            for level in (0, 1):
                for index in range(count):
                    sym = syms[index * per.value + level] if level < per.value else 0
                    if sym and sym not in table:
                        table[sym] = (low.value + index, level == 1)
        finally:
            self.x.XFree(ctypes.cast(syms, ctypes.c_void_p))
        return table

    # The pointer.

    def move(self, x, y):
        self.x.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, x, y)
        self.sync()

    def origin(self, window, offset=(0, 0)):
        """The screen position of a window offset, inside any frame the window manager gave it."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), _c_window()
        self.x.XTranslateCoordinates(self.display, window, self.root, *offset, ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(child))
        self.sync()
        return x.value, y.value

    def button(self, button, press):
        self.t.XTestFakeButtonEvent(self.display, button, 1 if press else 0, 0)
        self.sync()
        self.held(button, press)

    def held(self, button, down):
        """Waits until the server holds the button as pressed or not. A window manager's grab of a
        press holds back the events after it until the manager lets them go, while a move sent
        meanwhile still moves the pointer: the program would then see the move before the release,
        with the button down, and take the click for a drag. The pointer's state holds buttons 1 to
        5 only; another is not waited for."""
        if not 1 <= button <= 5:
            return
        mask = 1 << (7 + button)
        self.wait(f"button {button} {'down' if down else 'up'}", lambda: bool(self.query()[3] & mask) == down,
                  lambda: f"it stayed {'up' if down else 'down'}")

    def click(self, button, repeat=1, delay_ms=0):
        """A press and its release CLICK_HOLD_MS later, as a hand makes them, repeat times delay_ms
        apart. The X server keeps the pauses: this process, held up on a busy machine, would make a
        click a held press, and a double click two clicks."""
        for index in range(repeat):
            self.t.XTestFakeButtonEvent(self.display, button, 1, delay_ms if index else 0)
            self.t.XTestFakeButtonEvent(self.display, button, 0, CLICK_HOLD_MS)
        self.sync()
        self.held(button, False)

    def pointer(self):
        """The pointer's screen position and the top-level window under it."""
        return self.query()[:3]

    def query(self):
        """The pointer's screen position, the top-level window under it and the state of its buttons
        and modifiers."""
        root, child = _c_window(), _c_window()
        rx, ry, wx, wy, mask = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint()
        self.x.XQueryPointer(self.display, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(rx),
                             ctypes.byref(ry), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        self.sync()
        return rx.value, ry.value, child.value, mask.value

    # The keyboard.

    def keycodes(self, name):
        """The keycodes to hold for a key's name (ctrl+shift+s), modifiers first."""
        codes = []
        for part in name.split("+"):
            sym = self.x.XStringToKeysym(MODIFIER_NAMES.get(part.lower(), part).encode())
            if not sym and len(part) == 1:
                sym = ord(part)
            if sym not in self.keys:
                raise XError(f"no key on the keyboard gives {part!r}")
            code, shifted = self.keys[sym]
            if shifted:
                codes.append(self.keys[self.x.XStringToKeysym(SHIFT.encode())][0])
            codes.append(code)
        return list(dict.fromkeys(codes))

    def keys_down(self, codes, press):
        for code in codes if press else reversed(codes):
            self.t.XTestFakeKeyEvent(self.display, code, 1 if press else 0, 0)
        self.sync()

    def stroke(self, codes, delay_ms):
        """The keys pressed and released together (a key held long enough repeats), then a pause
        of delay_ms before the next."""
        for code in codes:
            self.t.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.t.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.sync()
        time.sleep(delay_ms / 1000)

    # Windows.

    def attributes(self, window):
        attributes = _WindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            self.errors = []
            raise XError(f"no window {window}")
        return attributes

    def tree(self, window):
        """The window's parent and its children, bottom first."""
        root, parent, children, count = _c_window(), _c_window(), ctypes.POINTER(_c_window)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return None, []
        found = [children[index] for index in range(count.value)]
        if children:
            self.x.XFree(ctypes.cast(children, ctypes.c_void_p))
        return parent.value, found

    def property(self, window, name, kind=ANY_PROPERTY_TYPE):
        """The property's bytes and item format, or None."""
        actual, form, items, after = _c_atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(self.display, window, self.atom(name), 0, 1 << 16, 0, kind,
                                           ctypes.byref(actual), ctypes.byref(form), ctypes.byref(items),
                                           ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            # Xlib hands 32-bit items over as longs.
            size = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[form.value]
            return ctypes.string_at(data.value, items.value * size), form.value
        finally:
            self.x.XFree(data)

    def name(self, window, kinds=("WM_NAME", "_NET_WM_NAME")):
        """The window's title: its WM_NAME, else its _NET_WM_NAME; None when it has neither."""
        for name in kinds:
            found = self.property(window, name)
            if found:
                return found[0].decode("utf-8", "replace")
        return None

    def search(self, pattern, only_visible):
        """The windows whose WM_NAME the pattern finds, the root first, then each level of the tree
        before the levels below it, as xdotool lists them; a window without a name counts as named ""."""
        expression = re.compile(pattern, re.IGNORECASE)
        found, level = [], [self.root]
        self.errors = []

        def matches(window):
            try:
                if only_visible and self.attributes(window).map_state != IS_VIEWABLE:
                    return False
            except XError:
                return False
            return expression.search(self.name(window, ("WM_NAME",)) or "")

        if matches(self.root):
            found.append(self.root)
        while level:
            below = []
            for parent in level:
                children = self.tree(parent)[1]
                found.extend(child for child in children if matches(child))
                below.extend(children)
            level = below
        self.errors = []
        return found

    def number(self, window, name):
        """The first item of a property of 32-bit items, or None."""
        found = self.property(window, name)
        if not found or found[1] != 32:
            return None
        return ctypes.c_ulong.from_buffer_copy(found[0][:ctypes.sizeof(ctypes.c_ulong)]).value

    def active(self):
        window = self.number(self.root, "_NET_ACTIVE_WINDOW")
        self.sync()
        return window or 0

    def send(self, destination, window, name, data, mask):
        """A client message of the type name about window, sent to destination: with no mask, to the
        client that made it."""
        event = _Event()
        message = event.client
        message.type = CLIENT_MESSAGE
        message.send_event = 1
        message.display = self.display
        message.window = window
        message.message_type = self.atom(name)
        message.format = 32
        for index, word in enumerate(data):
            message.data[index] = word
        self.x.XSendEvent(self.display, destination, 0, mask, ctypes.byref(event))
        self.sync()

    def activate(self, window, wait):
        self.attributes(window)
        # Sent as a pager would: the window manager then honours it without asking for a timestamp.
        self.send(self.root, window, "_NET_ACTIVE_WINDOW", (2, 0, self.active()), SUBSTRUCTURE_NOTIFY_AND_REDIRECT)
        if wait:
            self.wait(f"window {window} to become active", lambda: self.active() == window,
                      lambda: f"the active window is {self.active()}")

    def windows_of(self, pid):
        """The windows that the process pid made and named itself by, the top-level ones first."""
        found, level = [], [self.root]
        self.errors = []
        while level:
            below = []
            for parent in level:
                children = self.tree(parent)[1]
                found.extend(child for child in children if self.number(child, "_NET_WM_PID") == pid)
                below.extend(children)
            level = below
        self.errors = []
        return found

    def idle(self, pid, bound):
        """Asks the program of process pid whether it is idle (it has taken every event sent before
        the question and done the work they caused, see the host's idle-answers.h), and waits for
        the answer while the program works, for at most bound seconds. Answers once it came, or at
        once when the program has no window left to take input (it is ending). Fails when the program
        ends or neither answers nor works for IDLE_STALL seconds, and with StillBusy when it still
        works at the bound, each time saying how much it worked while it was waited for."""
        self.questions += 1
        serial = (os.getpid() & 0xFFFF) << 16 | self.questions & 0xFFFF
        asked = False
        for window in self.windows_of(pid):
            try:
                self.send(window, window, IDLE, (serial,), 0)
                asked = True
                break
            except XError:
                # Gone since the search.
                continue
        if not asked:
            if _cpu_time(pid) is None:
                raise XError(f"process {pid} ended")
            return
        start = time.monotonic()
        worked, first = start, _cpu_time(pid)
        work = first

        def seen():
            return (f"it worked {(work - first) / _TICKS:.1f} s of the {time.monotonic() - start:.0f} s it was "
                    f"waited for, and had not answered question {serial}")

        while self.number(self.root, IDLE) != serial:
            now = time.monotonic()
            spent = _cpu_time(pid)
            if spent is None:
                raise XError(f"process {pid} ended while it was asked whether it is idle")
            if spent != work:
                worked, work = now, spent
            if now - worked > IDLE_STALL:
                raise XError(f"process {pid} neither answered nor worked for {IDLE_STALL:.0f} s: {seen()}")
            if now - start > bound:
                raise StillBusy(f"process {pid} was still busy after {bound:.0f} s: {seen()}")
            time.sleep(IDLE_POLL)

    def wait(self, what, done, seen):
        """Polls done until it holds, for at most SYNC_BOUND seconds; fails with what was awaited and
        seen(), what there is instead."""
        deadline = time.monotonic() + SYNC_BOUND
        while not done():
            if time.monotonic() > deadline:
                raise XError(f"the window manager did not bring {what} within {SYNC_BOUND:.0f} s: {seen()}")
            time.sleep(SYNC_POLL)

    def geometry(self, window):
        """The window's place and size as xdotool reports them: a framed window's place is its
        offset in the frame counted from its own corner, which the tests' positions were read with."""
        attributes = self.attributes(window)
        place = (attributes.x, attributes.y)
        if self.tree(window)[0] not in (None, self.root):
            place = self.origin(window, place)
        return *place, attributes.width, attributes.height

    def resize(self, window, width, height, wait):
        self.x.XResizeWindow(self.display, window, width, height)
        self.sync()
        if wait:
            self.wait(f"window {window} to the size {width} x {height}", lambda: self.geometry(window)[2:] == (width, height),
                      lambda: "it is {} x {}".format(*self.geometry(window)[2:]))

    def place(self, window, x, y, wait):
        before = self.geometry(window)[:2]
        self.x.XMoveWindow(self.display, window, x, y)
        self.sync()
        if wait:
            # Within a frame the window's corner lands beside the place asked for: that it moved shows it done.
            self.wait(f"window {window} away from {before}", lambda: self.geometry(window)[:2] != before,
                      lambda: "it stayed")


# The clock ticks of a second, the unit of a process's processor time.
_TICKS = os.sysconf("SC_CLK_TCK")


def _cpu_time(pid):
    """The processor time the process has taken, in clock ticks; None once it has ended."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    # The fields after the name start with the state; the user and system times are the 12th and 13th.
    return None if fields[0] in ("Z", "X") else int(fields[11]) + int(fields[12])


_display = None


def display():
    global _display
    if _display is None:
        _display = Display()
    return _display


class _Words:
    """The words of a command chain, taken from the front."""

    def __init__(self, words):
        self.words = list(map(str, words))

    def __bool__(self):
        return bool(self.words)

    def take(self):
        if not self.words:
            raise XError("a command lacks an argument")
        return self.words.pop(0)

    def number(self):
        word = self.take()
        try:
            return int(word)
        except ValueError:
            raise XError(f"{word!r} is not a number") from None

    def options(self, flags, valued):
        """The leading options: flags as True, valued ones with their word."""
        found = {}
        while self.words and self.words[0].startswith("--"):
            option = self.words[0][2:]
            if option not in flags and option not in valued:
                break
            self.words.pop(0)
            found[option] = self.take() if option in valued else True
        return found

    def window(self):
        word = self.take()
        try:
            return int(word, 0)
        except ValueError:
            raise XError(f"{word!r} is not a window") from None

    def keys(self):
        """The key names up to the next command."""
        names = []
        while self.words and self.words[0] not in COMMANDS:
            names.append(self.words.pop(0))
        return names


def _mousemove(d, words, out):
    window = words.options((), ("window",)).get("window")
    x, y = words.number(), words.number()
    if window is not None:
        left, top = d.origin(int(window, 0))
        x, y = left + x, top + y
    d.move(x, y)


def _click(d, words, out):
    options = words.options((), ("repeat", "delay"))
    button = words.number()
    d.click(button, int(options.get("repeat", 1)), int(options.get("delay", 100)))


def _key(d, words, out):
    delay = int(words.options((), ("delay",)).get("delay", KEY_DELAY_MS))
    for name in words.keys():
        d.stroke(d.keycodes(name), delay)


def _keys_down(press):
    def command(d, words, out):
        words.options((), ("delay",))
        for name in words.keys():
            d.keys_down(d.keycodes(name), press)
    return command


def _buttons_down(press):
    def command(d, words, out):
        d.button(words.number(), press)
    return command


def _type(d, words, out):
    delay = int(words.options((), ("delay",)).get("delay", KEY_DELAY_MS))
    for character in words.take():
        sym = {"\n": "Return", "\t": "Tab", " ": "space"}.get(character)
        codes = d.keycodes(sym) if sym else _character_codes(d, character)
        d.stroke(codes, delay)


def _character_codes(d, character):
    # Keysyms of Latin-1 characters are their code points; others are the code point over 0x1000000.
    sym = ord(character) if ord(character) < 0x100 else 0x1000000 + ord(character)
    if sym not in d.keys:
        raise XError(f"no key on the keyboard types {character!r}")
    code, shifted = d.keys[sym]
    return [d.keys[d.x.XStringToKeysym(SHIFT.encode())][0], code] if shifted else [code]


def _search(d, words, out):
    options = words.options(("onlyvisible", "name"), ())
    if "name" not in options:
        raise XError("search needs --name")
    found = d.search(words.take(), "onlyvisible" in options)
    out.extend(map(str, found))
    return 0 if found else 1


def _getwindowname(d, words, out):
    window = words.window()
    d.attributes(window)
    out.append(d.name(window) or "")
    d.sync()


def _getwindowgeometry(d, words, out):
    shell = words.options(("shell",), ()).get("shell")
    window = words.window()
    x, y, width, height = d.geometry(window)
    if shell:
        out.extend([f"WINDOW={window}", f"X={x}", f"Y={y}", f"WIDTH={width}", f"HEIGHT={height}", "SCREEN=0"])
    else:
        out.extend([f"Window {window}", f"  Position: {x},{y} (screen: 0)", f"  Geometry: {width}x{height}"])


def _getmouselocation(d, words, out):
    shell = words.options(("shell",), ()).get("shell")
    x, y, window = d.pointer()
    out.extend([f"X={x}", f"Y={y}", "SCREEN=0", f"WINDOW={window}"] if shell
               else [f"x:{x} y:{y} screen:0 window:{window}"])


def _getactivewindow(d, words, out):
    window = d.active()
    if not window:
        raise XError("no window is active")
    out.append(str(window))


def _windowactivate(d, words, out):
    wait = words.options(("sync",), ()).get("sync", False)
    d.activate(words.window(), wait)


def _windowsize(d, words, out):
    wait = words.options(("sync",), ()).get("sync", False)
    window = words.window()
    d.resize(window, words.number(), words.number(), wait)


def _windowmove(d, words, out):
    wait = words.options(("sync",), ()).get("sync", False)
    window = words.window()
    d.place(window, words.number(), words.number(), wait)


def _idle(d, words, out):
    pid = words.number()
    d.idle(pid, float(words.take()))


def _sleep(d, words, out):
    word = words.take()
    try:
        time.sleep(float(word))
    except ValueError:
        raise XError(f"{word!r} is not a time") from None


COMMANDS = {"mousemove": _mousemove, "click": _click, "mousedown": _buttons_down(True),
            "mouseup": _buttons_down(False), "key": _key, "keydown": _keys_down(True), "keyup": _keys_down(False),
            "type": _type, "search": _search, "getwindowname": _getwindowname,
            "getwindowgeometry": _getwindowgeometry, "getmouselocation": _getmouselocation,
            "getactivewindow": _getactivewindow, "windowactivate": _windowactivate, "windowsize": _windowsize,
            "windowmove": _windowmove, "idle": _idle, "sleep": _sleep}


def run(*words):
    """Runs a command chain; answers its exit status, its output and its error message, each
    output line ending in a newline as a program's would."""
    words, out = _Words(words), []
    try:
        d = display()
        status = 0
        while words:
            name = words.take()
            if name not in COMMANDS:
                raise XError(f"no command {name!r}")
            status = COMMANDS[name](d, words, out) or 0
            if status:
                break
        return status, "".join(line + "\n" for line in out), ""
    except XError as failure:
        return failure.status, "".join(line + "\n" for line in out), f"{failure}\n"
    except (OSError, ValueError) as failure:
        return 1, "".join(line + "\n" for line in out), f"{failure!r}\n"


def xdotool(*words):
    """The output of a command chain, as the harness's callers read it."""
    return run(*words)[1]


def _requests(stream, parent, connection):
    """The requests read from stream while the parent lives and the display is open."""
    while True:
        ready = select.select([stream, connection], [], [], 1.0)[0]
        if connection in ready and _closed(connection):
            return
        if stream in ready:
            line = stream.readline()
            if not line:
                return
            yield [stream.readline().rstrip("\n") for _ in range(int(line))]
        elif os.getppid() != parent:
            return


def _closed(connection):
    """Whether the X server closed the connection; what else it sent (an event nobody asked for) is
    taken off it, so the connection does not stay readable."""
    probe = socket.fromfd(connection, socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        if probe.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b"":
            return True
    except BlockingIOError:
        return False
    except OSError:
        return True
    finally:
        probe.close()
    display().x.XSync(display().display, 1)
    return False


def _picture(pictures, words):
    """A command of screen-picture.py, answered as run answers."""
    output = io.StringIO()
    try:
        with contextlib.redirect_stdout(output):
            status = pictures.main(words)
    except SystemExit as ended:
        status = ended.code if isinstance(ended.code, int) else 1
        return status, output.getvalue(), "" if isinstance(ended.code, int) else f"{ended.code}\n"
    except Exception as failure:  # a failed look fails its request, not the server
        return 1, output.getvalue(), f"{failure!r}\n"
    return status, output.getvalue(), ""


def serve():
    parent = os.getppid()
    d = display()
    connection = d.x.XConnectionNumber(d.display)
    pictures = siblings.load("pictures", "screen-picture.py")
    for words in _requests(sys.stdin, parent, connection):
        status, output, errors = _picture(pictures, words[1:]) if words[:1] == ["picture"] else run(*words)
        answer = [f"o{line}" for line in output.splitlines()] + [f"e{line}" for line in errors.splitlines()]
        sys.stdout.write("".join(line + "\n" for line in answer) + f"s{status}\n")
        sys.stdout.flush()


if __name__ == "__main__":
    if sys.argv[1:] != ["serve"]:
        sys.exit(__doc__)
    serve()
