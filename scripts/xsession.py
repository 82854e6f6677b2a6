"""The real timer on a virtual X display of its own, pressed with real X key events: what the
measuring scripts (key_burst, measure-cpu) share.

A key pressed before the main window shows is not taken (the greeting and the start splash come
first), so a script presses nothing before start_up() has seen the main window, and reports
nothing unless the log shows the start its V should have made.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

MAIN_WINDOW = "Cronometro versione"  # how the main window's caption begins
MESSAGE_BOX = "Cronometro Zanto"  # the caption of the timer's message boxes ("No joysticks!!!")
START_LINE = b"START>"  # how a race's start line begins in the log


class SessionError(RuntimeError):
    """The session did not reach the state a measurement needs; nothing is to be reported."""


class Keyboard:
    """Key presses through the X test extension, as a real keyboard makes them."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.display = ctypes.c_void_p(self.x11.XOpenDisplay(display_name.encode()))
        if not self.display:
            raise SessionError("cannot open " + display_name)

    def code(self, keysym):
        sym = self.x11.XStringToKeysym(keysym.encode())
        return self.x11.XKeysymToKeycode(self.display, ctypes.c_ulong(sym))

    def tap(self, keycode):
        """Down and up at once, flushed: the press is made now."""
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 0, 0)
        self.x11.XFlush(self.display)

    def press(self, keysym):
        """Down, a pause, up, as a finger does."""
        code = self.code(keysym)
        for down in (1, 0):
            self.xtst.XTestFakeKeyEvent(self.display, code, down, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.05)

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


class Session:
    """Xvfb on a free display and the program started in a scratch folder; close() ends both."""

    def __init__(self, program, width=1024, height=768, args=()):
        if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
            raise SessionError("Xvfb or xdotool is missing (scripts/setup installs them)")
        # Xvfb picks a free display itself and says which: no race with other sessions.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as said:
            number = said.readline().strip()
        self.work = tempfile.mkdtemp(prefix="zanto-measure-")
        self.zanto = None
        self.keyboard = None
        if not number.isdigit():
            self.close()
            raise SessionError("Xvfb did not start")
        self.display = f":{number}"
        self.counters_path = os.path.join(self.work, "counters")
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        ZANTO_COUNTERS_FILE=self.counters_path)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.zanto = subprocess.Popen([os.path.abspath(program), *args], cwd=self.work, env=self.env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.keyboard = Keyboard(self.display)

    def visible(self, caption_start):
        """Whether a window whose caption begins so is on the screen."""
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^" + caption_start],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return found.returncode == 0

    def running(self):
        return self.zanto is not None and self.zanto.poll() is None

    def start_up(self, seconds=90):
        """Answers the message boxes of the start (OK), and returns once the main window shows
        with its panels painted: the program is in its main loop, its first paint done."""
        deadline = time.monotonic() + seconds
        answered_at = None
        while not self.visible(MAIN_WINDOW):
            if not self.running():
                raise SessionError("the program ended before its main window showed")
            if time.monotonic() > deadline:
                raise SessionError(f"no main window after {seconds} s")
            # One Enter per box: another one would reach the main window, where it clicks the
            # focused button.
            box = self.visible(MESSAGE_BOX)
            if box and (answered_at is None or time.monotonic() - answered_at > 3):
                self.keyboard.press("Return")
                answered_at = time.monotonic()
            elif not box:
                answered_at = None
            time.sleep(0.1)
        while self.counters().get("panelPaints", 0) == 0:
            if not self.running() or time.monotonic() > deadline:
                raise SessionError("the main window's panels were never painted")
            time.sleep(0.1)

    def log(self):
        """The log as the program keeps it on disk while it runs (its journal), as bytes."""
        try:
            with open(os.path.join(self.work, "zanto.dat.journal"), "rb") as f:
                return f.read()
        except OSError:
            return b""

    def wait_for_start_line(self, seconds=10):
        """Returns once the log holds a start line; the V meant to make it was lost otherwise."""
        deadline = time.monotonic() + seconds
        while START_LINE not in self.log():
            if not self.running() or time.monotonic() > deadline:
                raise SessionError("V was not taken: the log has no start line")
            time.sleep(0.05)

    def archive(self):
        """zanto.dat as the program left it, as text."""
        try:
            with open(os.path.join(self.work, "zanto.dat"), "rb") as f:
                return f.read().decode("cp1252")
        except OSError:
            return ""

    def counters(self):
        """What the program counts on the screen (ZANTO_COUNTERS_FILE), written once a second."""
        for _ in range(5):
            try:
                with open(self.counters_path) as f:
                    counts = {k: int(v) for k, v in (line.split() for line in f if line.strip())}
            except (OSError, ValueError):
                return {}
            # The program rewrites the file in place; its sum tells a read caught mid-write.
            total = counts.pop("sum", None)
            if total is None or total == sum(counts.values()):
                return counts
        return {}

    def wait_for_exit(self, seconds=10):
        try:
            self.zanto.wait(timeout=seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        if self.keyboard is not None:
            self.keyboard.close()
        if self.zanto is not None and self.zanto.poll() is None:
            self.zanto.kill()
            self.zanto.wait()
        self.xvfb.send_signal(signal.SIGTERM)
        self.xvfb.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
