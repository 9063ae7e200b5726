"""Manual machine (two-dimensional, manual counters on the demonstration stage, the gauge box on
port 0): the operator puts the stage on points of the plate's outline (two corners and a point of
its bottom edge) with the stage window and takes a point at each with ENTER, then one where a drag
in the window ended; each printed point is the scene's.

Tolerance: a click puts the stage on the nearest window pixel (10 counts, 0.005 mm at the fresh
unit's 0.0005 mm a count), and the points lie on that grid: the points agree to the display's
last digit, 0.0001 mm."""
from driver import SCENE, expect, figure, near, report_features, run, step
from optical_edge import first_start

SCENE.MM_PER_COUNT = 0.0005  # a fresh unit's encoders ("EncRes"), which nothing logs here
POINT_TOOL = (182, 553)
TOLERANCE = 0.0001


def scenario(unit):
    first_start(unit)
    left, top, right, bottom = SCENE.plate
    corners = [SCENE.mm(left, top), SCENE.mm(left, bottom), SCENE.mm(left + 100, bottom)]
    for i, (x, y) in enumerate(corners):
        step("point %d: the stage on the plate's outline at %.4f, %.4f mm, ENTER, FINISH" % (i + 1, x, y))
        unit.touch(*POINT_TOOL)
        unit.wait_screen("the point's screen", unit.counter_shown)
        unit.stage_to_mm(x, y)
        unit.take_point("point %d entered" % (i + 1), lambda: unit.key("ENTER"))
        unit.key("FINISH")
    # A drag in the stage window takes the stage along in this view (the DRO's) too: the point is
    # where the drag ends, not where it began.
    start, end = SCENE.mm(left + 100, top), SCENE.mm(left + 140, top + 30)
    step("point 4: a drag from %.4f, %.4f mm to %.4f, %.4f mm, ENTER, FINISH" % (start + end))
    unit.touch(*POINT_TOOL)
    unit.wait_screen("the point's screen", unit.counter_shown)
    unit.drag_stage_mm(start, end)
    unit.wait_picture_still()
    unit.take_point("point 4 entered", lambda: unit.key("ENTER"))
    unit.key("FINISH")
    corners.append(end)
    points = [f for f in report_features(unit.print_report()) if f.name.startswith("Pt")]
    figure("printed points", ", ".join(f.name for f in points))
    expect(len(points) >= len(corners), "the printed report holds %d points:\n%s" % (len(points), unit.last_report_text))
    for point, (x, y) in zip(points[-len(corners):], corners):
        near(point.name + " X", point.value("X"), x, TOLERANCE)
        near(point.name + " Y", point.value("Y"), y, TOLERANCE)
    no_optical_edge_keys(unit)


def no_optical_edge_keys(unit):
    """A unit without an optical edge hands it no key: ENTER and FINISH leave no line of its key
    handling in the log."""
    stray = unit.log.has(r"^Oe(KeyPress|EnterKey|QuitKey)$")
    figure("optical-edge key lines in the log", len(stray))
    expect(not stray, "the unit without an optical edge logged its key handling %d times" % len(stray))


if __name__ == "__main__":
    run(scenario, "manual_point", machine="manual")
