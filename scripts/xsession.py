"""The real timer on a virtual X display of its own, pressed with real X key events: the one
test bed of every script that drives the real program (key_burst, measure-cpu, input_timing,
screenshot, folder_trouble, the Windows scripts under wine), the one way they start a virtual
display, and the one reader of the log's stop lines.

A key pressed before the main window shows is not taken (the greeting and the start splash come
first), so a script presses nothing before start_up() has seen the main window, and reports
nothing unless the log shows the start its V should have made.

Shell scripts use it as a command:
  xsession.py run [--screen WxH] COMMAND...
                                   runs COMMAND on a virtual display of its own (DISPLAY set,
                                   XVFB_PID the display server's process) and ends the display
                                   after it; exits as COMMAND did
and, on $DISPLAY:
  xsession.py key NAME...          presses and lets go of each key (X key names)
  xsession.py click X Y            a left click at a point of the screen
  xsession.py wait-window CAPTION [SECONDS]
                                   returns once a window whose caption begins so shows
  xsession.py schedule ITEM...     AT:KEY presses KEY (or click@X,Y in the main window) AT seconds
                                   after the schedule's start and prints "KEY seconds";
                                   window:CAPTION waits for that window and starts the clock again
"""
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MAIN_WINDOW = "Cronometro versione"  # how the main window's caption begins
MESSAGE_BOX = "Cronometro Zanto"  # the caption of the timer's message boxes ("No joysticks!!!")
START_LINE = b"START>"  # how a race's start line begins in the log
# A stop line: the finisher's number and the time, minutes only from a minute on.
STOP_LINE = re.compile(r"STOP\s*(\d+)\]\s+(?:(\d+):)?(\d+\.\d\d)")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def stops_of_races(text):
    """Stop times in seconds, one list per race (a race begins at its start line); stops before
    the first start line belong to no race."""
    races = []
    for line in text.splitlines():
        if line.startswith(START_LINE.decode()):
            races.append([])
        m = STOP_LINE.match(line)
        if m and races:
            races[-1].append((int(m.group(2)) * 60 if m.group(2) else 0) + float(m.group(3)))
    return races


def stop_times(text):
    """Every stop line's time in seconds, in the log's order."""
    times = []
    for line in text.splitlines():
        m = STOP_LINE.match(line)
        if m:
            times.append((int(m.group(2)) * 60 if m.group(2) else 0) + float(m.group(3)))
    return times


def seed_working_folder(work):
    """The shipped pictures, sounds and texts, as scripts/run puts them beside the archive."""
    assets = os.path.join(ROOT, "assets")
    for name in os.listdir(assets):
        path = os.path.join(assets, name)
        if os.path.isfile(path) and not name.endswith(".py"):
            shutil.copy(path, work)


def window_visible(caption_start, env=None):
    """Whether a window whose caption begins so is on the screen."""
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^" + caption_start],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return found.returncode == 0


def wait_for_window(caption_start, seconds=60, env=None):
    """Returns once a window whose caption begins so shows; False when none did in time."""
    deadline = time.monotonic() + seconds
    while not window_visible(caption_start, env):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


def moment_when(condition, seconds, step=0.01):
    """The moment the condition first held, or None when it did not within the time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return time.monotonic()
        time.sleep(step)
    return None


class SessionError(RuntimeError):
    """The session did not reach the state a measurement needs; nothing is to be reported."""


def _end_with_parent():
    """In the display server's process before it starts: it ends when the script that started
    it does, however the script ends (a test's timeout kills it)."""
    libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class VirtualDisplay:
    """Xvfb on a free display of its own, taking connections once made: Xvfb picks the display
    itself and names it only when it is ready (-displayfd), so no one sleeps waiting for it and
    no two sessions race for a number. Ctrl+C at the terminal reaches the programs on it, not
    the display, which lasts until close() ends it after them."""

    def __init__(self, width=1280, height=1024):
        if shutil.which("Xvfb") is None:
            raise SessionError("Xvfb is missing (scripts/setup installs it)")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_end_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as said:
            number = said.readline().strip()
        if not number.isdigit():
            self.close()
            raise SessionError("Xvfb did not start")
        self.name = f":{number}"

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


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
        self.delay = 0.0  # how long the last timed press took to reach the server
        self.widest = 0.0  # the longest a timed press took

    def code(self, keysym):
        sym = self.x11.XStringToKeysym(keysym.encode())
        return self.x11.XKeysymToKeycode(self.display, ctypes.c_ulong(sym))

    def tap(self, keycode):
        """Down and up at once, flushed: the press is made now."""
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 0, 0)
        self.x11.XFlush(self.display)

    def timed_tap(self, keysym, modifier=None):
        """Presses and lets go, with a modifier held around it; returns the moment of the press
        as the presser made it. The server stamps the press between that moment and the end of
        a sync, which `delay` keeps."""
        if modifier:
            self.xtst.XTestFakeKeyEvent(self.display, self.code(modifier), 1, 0)
        key = self.code(keysym)
        pressed = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, key, 1, 0)
        self.x11.XSync(self.display, 0)
        self.delay = time.monotonic() - pressed
        self.widest = max(self.widest, self.delay)
        self.xtst.XTestFakeKeyEvent(self.display, key, 0, 0)
        if modifier:
            self.xtst.XTestFakeKeyEvent(self.display, self.code(modifier), 0, 0)
        self.x11.XFlush(self.display)
        return pressed

    def click(self, x, y):
        """A left click at a point of the screen."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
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
    """Xvfb on a free display and the program started in a scratch folder; close() ends both.
    Without a program, start() starts it later (what must watch the display from the first
    moment is set up in between); assets=True seeds the folder with the shipped files."""

    def __init__(self, program=None, width=1024, height=768, assets=False, args=()):
        self.keep = False  # the working folder stays after close(), to be looked at
        self.args = list(args)  # the program's options
        if shutil.which("xdotool") is None:
            raise SessionError("xdotool is missing (scripts/setup installs it)")
        self.screen = VirtualDisplay(width, height)
        self.xvfb = self.screen.process
        self.display = self.screen.name
        self.work = tempfile.mkdtemp(prefix="zanto-measure-")
        self.zanto = None
        self.keyboard = None
        if assets:
            seed_working_folder(self.work)
        self.counters_path = os.path.join(self.work, "counters")
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        ZANTO_COUNTERS_FILE=self.counters_path)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        if program is not None:
            self.start(program)

    def start(self, program, stdout=subprocess.DEVNULL):
        self.zanto = subprocess.Popen([os.path.abspath(program), *self.args], cwd=self.work,
                                      env=self.env, stdout=stdout, stderr=subprocess.DEVNULL)
        self.keyboard = Keyboard(self.display)

    def visible(self, caption_start):
        """Whether a window whose caption begins so is on the screen."""
        return window_visible(caption_start, self.env)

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
        if self.zanto is None:
            return True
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
        self.screen.close()
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def click_in_main_window(keyboard, x, y):
    """A left click at a point of the main window, from its top-left corner."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + MAIN_WINDOW],
                           capture_output=True, text=True).stdout.split()
    if not found:
        raise SessionError("no main window to click in")
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[-1]],
                           capture_output=True, text=True).stdout
    where = dict(line.split("=", 1) for line in shell.split())
    keyboard.click(int(where["X"]) + x, int(where["Y"]) + y)


def run_schedule(keyboard, items):
    """AT:KEY presses KEY AT seconds after the schedule's (last) start and prints each press's
    moment; KEY click@X,Y clicks in the main window; window:CAPTION waits for such a window
    (60 s at most) and starts the schedule's clock again."""
    start = time.monotonic()
    for item in items:
        if item.startswith("window:"):
            if not wait_for_window(item[len("window:"):]):
                raise SessionError(f"no window {item[len('window:'):]!r}")
            start = time.monotonic()
            continue
        at, key = item.split(":", 1)
        while time.monotonic() < start + float(at):
            time.sleep(0.0005)
        if key.startswith("click@"):
            x, y = key[len("click@"):].split(",")
            click_in_main_window(keyboard, int(x), int(y))
        else:
            keyboard.tap(keyboard.code(key))
        print(f"{key} {time.monotonic() - start:.4f}", flush=True)


def run_on_display(argv):
    """run [--screen WxH] [--] COMMAND...: COMMAND on a virtual display of its own; its exit
    status. A signal that ends this script reaches COMMAND first."""
    width, height = 1280, 1024
    if argv[:1] == ["--screen"]:
        width, height = (int(n) for n in argv[1].split("x"))
        argv = argv[2:]
    if argv[:1] == ["--"]:
        argv = argv[1:]
    if not argv:
        sys.exit(__doc__)
    with VirtualDisplay(width, height) as screen:
        env = dict(os.environ, DISPLAY=screen.name, XVFB_PID=str(screen.process.pid))
        env.pop("WAYLAND_DISPLAY", None)
        command = subprocess.Popen(argv, env=env)
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, lambda received, _: command.send_signal(received))
        status = command.wait()
    return status if status >= 0 else 128 - status


def main(argv):
    if len(argv) < 1 or argv[0] not in ("run", "key", "click", "wait-window", "schedule"):
        sys.exit(__doc__)
    if argv[0] == "run":
        sys.exit(run_on_display(argv[1:]))
    if argv[0] == "wait-window":
        seconds = float(argv[2]) if len(argv) > 2 else 60
        sys.exit(0 if wait_for_window(argv[1], seconds) else 1)
    keyboard = Keyboard(os.environ.get("DISPLAY", ""))
    try:
        if argv[0] == "key":
            for name in argv[1:]:
                keyboard.tap(keyboard.code(name))
        elif argv[0] == "click":
            keyboard.click(int(argv[1]), int(argv[2]))
        else:
            run_schedule(keyboard, argv[1:])
    except SessionError as error:
        sys.exit(f"xsession: {error}")
    finally:
        keyboard.close()


if __name__ == "__main__":
    main(sys.argv[1:])
