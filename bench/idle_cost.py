"""The processor time the video machines cost at rest in the real window (under Xvfb), with every
kind of marks the tools leave on the picture; the stage still.

video: the panel untouched after its first start, in the video view and then in the DRO view;
back in the video view, the circle begun with the single edge tool (its search circle on the
picture), the circle of the plate's largest hole measured with it (its four points' marks); the
multi-edge tool's automatic circle of hole A (sixteen marks, its two rings, the circle's readout);
a circle of three crosshair points (their marks under the crosshair's lines).
video-cnc: after homing, at M1, M2 and M3 a circle of the plate's hole right of the centre measured
with the single edge tool at four typed go-to positions, the stage left at the last: the circle
selected in the readout, its marks and the edge's marker on the picture.

Prints each stretch's processor seconds per idle minute (the program's user and system time over a
measured stretch, scaled to a minute), its share of one core, the busiest threads' shares and the
machine's load average; each case is measured in stretches back to back.

    TARVO_BIN_DIR=$PWD/build/release/bin /usr/bin/python3 bench/idle_cost.py [seconds] [stretches] [machine...]
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "acceptance"))
from cnc_steps import MACHINE, RESOLUTION, choose_magnification, home_at_start  # noqa: E402
from cnc_video import camera_focus  # noqa: E402
from driver import Hole, SCENE, Unit, step  # noqa: E402
from video_steps import CIRCLE_TOOL, SINGLE_EDGE, choose_tool, first_start, hole_edge_points  # noqa: E402

DRO_VIEW = (185, 75)  # the second view-mode button; the unit starts in the video view
VIDEO_VIEW = (66, 73)  # the first
MULTI_EDGE = (289, 389)  # in the tool box
PLAIN_CROSSHAIR = (281, 180)
CNC_HOLE = (650, 300, 40)  # scene pixels: the plate's hole right of the centre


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


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def idle_minute(unit, seconds):
    """Seconds a minute and share of a core: the whole program, and thread by thread."""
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


def measure(unit, name, seconds, stretches):
    time.sleep(3)  # the view settles
    unit.screenshot(name.replace(" ", "-"))
    for _ in range(stretches):
        per_minute, share, busiest = idle_minute(unit, seconds)
        print("%-22s %6.2f s a minute  %5.1f %%  load %-5s  %s" % (
            name, per_minute, share, load_average(), ", ".join("%s %.1f %%" % b for b in busiest)), flush=True)


def begin_circle(unit, tool):
    """The circle begun in the video view with the tool chosen in the crosshair's tool box."""
    choose_tool(unit, tool)
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)


def single_edge_circle(unit):
    """The largest hole's circle of four single edge points, the last taken where the stage stays."""
    for i, (x, y) in enumerate(unit.places):
        unit.stage_to_mm(x, y)
        unit.take_point("edge point %d taken" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the circle in the list", lambda p: not unit.counter_shown(p) and unit.features_listed(p) > 0, 10)


def multi_edge_circle(unit):
    """The multi-edge tool's automatic circle: ENTER with the crosshair inside hole A."""
    begin_circle(unit, MULTI_EDGE)
    px, py, _ = SCENE.HOLES[0]
    unit.stage_to_mm(*SCENE.mm(px, py))
    mark = unit.log.mark()
    unit.key("ENTER")
    unit.log.wait(r"^AutoCircle processed=16", 10, since=mark)


def crosshair_circle(unit):
    """Three crosshair points on hole A's edge, the last where the stage stays; FINISH."""
    begin_circle(unit, PLAIN_CROSSHAIR)
    px, py, r = SCENE.HOLES[0]
    x, y = SCENE.mm(px, py)
    k = SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
    for i, (ex, ey) in enumerate(hole_edge_points(Hole(x, y, r * k), 3)):
        unit.stage_to_mm(ex, ey)
        unit.take_point("crosshair point %d taken" % (i + 1), lambda: unit.key("ENTER"))
    mark = unit.log.mark()
    unit.key("FINISH")
    unit.log.wait(r"^Circle Result = 0", 10, since=mark)


def video(seconds, stretches):
    unit = Unit("idle_cost", machine="video", artefacts=tempfile.mkdtemp(prefix="tarvo-idle-cost-"))
    try:
        first_start(unit)
        hole = SCENE.largest_hole()
        inside = 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
        unit.places = hole_edge_points(hole, 4, hole.r - inside)

        def search_circle():
            unit.touch(*VIDEO_VIEW)
            time.sleep(1)
            unit.touch(*CIRCLE_TOOL)
            unit.wait_screen("the circle's screen", unit.counter_shown)
            choose_tool(unit, SINGLE_EDGE)
            unit.stage_to_mm(*unit.places[0])

        for name, action in (("video", None), ("DRO", lambda: unit.touch(*DRO_VIEW)),
                             ("search circle", search_circle),
                             ("single edge marks", lambda: single_edge_circle(unit)),
                             ("multi-edge marks", lambda: multi_edge_circle(unit)),
                             ("crosshair marks", lambda: crosshair_circle(unit))):
            if action:
                action()
            measure(unit, name, seconds, stretches)
    finally:
        unit.stop()
        unit.close()


def video_cnc(seconds, stretches):
    from cnc_zoom import goto, zoom_gain
    SCENE.MM_PER_COUNT = RESOLUTION
    unit = Unit("idle_cost_cnc", machine="video-cnc", artefacts=tempfile.mkdtemp(prefix="tarvo-idle-cost-cnc-"))
    try:
        home_at_start(unit)
        focus = round(camera_focus(unit))
        px, py, r = CNC_HOLE
        x, y = SCENE.mm(px, py)
        hole = Hole(x, y, r * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT)
        for index, label in enumerate(("M1", "M2", "M3")):
            step("%s: a circle of the hole, the stage left at its last point" % label)
            if index > 0:
                mark = unit.log.mark()
                choose_magnification(unit, label)
                unit.log.wait(r"^Zoom move completed", 20, since=mark)
            goto(unit, x, y, focus)
            unit.touch(*CIRCLE_TOOL)
            unit.wait_screen("the circle's screen", unit.counter_shown)
            if index == 0:
                choose_tool(unit, SINGLE_EDGE)
            inside = 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT / (1 + zoom_gain() * MACHINE.zoom[index])
            for i, (ex, ey) in enumerate(hole_edge_points(hole, 4, hole.r - inside)):
                goto(unit, ex, ey, focus)
                unit.take_point("%s edge point %d taken" % (label, i + 1), lambda: unit.key("ENTER"))
            mark = unit.log.mark()
            unit.key("FINISH")
            unit.log.wait(r"^Circle Result = 0", 10, since=mark)
            measure(unit, "%s circle selected" % label, seconds, stretches)
    finally:
        unit.stop()
        unit.close()


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    stretches = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    machines = sys.argv[3:] or ["video", "video-cnc"]
    print("idle cost: case, processor seconds per idle minute, share of a core, load average")
    for machine in machines:
        {"video": video, "video-cnc": video_cnc}[machine](seconds, stretches)


if __name__ == "__main__":
    main()
