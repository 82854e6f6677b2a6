"""Headless Chromium driven through its DevTools protocol on a pipe (no network port of its own):
what the scoreboard's checks share. Pages are opened only on this machine's loopback."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


class BrowserError(RuntimeError):
    """The browser did not start or did not answer."""


# Headless, and quiet: the machine's network is closed, so nothing may reach out.
HEADLESS = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync"]


def chromium_command(profile, *arguments):
    """Chromium with a profile of its own; its sandbox refuses to run as root, and only then is
    it left out."""
    command = ["chromium", *HEADLESS, "--user-data-dir=" + profile, *arguments]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


def run_chromium(profile, *arguments, timeout=120):
    """One headless run (a print to PDF, a screenshot); fails with what Chromium said."""
    done = subprocess.run(chromium_command(profile, *arguments), capture_output=True,
                          timeout=timeout, check=False)
    if done.returncode != 0:
        raise BrowserError(done.stderr.decode(errors="replace"))


def print_to_pdf(html, pdf, profile):
    """The page printed as a teacher prints it from the browser: A4 as the sheet asks, without
    the browser's own header and footer."""
    run_chromium(profile, "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                 "file://" + os.path.abspath(html))


def pdf_pages(pdf):
    """The text of each page of an A4 PDF as pdftotext lays it out. A blank page inside stays,
    as the teacher would see it; a blank last page, which pdftotext's closing form feed also
    makes, is left out."""
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    if "(A4)" not in info:
        raise BrowserError(f"{pdf} is not A4:\n{info}")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                          check=True).stdout
    pages = text.split("\f")
    while pages and not pages[-1].strip():
        pages.pop()
    return pages


class Browser:
    def __init__(self, width=1920, height=1080):
        if shutil.which("chromium") is None:
            raise BrowserError("chromium is missing (scripts/setup installs it)")
        self.profile = tempfile.mkdtemp(prefix="zanto-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = chromium_command(self.profile, "--hide-scrollbars", "--mute-audio",
                                f"--window-size={width},{height}", "--remote-debugging-pipe",
                                "about:blank")

        def pipes_as_3_and_4():
            # Copies first: the pipes' own numbers may be 3 or 4 already.
            a, b = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.proc = subprocess.Popen(args, preexec_fn=pipes_as_3_and_4, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise BrowserError("no answer from chromium")
            import select
            ready, _, _ = select.select([self.from_browser], [], [], 0.5)
            if ready:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise BrowserError("chromium ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, seconds=20):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + seconds
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})

    def open(self, url, width, height, mobile=False):
        """A new tab of that size showing url; the calls that follow go to it."""
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.call("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def wait_for(self, expression, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.05)
        return False

    def screenshot(self, path):
        shot = self.call("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.call("Browser.close", session=False, seconds=5)
        except (BrowserError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
