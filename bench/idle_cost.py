"""The processor time the video machine costs at rest in the real window (under Xvfb): the panel
untouched after its first start, in the video view and then in the DRO view; back in the video
view, the circle begun with the single edge tool (its search circle on the picture), then the
circle of the plate's largest hole measured (its points' marks on the picture); the stage still.
Prints each stretch's processor seconds per idle minute (the program's user and system time over a
measured stretch, scaled to a minute), its share of one core and the busiest threads' shares.

    TARVO_BIN_DIR=build/release/bin /usr/bin/python3 bench/idle_cost.py [seconds]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "acceptance"))
from driver import Unit  # noqa: E402
from driver import SCENE  # noqa: E402
from video_steps import CIRCLE_TOOL, SINGLE_EDGE, choose_tool, first_start, hole_edge_points  # noqa: E402

DRO_VIEW = (185, 75)  # the second view-mode button; the unit starts in the video view
VIDEO_VIEW = (66, 73)  # the first


def cpu_seconds(path):
    """User and system time of a /proc stat file, in seconds."""
    try:
        with open(path) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def threads(pid):
    """Each thread's name and processor seconds so far."""
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
        except OSError:
            continue
        out[tid] = (name, cpu_seconds("/proc/%d/task/%s/stat" % (pid, tid)))
    return out


def idle_minute(unit, seconds):
    """Seconds a minute and share of a core: the whole program, and thread by thread."""
    time.sleep(3)  # the view settles
    pid = unit.program.pid
    cpu, before, wall = cpu_seconds("/proc/%d/stat" % pid), threads(pid), time.monotonic()
    time.sleep(seconds)
    used = cpu_seconds("/proc/%d/stat" % pid) - cpu
    after = threads(pid)
    elapsed = time.monotonic() - wall
    by_thread = {}
    for tid, (name, now) in after.items():
        name = "main" if tid == str(pid) else name
        by_thread[name] = by_thread.get(name, 0.0) + now - before.get(tid, (name, 0.0))[1]
    busiest = sorted(by_thread.items(), key=lambda kv: -kv[1])[:3]
    return 60 * used / elapsed, 100 * used / elapsed, [(n, 100 * t / elapsed) for n, t in busiest]


def begin_circle(unit):
    """Back in the video view, the circle begun with the single edge tool, its ring on the edge."""
    unit.touch(*VIDEO_VIEW)
    time.sleep(1)
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)
    choose_tool(unit, SINGLE_EDGE)
    unit.hole = SCENE.largest_hole()
    inside = 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
    unit.places = hole_edge_points(unit.hole, 4, unit.hole.r - inside)
    unit.stage_to_mm(*unit.places[0])


def end_circle(unit):
    """The circle's four points taken and finished: their marks stay on the picture."""
    for i, (x, y) in enumerate(unit.places):
        unit.stage_to_mm(x, y)
        unit.take_point("edge point %d taken" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the circle in the list", lambda p: not unit.counter_shown(p) and unit.features_listed(p) > 0, 10)
    unit.stage_to_mm(unit.hole.x, unit.hole.y + unit.hole.r / 2)


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    unit = Unit("idle_cost", machine="video", artefacts=os.path.join("/tmp", "tarvo-idle-cost-%d" % os.getpid()))
    try:
        first_start(unit)
        print("idle cost: view, processor seconds per idle minute, share of a core")
        for name, action in (("video", None), ("DRO", lambda: unit.touch(*DRO_VIEW)),
                             ("search circle", lambda: begin_circle(unit)), ("circle marks", lambda: end_circle(unit))):
            if action:
                action()
            time.sleep(2)
            unit.screenshot("%s-view" % name.replace(" ", "-"))
            per_minute, share, busiest = idle_minute(unit, seconds)
            print("%-13s %6.2f s a minute  %5.1f %%   %s" % (name, per_minute, share,
                                                          ", ".join("%s %.1f %%" % b for b in busiest)))
    finally:
        unit.stop()
        unit.close()


if __name__ == "__main__":
    main()
