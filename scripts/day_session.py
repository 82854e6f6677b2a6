"""What the race-day scripts (race_day_plan, judge_page) share: xdotool on a Session's display, a
window's place on the screen, and the Windows program under wine driven like the Linux one."""
import os
import shutil
import subprocess
import time

from xsession import MAIN_WINDOW, Keyboard, SessionError

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DAY_WINDOW = "Giornata"


def xdotool(session, *arguments):
    return subprocess.run(["xdotool", *arguments], env=session.env, check=True,
                          capture_output=True, text=True).stdout


def window_box(session, caption):
    """x, y, width, height of the widest visible window whose caption begins so."""
    shapes = []
    for window in xdotool(session, "search", "--onlyvisible", "--name", "^" + caption).split():
        shell = xdotool(session, "getwindowgeometry", "--shell", window)
        shapes.append(dict(line.split("=") for line in shell.split() if "=" in line))
    if not shapes:
        raise SessionError(f"no window \"{caption}\"")
    g = max(shapes, key=lambda shape: int(shape.get("WIDTH", 0)))
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def click_day_window(session, x_units, y_units):
    """A click at a point of the race-day window given in dialog units (1.5 x 1.625 px)."""
    x, y, width, height = window_box(session, DAY_WINDOW)
    # A frame (wine's) lies around the client area, 212 x 340 units: its caption at the top.
    border = (width - (212 * 3 + 1) // 2) // 2
    top = height - (340 * 13 + 4) // 8 - border
    xdotool(session, "mousemove", str(x + border + int(x_units * 1.5)),
            str(y + top + int(y_units * 1.625)), "click", "1")
    time.sleep(0.3)


def start_under_wine(session, exe, args=(), stdout=subprocess.DEVNULL):
    """zanto.exe under wine with its options; returns once its main window shows, its boxes
    answered, and has the keyboard."""
    helpers = os.path.join(ROOT, "scripts", "wine-helpers.sh")
    # A prefix of its own without a window manager, made once (ZANTO_WINE_PREFIX names another).
    prefix = os.environ.get("ZANTO_WINE_PREFIX",
                            os.path.join(ROOT, "build-windows", "race-day-plan-prefix"))
    subprocess.run([helpers, "make_wine_prefix", prefix, "unmanaged"], check=True)
    session.env.update(WINEPREFIX=prefix, WINEDEBUG="-all",
                       WINEDLLOVERRIDES="winemenubuilder.exe=d")
    session.zanto = subprocess.Popen([shutil.which("wine"), os.path.abspath(exe), *args],
                                     cwd=session.work, env=session.env, stdout=stdout,
                                     stderr=subprocess.DEVNULL)
    session.keyboard = Keyboard(session.display)
    # Wine has no joystick, and its voice cannot speak: two boxes before the splash.
    for box, seconds in (("^Cronometro Zanto$", "90"), ("^COM Error$", "20")):
        subprocess.run([helpers, "wine_answer_box", box, seconds], env=session.env, check=True)
    deadline = time.monotonic() + 60
    while not session.visible(MAIN_WINDOW):
        if not session.running() or time.monotonic() > deadline:
            raise SessionError("zanto.exe showed no main window")
        time.sleep(0.1)
    main = xdotool(session, "search", "--onlyvisible", "--name", "^" + MAIN_WINDOW).split()[0]
    xdotool(session, "windowfocus", "--sync", main)
    time.sleep(1.5)
