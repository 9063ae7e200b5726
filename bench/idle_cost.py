"""The processor time the video machine costs at rest in the real window (under Xvfb): the panel
untouched after its first start, in the video view and then in the DRO view, the stage still.
Prints each view's processor seconds per idle minute (the program's user and system time over a
measured stretch, scaled to a minute) and its share of one core.

    TARVO_BIN_DIR=build/release/bin /usr/bin/python3 bench/idle_cost.py [seconds]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "acceptance"))
from driver import Unit  # noqa: E402
from video_steps import first_start  # noqa: E402

DRO_VIEW = (185, 75)  # the second view-mode button; the unit starts in the video view


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick


def idle_minute(unit, seconds):
    time.sleep(3)  # the view settles
    cpu, wall = cpu_seconds(unit.program.pid), time.monotonic()
    time.sleep(seconds)
    used = cpu_seconds(unit.program.pid) - cpu
    elapsed = time.monotonic() - wall
    return 60 * used / elapsed, 100 * used / elapsed


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    unit = Unit("idle_cost", machine="video", artefacts=os.path.join("/tmp", "tarvo-idle-cost-%d" % os.getpid()))
    try:
        first_start(unit)
        print("idle cost: view, processor seconds per idle minute, share of a core")
        for name, button in (("video", None), ("DRO", DRO_VIEW)):
            if button:
                unit.touch(*button)
            time.sleep(2)
            unit.screenshot("%s-view" % name)
            per_minute, share = idle_minute(unit, seconds)
            print("%-6s %6.2f s a minute  %5.1f %%" % (name, per_minute, share))
    finally:
        unit.stop()
        unit.close()


if __name__ == "__main__":
    main()
