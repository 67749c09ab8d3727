#!/usr/bin/env python3
"""Clicks mouse buttons at points of an X display: click_screen.py X,Y[,BUTTON[,COUNT]] ...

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

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("click_screen: cannot open the display")
    for point in points:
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


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
