"""The CNC operator's steps on the video-cnc machine and the stage's own account of what it did.

The simulated DSP stage logs each move's start and end, each jog and each zoom's end with its
clock and counts ("SimulatedStage: 1234 ms, X 5000 Y 5000 Z 5000: the move ends arrived"): that
is the stage's truth the scenarios check the program against. Stage counts and part millimetres
meet at the reference marks: after homing, part zero of each axis is its mark."""
import contextlib
import math
import os
import re
import time

from driver import SCREEN_LEFT, SCREEN_TOP, SOURCE, Failure, expect, figure, step, wait_until

MARK = 5000  # the simulated stage's reference mark on each axis, in counts
# Where scripts/machine puts the plate: its centre (scene 500, 400) at X and Y count 5000, its top
# in focus at Z 5000, on the marks.
PLATE = 5000
RESOLUTION = 0.0005  # mm a count, the unit's encoders
GOTO_KEY = "7"  # the bezel's 7 opens the go-to window on a CNC unit
EXTRA_TAB, PROGRAM_TAB, MEASURE_TAB = (388, 495), (607, 495), (718, 495)
MAG_BUTTON = (628, 42)
MAG_ROWS = {"M1": (628, 82), "M2": (628, 135), "M3": (628, 188)}
# The extra menu of the ready-made machine: go to a position, go to the feature, focus, jog up, jog down.
EXTRA_ICONS = {"goto": (176, 553), "focus": (336, 553), "jog up": (416, 553), "jog down": (496, 553)}
# The go-to window: its boxes, the Here and the Ok buttons.
GOTO_BOXES = {"X": (410, 214), "Y": (410, 244), "Z": (410, 274)}
GOTO_HERE, GOTO_OK = (516, 375), (277, 375)
# The focus star of the flat scene (platform/camera/DemoScene.h) in stage counts.
STAR = (3900 + PLATE, 2600 + PLATE)

TRACE = re.compile(r"^SimulatedStage: (-?\d+) ms, X (-?\d+) Y (-?\d+) Z (-?\d+): (.*)$")


class Machine:
    """The video-cnc machine's CNC settings as scripts/machine writes them (src/tarvo/MachineSettings.cpp)."""

    def __init__(self):
        with open(os.path.join(SOURCE, "src", "tarvo", "MachineSettings.cpp")) as f:
            text = f.read()

        def number(name):
            m = re.search(r"constexpr double %s = ([0-9.]+);" % name, text)
            expect(m, "the machine settings have no %s" % name)
            return float(m.group(1))

        self.velocity = number("kVelocity")  # mm/s
        self.acceleration = number("kAcceleration")  # mm/s^2
        m = re.search(r"kSoftFences\[kCncAxes\] = \{([^}]*)\}", text)
        self.fences = [float(v) for v in m.group(1).split(",")]
        m = re.search(r"kZoomPositions\[\] = \{([^}]*)\}", text)
        self.zoom = [int(v) for v in m.group(1).split(",")]

    def travel_seconds(self, mm):
        """A rest-to-rest move's time over the distance at the axis' velocity and acceleration."""
        mm = abs(mm)
        ramp = self.velocity ** 2 / self.acceleration
        if mm <= ramp:
            return 2 * math.sqrt(mm / self.acceleration)
        return 2 * self.velocity / self.acceleration + (mm - ramp) / self.velocity


MACHINE = Machine()


class StageLine:
    def __init__(self, m):
        self.ms = int(m.group(1))
        self.counts = (int(m.group(2)), int(m.group(3)), int(m.group(4)))
        self.what = m.group(5)


def stage_lines(unit, since=0):
    return [StageLine(m) for m in (TRACE.match(line) for line in unit.log.lines()[since:]) if m]


def wait_stage(unit, pattern, since, timeout=20):
    """The stage's first line after the mark whose account matches."""
    regex = re.compile(pattern)
    found = []

    def look():
        found[:] = [s for s in stage_lines(unit, since) if regex.search(s.what)]
        return bool(found)

    try:
        wait_until("the stage to say /%s/" % pattern, look, timeout)
    except Failure:
        raise Failure("the stage never said /%s/ (its last lines: %s): %s" % (
            pattern, [s.what for s in stage_lines(unit, since)][-4:], unit.screenshot("stage-silent")[1]))
    return found[0]


def part_mm(count):
    """Part millimetres of a stage count once the axis is homed on its mark."""
    return (count - MARK) * RESOLUTION


def home_at_start(unit):
    """The first start of the CNC unit: no touch calibration, the homing question answered Yes;
    each axis finds its reference mark. The stage's counts where the homing left it."""
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_box("begin the automatic homing sequence?")
    mark = unit.log.mark()
    unit.answer(0, "homing (Yes)")
    step("homing: each axis on its reference mark")
    last = mark
    for axis in (0, 1, 2):
        found = unit.log.wait(r"^FTO occurred on axis %d count = (-?\d+)" % axis, 60, since=mark)
        last = max(last, unit.log.seen)
        figure("reference mark of axis %d" % axis, "at count %s (the stage's mark %d)" % (found.group(1), MARK))
        expect(int(found.group(1)) == MARK, "axis %d homed at count %s" % (axis, found.group(1)))
    # The last axis' stop after its mark.
    at = wait_stage(unit, r"^the move ends", last, 20).counts
    unit.wait_main()
    timeouts = unit.log.has(r"Continuation zone timeout", mark)
    expect(not timeouts, "homing ran into the continuation zone's time-out: %s" % timeouts)
    # Each mark's stop is the one the homing asked for: a homing that succeeds writes no error line.
    errors = unit.log.has(r"ERROR", mark)
    expect(not errors, "the homing that succeeded logged %s" % errors[:3])
    figure("the stage after homing", "X %d Y %d Z %d counts: past the marks by %s mm (each search's stop)" % (
        at + (", ".join("%.4f" % part_mm(c) for c in at),)))
    return at


def goto_window_shown(p):
    """The go-to window: white around its Relative move box, which is white inside a black frame."""
    white = (255, 255, 255)
    return all(p.pixel(x, y) == white for x, y in ((205, 300), (250, 340), (447, 304))) and \
        p.pixel(435, 304) == (0, 0, 0)


def glyphs_in_box(p, name):
    """How many characters a go-to box shows: runs of columns with ink in it, left aligned."""
    cx, cy = GOTO_BOXES[name]
    count, inked = 0, False
    for x in range(cx - 48, cx + 48):
        ink = any(sum(p.pixel(x, y)) < 300 for y in range(cy - 8, cy + 9))
        count += ink and not inked
        inked = ink
    return count


def type_goto(unit, x=None, y=None, z=None, key=GOTO_KEY):
    """The go-to window opened (the bezel's 7), filled with where the stage stands (Here), the
    axes given typed on the keypad (part mm, absolute), then Ok. The wall clock of the Ok."""
    for attempt in range(3):
        unit.key(key)
        try:
            unit.wait_screen("the go-to window", goto_window_shown, 5)
            break
        except Failure:
            figure("the go-to key pressed again", attempt + 1)
    else:
        raise Failure("the go-to window does not open on the key %s: %s" % (key, unit.screenshot("no-goto")[1]))
    unit.touch(*GOTO_HERE)
    typed = {}
    for value, name in ((x, "X"), (y, "Y"), (z, "Z")):
        if value is None:
            continue
        unit.touch(*GOTO_BOXES[name])
        typed[name] = "%.4f" % value
        unit.type_number(typed[name])
    # The panel takes keys and touches in turn, so Ok reads the boxes after the last digit; the
    # screenshot waits for the digits drawn.
    unit.wait_screen("the typed %s in the go-to boxes" % typed,
                     lambda p: all(glyphs_in_box(p, n) == len(t) for n, t in typed.items()), 10)
    unit.screenshot("goto-typed")
    at = time.monotonic()
    unit.touch(*GOTO_OK)
    unit.wait_screen("the go-to window closed", lambda p: not goto_window_shown(p), 10)
    return at


def goto_and_wait(unit, x=None, y=None, z=None, timeout=30):
    """A typed go-to and the stage's account of it: (start line, end line)."""
    mark = unit.log.mark()
    type_goto(unit, x, y, z)
    start = wait_stage(unit, r"^a move starts to", mark, 10)
    end = wait_stage(unit, r"^the move ends", mark, timeout)
    return start, end


def chooser_shown(p):
    """The magnification chooser's rows hang below the pad's button."""
    return all(p.pixel(612, y)[:2] == (255, 255) for y in (100, 150, 205))


def choose_magnification(unit, label, opened=None):
    """The chooser opened from the pad's button and its row touched; opened, when given, judges
    the screen with the chooser open."""
    unit.touch(*MAG_BUTTON)
    p = unit.wait_screen("the magnification chooser", chooser_shown, 10)
    if opened:
        opened(p)
    unit.touch(*MAG_ROWS[label])


def extra_menu(unit):
    """The Extra tab: the machine's own icons in the bottom bar."""
    unit.touch(*EXTRA_TAB)
    unit.wait_screen("the extra menu", lambda p: p.count(lambda c: sum(c) < 200, (140, 525, 640, 60)) > 100, 10)


@contextlib.contextmanager
def holding(unit, where):
    """A touch held on the screen while the block runs."""
    left, top, _, _ = unit.panel
    unit.display.move(left + SCREEN_LEFT + where[0], top + SCREEN_TOP + where[1])
    unit.display.button(True)
    try:
        yield
    finally:
        unit.display.button(False)
