#!/usr/bin/env python3
"""red-pixels-sampler.py X Y SECONDS: for that long, reads the 41 x 41 box of the screen around
(X, Y) again and again and prints one line per reading: the seconds since the start and how many
pixels of a point's red the box held.

A pulse of a fifth of a second is missed by screenshot programs, whose start alone takes longer;
this reads the box straight from the X server of $DISPLAY, without holding the server.
"""
import ctypes
import ctypes.util
import sys
import time

BOX = 41
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1 & 0xFFFFFFFFFFFFFFFF)


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the colour masks.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


def channel(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    return (pixel & mask) >> shift


def main():
    x, y, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no display")
    root = x11.XDefaultRootWindow(display)
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        image = x11.XGetImage(display, root, x - BOX // 2, y - BOX // 2, BOX, BOX, ALL_PLANES, Z_PIXMAP)
        if not image:
            sys.exit("the box could not be read")
        im = image.contents
        if im.bits_per_pixel != 32:
            sys.exit("a screen of %d bits per pixel" % im.bits_per_pixel)
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        red = 0
        for row in range(im.height):
            line = raw[row * im.bytes_per_line:row * im.bytes_per_line + 4 * im.width]
            for column in range(im.width):
                pixel = int.from_bytes(line[4 * column:4 * column + 4], "little" if im.byte_order == 0 else "big")
                r, g, b = (channel(pixel, m) for m in (im.red_mask, im.green_mask, im.blue_mask))
                if r > 150 and g < 110 and b < 110:
                    red += 1
        x11.XFree(ctypes.cast(im.data, ctypes.c_void_p))
        x11.XFree(ctypes.cast(image, ctypes.c_void_p))
        print("%.3f %d" % (time.monotonic() - start, red), flush=True)
        time.sleep(0.01)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
