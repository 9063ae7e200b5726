"""Video machine, a part program on a moved part: the operator records a program on the drive (the
plate's largest hole with the single edge tool, its bottom edge as a line, the distance between
them, a true-position tolerance on the hole from the drawing's nominal), the program is ended and
started again on the same unit folder, the service engineer moves the part on the stage, and the
program is run from the drive: the new values are the moved part's, and the hole passes or fails its
tolerance as its true position says, once moved within the zone and once moved beyond it."""
import math
import os
import re

from driver import SCENE, Failure, Placement, expect, figure, near, program_list_shown, report_features, run, step, wait_until
from video_steps import DISTANCE_TOOL, LINE_TOOL, circle_by_edge_tool, first_start, hole_edge_points, keyboard_shown

PROGRAM = "plate"
ZONE = 0.05  # the true position's tolerance diameter, mm
TOLERANCE = 0.002
PROGRAM_TAB, TOL_TAB = (607, 495), (441, 73)
STORE, RECORD, RUN, STOP = (653, 553), (182, 553), (182, 553), (258, 553)
FIRST_ROW, SECOND_ROW = (70, 234), (70, 269)  # the feature list beside the points counter
LISTED_CIRCLE = (70, 133)
TOLERANCE_NAME, TRUE_POSITION = (300, 131), (236, 309)
X_NOMINAL, Y_NOMINAL, TOL_DIA = (255, 228), (255, 257), (591, 242)


def inside_edge():
    """Five picture pixels inside an edge, where the single edge tool's points are taken (mm)."""
    return 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT


def plate_line_points(inside):
    """Two points just inside the plate's bottom edge, left to right (stage mm, unmoved)."""
    left, _, right, bottom = SCENE.plate
    _, y = SCENE.mm(0, bottom)
    x0, _ = SCENE.mm(left, 0)
    x1, _ = SCENE.mm(right - 150, 0)  # where the chamfer cuts the edge
    return [(x0 + 0.25 * (x1 - x0), y + inside), (x0 + 0.8 * (x1 - x0), y + inside)]


def take_points(unit, points, feature):
    for i, (x, y) in enumerate(points):
        unit.stage_to_mm(x, y)
        unit.take_point("%s point %d taken" % (feature, i + 1), lambda: unit.key("ENTER"))


def open_program_list(unit):
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list", program_list_shown, 10)


def choose_drive(unit):
    """The store button: the drive ("A:") in place of the settings image ("C:"), its letter changed."""
    before = unit.steady("the store button", lambda p: p.crop(636, 538, 20, 30).data)
    unit.touch(*STORE)
    unit.wait_screen("the store button to change", lambda p: p.crop(636, 538, 20, 30).data != before, 5)


def record(unit, hole):
    step("the program list, the drive as the store, record: the program's name on the keyboard")
    open_program_list(unit)
    choose_drive(unit)
    unit.screenshot("store-drive")
    unit.touch(*RECORD)
    unit.wait_screen("the keyboard", keyboard_shown)
    unit.type_text(PROGRAM)
    unit.key("ENTER")
    unit.wait_main()

    step("the hole with the single edge tool, four points")
    circle_by_edge_tool(unit, hole)

    step("the plate's bottom edge as a line, two points")
    mark = unit.log.mark()
    unit.touch(*LINE_TOOL)
    unit.wait_screen("the line's screen", unit.counter_shown)
    take_points(unit, plate_line_points(inside_edge()), "line")
    unit.key("FINISH")
    unit.log.wait(r"Line Result = 0", 10, since=mark)

    step("the distance: the circle and the line chosen in the list, FINISH")
    unit.touch(*DISTANCE_TOOL)
    unit.wait_screen("the distance's screen", unit.counter_shown)
    # Each row's own band: the first row's choice alone does not stand for both.
    bands = [(10, y - 12, 120, 24) for _, y in (FIRST_ROW, SECOND_ROW)]
    before = unit.steady("the feature list", lambda p: [p.crop(*b).data for b in bands])
    unit.touch(*FIRST_ROW)
    unit.touch(*SECOND_ROW)
    unit.wait_screen("two features chosen",
                     lambda p: all(p.crop(*b).data != was for b, was in zip(bands, before)))
    unit.key("FINISH")
    unit.wait_screen("three features in the list", lambda p: unit.features_listed(p) >= 3, 10)
    unit.screenshot("recorded-features")

    step("the hole's tolerance: true position, the drawing's nominal, zone %.3f mm" % ZONE)
    unit.touch(*LISTED_CIRCLE)
    unit.touch(*TOL_TAB)
    unit.wait_screen("the tolerance view's groups", lambda p: p.pixel(184, 460) != p.pixel(5, 590) and
                     p.pixel(400, 160) == (255, 255, 255))
    unit.touch(184, 435)  # the position group: a bidirectional position
    unit.touch(*TOLERANCE_NAME)
    unit.wait_screen("the tolerance kinds", lambda p: p.pixel(160, 400) == (0, 0, 0))
    unit.touch(*TRUE_POSITION)
    unit.wait_screen("the true position's boxes", lambda p: p.pixel(160, 400) != (0, 0, 0))
    for box, value in ((X_NOMINAL, hole.x), (Y_NOMINAL, hole.y), (TOL_DIA, ZONE)):
        unit.touch(*box)
        unit.type_number("%.4f" % value)
        unit.key("ENTER")
    unit.screenshot("true-position")

    step("the program tab's stop: the recording ends and is saved on the drive")
    unit.touch(*PROGRAM_TAB)
    unit.touch(*STOP)
    unit.wait_screen("the program list with the program", program_list_shown, 10)
    path = unit.path("usb", PROGRAM + ".prg")
    # The list comes back while the drive is still written: the file is whole once it has
    # stopped growing.
    sizes = [-1]

    def whole():
        size = os.path.getsize(path) if os.path.exists(path) else 0
        done, sizes[0] = size > 0 and size == sizes[0], size
        return done

    try:
        wait_until("the program written on the drive", whole, 10, poll=0.3)
    except Failure:
        pass
    figure("the program on the drive", "%s, %d bytes" % (path, max(sizes[0], 0)))
    expect(sizes[0] > 0, "the recorded program is not on the drive (%s)" % path)


def end_box_shown(p):
    """The run's end message: a box of the panel's blue over the camera picture, framed in black."""
    return p.pixel(400, 300) == p.pixel(5, 590) and sum(p.pixel(202, 300)) < 100


def run_moved(unit, hole, placement):
    """The program run from the drive on the part as it lies now; the printed report's rows."""
    step("the program list, the drive, run: the operator takes each point on the part as it lies")
    open_program_list(unit)
    choose_drive(unit)
    unit.wait_screen("the program on the drive listed",
                     lambda p: p.count(lambda c: sum(c) < 200, (20, 120, 220, 30)) > 20, 10)
    unit.screenshot("listed")
    mark = unit.log.mark()
    unit.touch(*RUN)
    unit.wait_screen("the run's circle", unit.counter_shown, 10)
    take_points(unit, [placement.at(x, y) for x, y in hole_edge_points(hole, 4, hole.r - inside_edge())], "circle")
    unit.log.wait(r"Circle Result = 0", 10, since=mark)
    unit.wait_screen("the run's line", unit.counter_shown, 10)
    take_points(unit, [placement.at(x, y) for x, y in plate_line_points(inside_edge())], "line")
    unit.log.wait(r"Line Result = 0", 10, since=mark)
    unit.wait_screen("the program's end", end_box_shown, 10)
    unit.screenshot("run-ended")
    unit.touch(400, 300)
    unit.wait_screen("the end message gone", lambda p: not end_box_shown(p), 10)
    p, _ = unit.screenshot("run-result")
    return unit.print_report(), p


def judged(rows, name):
    """The report's judgement of a feature: "P" passed, "F" failed, "" none."""
    for row in rows:
        cells = [c.strip() for c in row.text.strip().strip("|").split("|")]
        if len(cells) > 2 and cells[1] == name:
            return cells[0]
    return None


def line_angle(rows, name):
    """The line's angle (degrees) from its row "<  d.mm.ss"."""
    inside = False
    for row in rows:
        cells = [c.strip() for c in row.text.strip().strip("|").split("|")]
        if len(cells) > 2 and cells[1]:
            inside = cells[1] == name
        m = re.match(r"^<\s*(-?)(\d+)\.(\d\d)\.(\d\d)$", cells[2]) if inside and len(cells) > 2 else None
        if m:
            value = int(m.group(2)) + int(m.group(3)) / 60 + int(m.group(4)) / 3600
            return -value if m.group(1) else value
    return None


def listed_judgement(p):
    """The mark before the first row of the feature list: "P" the pass tick (olive), "F" the fail
    cross (mauve), "" none."""
    box = (14, 122, 18, 23)
    tick = p.count(lambda c: c[0] == c[1] and c[2] < c[0] - 30, box)
    cross = p.count(lambda c: c[0] > c[1] + 20 and c[2] > c[1], box)
    return "P" if tick > 10 and cross == 0 else "F" if cross > 10 and tick == 0 else ""


def check_run(unit, result, hole, placement, should_pass):
    rows, screen = result
    features = {f.name: f for f in report_features(rows)}
    expect(all(n in features for n in ("Cir 1", "Lin 2", "Dst 3")),
           "the run's report lacks the program's features:\n%s" % unit.last_report_text)
    circle, line, distance = features["Cir 1"], features["Lin 2"], features["Dst 3"]
    cx, cy = placement.at(hole.x, hole.y)
    near("hole centre X", circle.value("X"), cx, TOLERANCE)
    near("hole centre Y", circle.value("Y"), cy, TOLERANCE)
    near("hole diameter", circle.value("dia"), 2 * hole.r, 2 * TOLERANCE)
    # The line's printed point lies on the moved edge, at its angle.
    (ex, ey), _ = [placement.at(x, y) for x, y in plate_line_points(0)]
    a = math.radians(placement.degrees)
    off = -(line.value("X") - ex) * math.sin(a) + (line.value("Y") - ey) * math.cos(a)
    near("line's point off the moved edge", off, 0, TOLERANCE)
    angle = line_angle(rows, "Lin 2")
    expect(angle is not None, "the report shows no angle of the line:\n%s" % unit.last_report_text)
    near("line angle (degrees)", angle, placement.degrees, 0.02)
    # The hole's centre to the edge: the part's own distance, wherever it lies.
    _, bottom = SCENE.mm(0, SCENE.plate[3])
    near("distance hole to edge", distance.value("dl"), hole.y - bottom, TOLERANCE)
    true_position = 2 * math.hypot(cx - hole.x, cy - hole.y)
    near("true position", circle.value("TP"), true_position, 2 * TOLERANCE)
    verdict = judged(rows, "Cir 1")
    figure("the hole's tolerance", "%s (true position %.4f, zone %.4f)" % (verdict, true_position, ZONE))
    expect(verdict == ("P" if should_pass else "F"), "the hole at true position %.4f is judged %r against the zone "
           "%.4f:\n%s" % (true_position, verdict, ZONE, unit.last_report_text))
    listed = listed_judgement(screen)
    figure("the hole's mark in the feature list", listed)
    expect(listed == verdict, "the feature list marks the hole %r, the report %r" % (listed, verdict))


def restart_with(unit, placement):
    step("the program ended; the part moved on the stage; the program started again")
    expect(unit.stop() == 0, "tarvo did not end cleanly")
    placement.place(unit)
    unit.start()
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()
    bad = unit.log.has(r"CameraSim: bad value")
    expect(not bad, "the placement is refused: %s" % bad)


def scenario(unit):
    first_start(unit)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, radius %.4f mm" % (hole.x, hole.y, hole.r))
    record(unit, hole)

    # Within the zone: moved 0.006, -0.008 mm, a true position of 0.020.
    within = Placement(0.006, -0.008, 0)
    restart_with(unit, within)
    check_run(unit, run_moved(unit, hole, within), hole, within, True)

    # Beyond it: moved and turned half a degree, a true position near 0.069.
    beyond = Placement(-0.02, 0.03, 0.5)
    restart_with(unit, beyond)
    check_run(unit, run_moved(unit, hole, beyond), hole, beyond, False)


if __name__ == "__main__":
    run(scenario, "program_moved_part", machine="video")
