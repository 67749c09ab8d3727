#!/usr/bin/env python3
"""Clicks mouse buttons at points of an X display: click_screen.py X,Y[,BUTTON[,COUNT]] ...

An argument key:NAME[,COUNT] presses a key instead (an X key name: Tab, Return, Escape, space,
a letter; shift+NAME with Shift held), e.g. key:Tab,5 key:Return walks five controls on and
presses the fifth.

BUTTON is 1 (left, the default), 4 (wheel up) or 5 (wheel down); COUNT repeats it (default 1),
e.g. 700,400,5,10 turns the wheel ten steps down over that point. The display comes from DISPLAY. The clicks go through the XTEST extension, as a real mouse's
would; libXtst comes with x11-utils. Each click is followed by a short pause so that an opening
page can finish its animation before the next click.
"""
import ctypes
import sys
import time


def main(points):
    x11 = ctypes.CDLL("libX11.so.6")
    xtest = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("click_screen: cannot open the display")
    for point in points:
        if point.startswith("key:"):
            press_key(x11, xtest, display, point[4:])
            continue
        x, y, button, count = ([int(v) for v in point.split(",")] + [1, 1])[:4]
        xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
        x11.XFlush(display)
        time.sleep(0.1)
        for _ in range(count):
            xtest.XTestFakeButtonEvent(display, button, 1, 0)
            xtest.XTestFakeButtonEvent(display, button, 0, 0)
            x11.XFlush(display)
            time.sleep(0.05)
        time.sleep(0.8)
    x11.XCloseDisplay(display)


def press_key(x11, xtest, display, spec):
    name, _, count = spec.partition(",")
    shift = name.startswith("shift+")
    if shift:
        name = name[len("shift+"):]
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    shift_code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Shift_L"))
    if not code:
        sys.exit("click_screen: no key " + name)
    for _ in range(int(count or 1)):
        if shift:
            xtest.XTestFakeKeyEvent(display, shift_code, 1, 0)
        xtest.XTestFakeKeyEvent(display, code, 1, 0)
        xtest.XTestFakeKeyEvent(display, code, 0, 0)
        if shift:
            xtest.XTestFakeKeyEvent(display, shift_code, 0, 0)
        x11.XFlush(display)
        time.sleep(0.15)
    time.sleep(0.6)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
