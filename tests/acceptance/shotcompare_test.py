"""shotcompare.py over planted runs: equal screens pass; a changed pixel, a missing screen and a
change outside the run-to-run noise are named and fail; a change inside the noise passes."""
import os
import subprocess
import sys
import tempfile

import driver

HERE = os.path.dirname(os.path.abspath(__file__))


def screen(folder, name, changed=()):
    """A 40 x 30 grey screen with the given pixels white."""
    data = bytearray(b"\x80\x80\x80\x00" * 40 * 30)
    for x, y in changed:
        data[(y * 40 + x) * 4:(y * 40 + x) * 4 + 3] = b"\xff\xff\xff"
    os.makedirs(folder, exist_ok=True)
    driver.Picture(40, 30, bytes(data)).save_png(os.path.join(folder, name))


def compare(root, before, after, before_again=None, after_again=None):
    command = [sys.executable, os.path.join(HERE, "shotcompare.py"), os.path.join(root, before),
               os.path.join(root, after)]
    if before_again:
        command += ["--before-again", os.path.join(root, before_again)]
    if after_again:
        command += ["--after-again", os.path.join(root, after_again)]
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for run in ("before", "again", "after"):
            screen(os.path.join(root, run, "scene"), "01-still.png")
        screen(os.path.join(root, "before", "scene"), "02-clock.png", [(5, 5)])
        screen(os.path.join(root, "again", "scene"), "02-clock.png", [(6, 6)])
        screen(os.path.join(root, "after", "scene"), "02-clock.png", [(6, 5)])
        cases = [
            ("equal runs", ("before", "before"), 0, "2 pixel-equal"),
            ("a clock that moves, no noise run", ("before", "after"), 1, "02-clock.png: 2 pixels differ"),
            ("a clock inside its own noise", ("before", "after", "again"), 0, "1 differing only where"),
        ]
        for label, runs, status, words in cases:
            got, out = compare(root, *runs)
            if got != status or words not in out:
                failures.append("%s: status %d, output %r" % (label, got, out))
        # A second run of the new tree that matches the old one makes the screen equal.
        screen(os.path.join(root, "after2", "scene"), "01-still.png")
        screen(os.path.join(root, "after2", "scene"), "02-clock.png", [(5, 5)])
        got, out = compare(root, "before", "after", None, "after2")
        if got != 0 or "02-clock.png: pixel-equal to another run" not in out:
            failures.append("equal to a second run of the new tree: status %d, output %r" % (got, out))
        screen(os.path.join(root, "after", "scene"), "02-clock.png", [(20, 20)])
        screen(os.path.join(root, "after", "scene"), "03-new.png")
        got, out = compare(root, "before", "after", "again")
        for words in ("outside the run-to-run change", "03-new.png: only in the second tree"):
            if got != 1 or words not in out:
                failures.append("a change beyond the noise and a new screen: %r not in %r" % (words, out))
    for failure in failures:
        print(failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
