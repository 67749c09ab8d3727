#!/usr/bin/env python3
"""Drives a running program with real X input and measures how long its GUI does not answer.

    x_stall_probe.py PID "NAME|ACTION ACTION ..." ...

Each argument is one step: its actions are done in order (an action is X,Y[,BUTTON[,COUNT]] or
key:NAME[,COUNT] as in tools/click_screen.py); the last one is the step's own, the ones before it
prepare it (a scroll to the button, say) and are let settle first. From the press of the last
action on, the program's main window is pinged every 10 ms (_NET_WM_PING, which the window's GUI
thread answers when it turns its event loop) and the screen's updates are watched (XDAMAGE on the
process's windows) until the screen settled: no update larger than a text line for 0.6 s, at least
1.5 s after the press, at most 12 s. Prints per step one line:

    step NAME stall MS shown MS rss MB cpu MS

stall: the longest time a ping went unanswered (a ping that was still open at the end counts up
to the end); shown: from the press to the last large screen update; rss: the program's resident
set once settled; cpu: the time the program's GUI thread spent on a processor from the press
until settled (its scheduler statistics), which a loaded machine does not stretch as it stretches
the stall. The display comes from DISPLAY; the window is the mapped one whose _NET_WM_PID
is PID and whose title is "Quibex Kelmarith". XTEST, XDAMAGE and XFIXES come with the X libraries
of x11-utils, read through ctypes (no development packages needed).
"""
import ctypes
import select
import sys
import time

PING_INTERVAL = 0.010
QUIET = 0.6
LEAST = 1.5
MOST = 12.0
# An update smaller than this (pixels) is a text line's, a caret's or a clock's, not the page's.
LARGE_UPDATE = 20000

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
DAMAGE_REPORT_BOUNDING_BOX = 2


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class DamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int), ("timestamp", ctypes.c_ulong),
                ("area", Rectangle), ("geometry", Rectangle)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("damage", DamageNotify), ("pad", ctypes.c_long * 24)]


# Xlib's default handler ends the process on an error; a window that closes while it is being
# looked at (the designer) gives one, which is no fault here.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


class Display:
    def __init__(self):
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = xtest = ctypes.CDLL("libXtst.so.6")
        self.xdamage = xdamage = ctypes.CDLL("libXdamage.so.1")
        vp, ul, c_int = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        x11.XOpenDisplay.restype = vp
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XFlush", "XPending", "XConnectionNumber", "XCloseDisplay"):
            getattr(x11, name).argtypes = [vp]
        x11.XDefaultRootWindow.argtypes = [vp]
        x11.XDefaultRootWindow.restype = ul
        x11.XInternAtom.argtypes = [vp, ctypes.c_char_p, c_int]
        x11.XInternAtom.restype = ul
        x11.XSelectInput.argtypes = [vp, ul, ctypes.c_long]
        x11.XNextEvent.argtypes = [vp, ctypes.POINTER(Event)]
        x11.XSendEvent.argtypes = [vp, ul, c_int, ctypes.c_long, ctypes.POINTER(Event)]
        x11.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul), ctypes.POINTER(ctypes.POINTER(ul)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XGetWindowProperty.argtypes = [vp, ul, ul, ctypes.c_long, ctypes.c_long, c_int, ul, ctypes.POINTER(ul),
                                           ctypes.POINTER(c_int), ctypes.POINTER(ul), ctypes.POINTER(ul),
                                           ctypes.POINTER(ctypes.c_void_p)]
        x11.XFree.argtypes = [vp]
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ul
        x11.XKeysymToKeycode.argtypes = [vp, ul]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        xtest.XTestFakeMotionEvent.argtypes = [vp, c_int, c_int, c_int, ul]
        xtest.XTestFakeButtonEvent.argtypes = [vp, ctypes.c_uint, c_int, ul]
        xtest.XTestFakeKeyEvent.argtypes = [vp, ctypes.c_uint, c_int, ul]
        xdamage.XDamageQueryExtension.argtypes = [vp, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
        xdamage.XDamageCreate.argtypes = [vp, ul, c_int]
        xdamage.XDamageCreate.restype = ul
        xdamage.XDamageSubtract.argtypes = [vp, ul, ul, ul]

        x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler(ctypes.cast(ERROR_HANDLER, ctypes.c_void_p))
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("x_stall_probe: cannot open the display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.atom = lambda name: x11.XInternAtom(self.display, name.encode(), 0)
        event_base, error_base = c_int(), c_int()
        if not xdamage.XDamageQueryExtension(self.display, ctypes.byref(event_base), ctypes.byref(error_base)):
            sys.exit("x_stall_probe: the display has no DAMAGE extension")
        self.damage_notify = event_base.value
        # One damage object per window of the process: the root window's does not see what a
        # client draws into its own windows.
        self.damages = {}
        # The ping's answer goes to the root window, to the clients watching its structure.
        x11.XSelectInput(self.display, self.root, STRUCTURE_NOTIFY_MASK)
        self.fd = x11.XConnectionNumber(self.display)
        self.protocols = self.atom("WM_PROTOCOLS")
        self.ping = self.atom("_NET_WM_PING")

    def property(self, window, name, kind):
        actual, fmt, count, after, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.x11.XGetWindowProperty(self.display, window, self.atom(name), 0, 1024, 0, kind, ctypes.byref(actual),
                                       ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                       ctypes.byref(data)) != 0 or not data.value:
            return None
        try:
            if fmt.value == 32:
                return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
            return ctypes.string_at(data, count.value)
        finally:
            self.x11.XFree(data)

    def windows(self, window=None):
        window = window or self.root
        root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                                   ctypes.byref(count)):
            return []
        found = list(children[:count.value])
        if children:
            self.x11.XFree(children)
        return found + [w for child in found for w in self.windows(child)]

    def process_windows(self, pid):
        cardinal = 6
        return [window for window in self.windows() if self.property(window, "_NET_WM_PID", cardinal) == [pid]]

    def main_window(self, pid, title=b"Quibex Kelmarith"):
        utf8 = self.atom("UTF8_STRING")
        for window in self.process_windows(pid):
            if self.property(window, "_NET_WM_NAME", utf8) == title:
                return window
        return None

    def watch_updates(self, pid):
        """Watches the screen updates of every window the process has now."""
        for window in self.process_windows(pid):
            if window not in self.damages:
                self.damages[window] = self.xdamage.XDamageCreate(self.display, window, DAMAGE_REPORT_BOUNDING_BOX)

    def send_ping(self, window, number):
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = self.protocols
        event.client.format = 32
        event.client.data[0] = self.ping
        event.client.data[1] = number
        event.client.data[2] = window
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)

    def events(self, timeout):
        """The pending events (after waiting up to timeout seconds for one), each with its arrival time."""
        if not self.x11.XPending(self.display):
            select.select([self.fd], [], [], max(0.0, timeout))
        arrived = []
        while self.x11.XPending(self.display):
            event = Event()
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            arrived.append((time.monotonic(), event))
        return arrived

    def act(self, action):
        """Does one action; returns the moment its press went out."""
        if action.startswith("key:"):
            name, _, count = action[4:].partition(",")
            code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
            if not code:
                sys.exit("x_stall_probe: no key " + name)
            pressed = time.monotonic()
            for _ in range(int(count or 1)):
                self.xtest.XTestFakeKeyEvent(self.display, code, 1, 0)
                self.xtest.XTestFakeKeyEvent(self.display, code, 0, 0)
                self.x11.XFlush(self.display)
            return pressed
        x, y, button, count = ([int(v) for v in action.split(",")] + [1, 1])[:4]
        self.xtest.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.1)
        pressed = time.monotonic()
        for _ in range(count):
            self.xtest.XTestFakeButtonEvent(self.display, button, 1, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.02)
            self.xtest.XTestFakeButtonEvent(self.display, button, 0, 0)
            self.x11.XFlush(self.display)
        return pressed


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def gui_thread_cpu_seconds(pid):
    # The main thread's id is the process's; the first field is its time on a processor in ns.
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as stat:
        return int(stat.read().split()[0]) / 1e9


def measure(display, pid, window, pressed):
    """Pings from the press on until the screen settled; returns (stall, shown) in ms."""
    sent = {}
    next_window_look = pressed
    answered = {}
    number = 0
    last_large = pressed
    next_ping = pressed
    while True:
        now = time.monotonic()
        if now >= next_ping:
            number += 1
            sent[number] = now
            display.send_ping(window, number)
            next_ping = now + PING_INTERVAL
        if now >= next_window_look:
            # A page that opens in a window of its own (the designer) is watched once it is there.
            display.watch_updates(pid)
            next_window_look = now + 0.25
        for arrived, event in display.events(next_ping - time.monotonic()):
            if event.type == CLIENT_MESSAGE and event.client.data[0] == display.ping:
                number_answered = event.client.data[1]
                if number_answered in sent and number_answered not in answered:
                    answered[number_answered] = arrived
            elif event.type == display.damage_notify:
                area = event.damage.area
                if area.width * area.height >= LARGE_UPDATE:
                    last_large = arrived
                display.xdamage.XDamageSubtract(display.display, event.damage.damage, 0, 0)
        now = time.monotonic()
        open_pings = [n for n in sent if n not in answered and now - sent[n] > 0.05]
        settled = now - pressed >= LEAST and now - last_large >= QUIET and not open_pings
        if settled or now - pressed >= MOST:
            break
    end = time.monotonic()
    stall = max(answered.get(n, end) - sent[n] for n in sent)
    return stall * 1000, (last_large - pressed) * 1000


def main(arguments):
    pid = int(arguments[0])
    display = Display()
    window = None
    for _ in range(200):
        window = display.main_window(pid)
        if window:
            break
        time.sleep(0.05)
    if not window:
        sys.exit("x_stall_probe: no window of process %d" % pid)
    for step in arguments[1:]:
        name, _, actions = step.partition("|")
        actions = actions.split()
        for action in actions[:-1]:
            display.act(action)
            time.sleep(0.8)
        display.events(0)
        cpu_before = gui_thread_cpu_seconds(pid)
        pressed = display.act(actions[-1])
        stall, shown = measure(display, pid, window, pressed)
        cpu = (gui_thread_cpu_seconds(pid) - cpu_before) * 1000
        print("step %s stall %.0f shown %.0f rss %.1f cpu %.0f" % (name.replace(" ", "-"), stall, shown, resident_mb(pid), cpu),
              flush=True)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1:])
