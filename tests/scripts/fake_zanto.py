#!/usr/bin/env python3
"""A stand-in for the timer on an X display, for the measuring scripts' tests: its "No
joysticks!!!" box first (closed by Enter), its main window only FAKE_ZANTO_WINDOW_DELAY seconds
later, then V starts (a start line in the journal), S stops and F saves zanto.dat and ends. Keys
reach it only while one of its windows shows, as with the real program. With FAKE_ZANTO_LOSE_V
set it never starts, as when the V went nowhere. Writes what it heard to FAKE_ZANTO_RECORD.
"""
import ctypes
import ctypes.util
import os
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, event: 0)
x11.XSetErrorHandler(ignore_errors)

KEY_PRESS, KEY_PRESS_MASK = 2, 1
display = ctypes.c_void_p(x11.XOpenDisplay(None))
root = x11.XDefaultRootWindow(display)
codes = {name: x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
         for name in ("Return", "v", "s", "f")}


def window(caption):
    w = x11.XCreateSimpleWindow(display, root, 0, 0, 1024, 768, 0, 0, 0xffffff)
    x11.XStoreName(display, w, caption.encode())
    x11.XSelectInput(display, w, KEY_PRESS_MASK)
    x11.XMapWindow(display, w)
    x11.XSync(display, 0)
    time.sleep(0.2)
    x11.XSetInputFocus(display, w, 1, 0)  # RevertToPointerRoot, now
    x11.XFlush(display)
    return w


def keys():
    """The keys pressed since the last call, by name."""
    event = ctypes.create_string_buffer(192)
    pressed = []
    while x11.XPending(display):
        x11.XNextEvent(display, event)
        if int.from_bytes(event.raw[0:4], "little") == KEY_PRESS:
            code = int.from_bytes(event.raw[84:88], "little")
            pressed += [name for name, c in codes.items() if c == code]
    return pressed


work = os.getcwd()
record = open(os.environ["FAKE_ZANTO_RECORD"], "a")
box = window("Cronometro Zanto")
while "Return" not in keys():
    time.sleep(0.01)
x11.XDestroyWindow(display, box)
x11.XSync(display, 0)
keys()  # whatever came meanwhile went to no window of ours
time.sleep(float(os.environ.get("FAKE_ZANTO_WINDOW_DELAY", "0")))
keys()
window("Cronometro versione 4.0 di prova")
with open(os.environ["ZANTO_COUNTERS_FILE"], "w") as counters:
    counters.write("presents 12\npanelPaints 12\n")
log = ""
stops = 0
while True:
    for key in keys():
        record.write(key + "\n")
        record.flush()
        if key == "v" and not os.environ.get("FAKE_ZANTO_LOSE_V"):
            log += "START>16-12-2026 08:00:00\r\n"
            with open(os.path.join(work, "zanto.dat.journal"), "wb") as journal:
                journal.write(log.encode("cp1252"))
        elif key == "s":
            stops += 1
            log += f"STOP{stops:3d}]     1.00\r\n"
        elif key == "f":
            with open(os.path.join(work, "zanto.dat"), "wb") as archive:
                archive.write((log + "\r\n").encode("cp1252"))
            raise SystemExit(0)
    time.sleep(0.005)
