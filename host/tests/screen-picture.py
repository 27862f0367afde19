#!/usr/bin/env python3
"""screen-picture.py shot FILE | still FILE QUIET BOUND [X Y] | blue-cell FILE
                   | region LEFT TOP RIGHT BOTTOM | chosen-tool LEFT TOP RIGHT BOTTOM BOUND
                   | chosen-button X TOP BOTTOM

The screen of the test's display read straight from the X server and kept as a PNG, for the window
tests' looks at what the program drew. One read costs a few milliseconds, where a screenshot program
and a picture converter started per look cost seconds on a busy machine; so a test can poll the
screen often and learn soon that it stands still.

shot FILE: the screen now, kept in FILE.
still FILE QUIET BOUND [X Y]: the screen read until it has not changed for QUIET seconds, then kept
in FILE; fails after BOUND seconds. With a screen position X Y, the 40 x 40 square around it (where
a selected or hovered object pulses) is left out of the comparison.
region LEFT TOP RIGHT BOTTOM: a digest of what the screen's rectangle shows now, to compare with
another.
chosen-tool LEFT TOP RIGHT BOTTOM BOUND: the screen's rectangle (a document window's tool bar) read
until it shows a chosen tool; fails after BOUND seconds.
chosen-button X TOP BOTTOM: whether the tool bar's button at the screen column X, between the rows
TOP and BOTTOM, shows its tool chosen now.
blue-cell FILE: the screen kept in FILE, and the screen position of its first pure blue pixel (a
colour picker's blue cell), moved 4 pixels into the cell; fails when none shows.
"""
import ctypes
import hashlib
import struct
import sys
import time
import zlib

# Polls of the screen while waiting for it to stand still.
POLL_INTERVAL = 0.25


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel layout.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _Screen:
    ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
    Z_PIXMAP = 2
    LSB_FIRST = 0

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XDefaultScreen.argtypes = [ctypes.c_void_p]
        self.x.XDisplayWidth.argtypes = self.x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise OSError("the X display does not open")
        self.root = self.x.XDefaultRootWindow(self.display)
        screen = self.x.XDefaultScreen(self.display)
        self.width = self.x.XDisplayWidth(self.display, screen)
        self.height = self.x.XDisplayHeight(self.display, screen)

    def raw(self):
        """The screen's pixels as the X server keeps them, four bytes each (blue, green, red, unused),
        row after row."""
        image = self.x.XGetImage(self.display, self.root, 0, 0, self.width, self.height, self.ALL_PLANES,
                                 self.Z_PIXMAP)
        if not image:
            raise OSError("the X server gave no picture of the screen")
        try:
            i = image.contents
            if (i.bits_per_pixel != 32 or i.byte_order != self.LSB_FIRST or i.red_mask != 0xFF0000
                    or i.green_mask != 0xFF00 or i.blue_mask != 0xFF):
                raise OSError(f"the screen's pixels are not 8-bit BGRX ({i.bits_per_pixel} bits per pixel)")
            stride = i.bytes_per_line
            raw = ctypes.string_at(i.data, stride * i.height)
        finally:
            # Xlib's XDestroyImage is a macro over the image's own functions; both the pixels and the
            # record are plain Xlib allocations.
            self.x.XFree(ctypes.cast(image.contents.data, ctypes.c_void_p))
            self.x.XFree(ctypes.cast(image, ctypes.c_void_p))
        if stride != 4 * self.width:
            raw = b"".join(raw[y * stride:y * stride + 4 * self.width] for y in range(self.height))
        return raw

    def rgb(self, raw):
        """The pixels of raw, three bytes each (red, green, blue)."""
        pixels = bytearray(3 * self.width * self.height)
        pixels[0::3], pixels[1::3], pixels[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return bytes(pixels)


_screen = None


def screen():
    global _screen
    if _screen is None:
        _screen = _Screen()
    return _screen


def write_png(path, width, height, pixels):
    """An 8-bit RGB PNG of the pixels; quick to write, since screens are mostly flat colour."""
    row = 3 * width
    raw = b"".join(b"\0" + pixels[y * row:(y + 1) * row] for y in range(height))

    def chunk(name, body):
        return struct.pack(">I", len(body)) + name + body + struct.pack(">I", zlib.crc32(name + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def shot(path):
    """The screen now, kept in path; answers its pixels with the screen's width and height."""
    s = screen()
    pixels = s.rgb(s.raw())
    write_png(path, s.width, s.height, pixels)
    return s.width, s.height, pixels


def masked(pixels, width, height, around):
    if not around:
        return pixels
    x, y = around
    left, right = max(0, x - 20), min(width - 1, x + 20)
    blank = bytes(3 * (right - left + 1))
    out = bytearray(pixels)
    for row in range(max(0, y - 20), min(height - 1, y + 20) + 1):
        out[3 * (row * width + left):3 * (row * width + right + 1)] = blank
    return bytes(out)


def still(quiet, bound, around=None, part=None):
    """The screen's pixels once what part(pixels) answers (the whole screen without it, the square
    around a position left out) has stayed the same for quiet seconds; None after bound seconds."""
    s = screen()
    deadline = time.monotonic() + bound
    previous, since = None, None
    while True:
        pixels = s.rgb(s.raw())
        now = time.monotonic()
        looked = masked(pixels, s.width, s.height, around)
        if part:
            looked = part(looked)
        if looked != previous:
            previous, since = looked, now
        elif now - since >= quiet:
            return pixels
        if now > deadline:
            return None
        time.sleep(POLL_INTERVAL)


def region(pixels, width, rectangle):
    left, top, right, bottom = rectangle
    return b"".join(pixels[3 * (y * width + left):3 * (y * width + right)] for y in range(top, bottom))


# A chosen tool's button is framed by an upright line on each side, as tall as the button: blue in
# a window that has the keyboard, grey in one that has not; no icon on the bar has so long a line of
# either. A document window shows its tool bar before its document is set up, with no tool chosen
# yet, and clicks on it would be lost.
CHOSEN_FRAMES = (b"\x4a\x7c\xb8", b"\x9a\x9a\x9a")
CHOSEN_FRAME_HEIGHT = 28


def framed_columns(pixels, width, rectangle):
    """The screen columns of the rectangle along which a chosen tool's frame runs."""
    left, top, right, bottom = rectangle
    tall = {}
    for y in range(top, bottom):
        row = pixels[3 * (y * width + left):3 * (y * width + right)]
        for frame in CHOSEN_FRAMES:
            at = row.find(frame)
            while at >= 0:
                if at % 3 == 0:
                    tall[frame, left + at // 3] = tall.get((frame, left + at // 3), 0) + 1
                at = row.find(frame, at + 1)
    return {column for (_, column), count in tall.items() if count >= CHOSEN_FRAME_HEIGHT}


def shows_chosen_tool(pixels, width, rectangle):
    return bool(framed_columns(pixels, width, rectangle))


# Half the width of the widest button of the tool bar, its pictures at their largest.
BUTTON_REACH = 30


def chosen_button(pixels, width, x, top, bottom):
    """Whether the tool bar's button at the screen column x, between the rows top and bottom, shows
    its tool chosen: framed on both sides of x, as only the chosen button is."""
    columns = framed_columns(pixels, width, (x - BUTTON_REACH, top, x + BUTTON_REACH + 1, bottom))
    return any(column < x for column in columns) and any(column > x for column in columns)


def chosen_tool(rectangle, bound):
    """Whether the screen's rectangle shows a chosen tool within bound seconds."""
    s = screen()
    deadline = time.monotonic() + bound
    while not shows_chosen_tool(s.rgb(s.raw()), s.width, rectangle):
        if time.monotonic() > deadline:
            return False
        time.sleep(POLL_INTERVAL)
    return True


def blue_cell(pixels, width):
    at = 0
    while (at := pixels.find(b"\x00\x00\xff", at)) >= 0 and at % 3:
        at += 1
    return None if at < 0 else (at // 3 % width + 4, at // 3 // width + 4)


def main(arguments):
    command, path = arguments[0], arguments[1]
    s = screen()
    if command == "region":
        print(hashlib.sha1(region(s.rgb(s.raw()), s.width, tuple(map(int, arguments[1:5])))).hexdigest())
        return 0
    if command == "shot":
        shot(path)
        return 0
    if command == "chosen-button":
        x, top, bottom = map(int, arguments[1:4])
        return 0 if chosen_button(s.rgb(s.raw()), s.width, x, top, bottom) else 1
    if command == "chosen-tool":
        return 0 if chosen_tool(tuple(map(int, arguments[1:5])), float(arguments[5])) else 1
    if command == "still":
        around = tuple(map(int, arguments[4:6])) if len(arguments) >= 6 else None
        pixels = still(float(arguments[2]), float(arguments[3]), around)
        if pixels is None:
            return 1
        write_png(path, s.width, s.height, pixels)
        return 0
    if command == "blue-cell":
        width, _, pixels = shot(path)
        cell = blue_cell(pixels, width)
        if cell is None:
            return 1
        print(*cell)
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
