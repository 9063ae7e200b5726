"""Optical-edge machine (two-dimensional, X and Y moved by hand, the board's optical edge sensor
over the plate): on the fresh unit, and again once the operator has taught the edge (ENTER with
the sensor over the plate, ENTER over the back light), a line of the plate's straight left edge is
measured by crossing it with the stage at four heights (drags back and forth), each crossing a
point. The line's position and angle agree with the scene, and on the printed page the angle ends
where the lengths of its column end.

Tolerance: a drag moves the stage one window pixel (10 counts, 0.005 mm) a step, and the sensor
reports a crossing at the first position past the edge, so each point lies up to one step past the
edge, on the plate going onto it, on the back light coming off it: 0.005 mm on the position,
atan(0.005 mm / the points' span) on the angle."""
import math
import re
import time

from driver import SCENE, expect, figure, near, report_features, report_numbers_short_of_their_bars, run, step
from setup_restart import SUPERVISOR_PAGE, enter_code, in_setup, open_setup
from video_steps import LINE_TOOL

# A fresh unit's encoders: "EncRes" 0.0005 mm a count on X and Y (no camera calibration logs it).
SCENE.MM_PER_COUNT = 0.0005
STEP_MM = SCENE.MM_PER_COUNT * SCENE.COUNTS_PER_PIXEL  # one window pixel of the stage window
HEIGHTS = (-0.9, -0.3, 0.3, 0.9)  # mm: where the line's points cross the edge, clear of the holes
MAGNIFICATIONS_ROW, TEACH = (80, 318), (609, 259)


def first_start(unit):
    p = unit.wait_box("the first start")
    if len(unit.box_buttons(p)) == 1:
        unit.answer(0, "settings reset (Ok)")
        unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    wait_main(unit)


def wait_main(unit):
    """The main screen: its DRO pane is white where a box would be, so no box test."""
    unit.wait_screen("the main screen", lambda p: p.pixel(5, 590) == (151, 175, 207) and not in_setup(p))


def left_edge_mm():
    """The plate's left edge, stage X in mm."""
    return SCENE.mm(SCENE.plate[0], 400)[0]


OVER_PLATE = (left_edge_mm() + 0.5, 0.5)
OVER_LIGHT = (left_edge_mm() - 0.05, 0.5)


def teach(unit):
    """From the magnifications page, as the Parts' teach runs: the sensor over the dark plate, then
    over the back light beside it."""
    step("the edge taught: the sensor over the plate, ENTER; over the back light, ENTER")
    open_setup(unit)
    unit.touch(*SUPERVISOR_PAGE)
    time.sleep(0.5)
    enter_code(unit)
    unit.touch(*MAGNIFICATIONS_ROW)
    unit.wait_screen("the magnifications page", lambda p: p.count(lambda c: sum(c) < 200, (566, 240, 86, 36)) > 20)
    unit.screenshot("magnifications")
    mark = unit.log.mark()
    unit.touch(*TEACH)
    unit.log.wait(r"^cmdOeTeach", 10, since=mark)
    unit.stage_to_mm(*OVER_PLATE)
    unit.key("ENTER")
    unit.log.wait(r"^OeTeachDark1", 10, since=mark)
    unit.stage_to_mm(*OVER_LIGHT)
    unit.key("ENTER")
    unit.log.wait(r"^OeTeachLight1", 10, since=mark)
    if unit.log.wait(r"^forceTwoStage: (\d)", 10, since=mark).group(1) == "1":
        unit.stage_to_mm(*OVER_PLATE)
        unit.key("ENTER")
        unit.log.wait(r"^OeTeachDark2", 10, since=mark)
        unit.stage_to_mm(*OVER_LIGHT)
        unit.key("ENTER")
    unit.log.wait(r"^OeTeachFinish", 10, since=mark)
    taught = unit.log.wait(r"^scr_gain=|^OeChangeCurMagOeData", 10, since=mark)
    figure("teach", taught.group(0))
    unit.wait_screen("back in setup", in_setup)
    unit.screenshot("taught")
    unit.key("QUIT")
    wait_main(unit)


def measure_line(unit, what):
    """A line by four crossings of the plate's left edge: drags across it, back and forth, moving up
    between; the printed line is the edge."""
    edge = left_edge_mm()
    step("%s: a line by four crossings of the left edge (X %.4f mm, 90 degrees)" % (what, edge))
    light, plate = edge - 10 * STEP_MM, edge + 10 * STEP_MM
    # The stage to the first crossing's start on the back light before the line begins.
    unit.drag_stage_mm(unit.stage_mm, (light, HEIGHTS[0]), pause=0.005)
    listed = unit.features_listed(unit.screen())
    unit.touch(*LINE_TOOL)
    unit.wait_screen("the line's screen", unit.counter_shown)
    for i, y in enumerate(HEIGHTS):
        start, end = ((light, y), (plate, y)) if i % 2 == 0 else ((plate, y), (light, y))
        unit.take_point("crossing %d" % (i + 1), lambda: unit.drag_stage_mm(start, end))
    unit.key("FINISH")
    unit.wait_screen("the line in the list", lambda p: unit.features_listed(p) > listed, 10)
    unit.screenshot("line")

    features = report_features(unit.print_report())
    lines = [f for f in features if f.name.startswith("Lin")]
    expect(lines, "the printed report holds no line:\n%s" % unit.last_report_text)
    line = lines[-1]
    figure("printed feature", "%s: %s" % (line.name, " / ".join(line.rows)))
    near("line position X", line.value("X"), edge, STEP_MM)

    angle = printed_angle(unit.last_report_text, line.name)
    # On the page the angle ends where the X above it ends, as every value ends at its cell's bar.
    short = report_numbers_short_of_their_bars(unit.last_report_pdf)
    expect(not short, "the report's values short of their cells' right edges: %s" % short)
    # A line's direction is either way along it.
    near("line angle (degrees)", angle % 180, 90.0, math.degrees(math.atan(STEP_MM / (HEIGHTS[-1] - HEIGHTS[0]))))


def scenario(unit):
    first_start(unit)
    # The ready-made machine starts on its sensor: the first crossings are points, untaught.
    measure_line(unit, "the fresh unit")
    teach(unit)
    measure_line(unit, "taught")


def printed_angle(text, name):
    """The angle row ("<   90.05.44", degrees, minutes, seconds) of the named feature's block."""
    block = text[text.index(name):]
    m = re.search(r"\|<\s+(-?)(\d+)\.(\d+)\.(\d+)", block)
    expect(m, "the report's %s has no angle row:\n%s" % (name, block))
    value = int(m.group(2)) + int(m.group(3)) / 60 + int(m.group(4)) / 3600
    figure("printed angle", "%s = %.4f degrees" % (m.group(0).strip("|").strip(), value))
    return -value if m.group(1) else value


if __name__ == "__main__":
    run(scenario, "optical_edge", machine="optical-edge")
