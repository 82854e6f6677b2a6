#!/usr/bin/env python3
"""scripts/key_burst against a stand-in for the timer (fake_zanto.py) on a virtual display: it
presses nothing before the main window shows, and reports nothing when no start line came."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
KEY_BURST = os.path.join(HERE, "..", "..", "scripts", "key_burst")
FAKE = os.path.join(HERE, "fake_zanto.py")


def key_burst(presses, **fake_settings):
    """Runs key_burst on the stand-in; returns its exit code, its output and what the stand-in
    heard, in order."""
    with tempfile.TemporaryDirectory() as folder:
        record = os.path.join(folder, "heard")
        env = dict(os.environ, ZANTO=FAKE, FAKE_ZANTO_RECORD=record, **fake_settings)
        run = subprocess.run([sys.executable, KEY_BURST, str(presses), "20"], env=env,
                             capture_output=True, text=True, timeout=120)
        heard = []
        if os.path.exists(record):
            with open(record) as f:
                heard = f.read().split()
        return run.returncode, run.stdout + run.stderr, heard


class KeyBurst(unittest.TestCase):
    def test_presses_only_once_the_main_window_shows(self):
        # Shown later than any fixed wait for the splash would allow for.
        code, said, heard = key_burst(3, FAKE_ZANTO_WINDOW_DELAY="7")
        self.assertEqual(heard, ["v", "s", "s", "s", "f"], said)
        self.assertEqual(code, 0, said)
        self.assertIn("presses logged: 3 of 3", said)

    def test_reports_nothing_when_the_log_has_no_start_line(self):
        code, said, heard = key_burst(3, FAKE_ZANTO_LOSE_V="1")
        self.assertEqual(heard[:1], ["v"], said)
        self.assertNotEqual(code, 0, said)
        self.assertNotIn("error", said.replace("key_burst:", ""))
        self.assertIn("no start line", said)


if __name__ == "__main__":
    unittest.main()
