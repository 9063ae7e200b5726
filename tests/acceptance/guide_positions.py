"""Manual machine with guide positions on its drive: "GuidePositions.txt" names two points of the
plate's outline, and the unit starts guiding at once, a point's measurement begun without a touch.
The operator puts the stage on each position with the stage window, the DRO reading nothing to go
there (the unit guides to the remaining position nearest the stage), takes the point with ENTER
and finishes it with FINISH; each finish goes on to the next position, and the last one ends the
guidance with its measurement: the points counter goes, and the next FINISH finds nothing to
finish. Both printed points are the positions the stage stood on, in the scene's millimetres.

Tolerance as for the manual point: a click puts the stage on the nearest window pixel, 0.005 mm
at the fresh unit's 0.0005 mm a count; the points agree to the display's last digit, 0.0001 mm."""
import os
import shutil

from driver import SCENE, counter_shown, expect, figure, near, report_features, run, step
from optical_edge import first_start

SCENE.MM_PER_COUNT = 0.0005  # a fresh unit's encoders ("EncRes"), which nothing logs here
TOLERANCE = 0.0001
NAME = "guide_positions"


def positions():
    """The file's positions in the order the unit guides to them: each time the remaining one
    nearest the stage, which starts nearer the second."""
    left, top, right, bottom = SCENE.plate
    return [SCENE.mm(left + 100, bottom), SCENE.mm(left, bottom)]


def nothing_to_go(p):
    """The DRO reads the same on X and Y (the guided DRO's distance to go, 0.0000 on both at the
    target; the two targets differ from the start and from each other on X)."""
    x_row, y_row = p.crop(300, 112, 320, 56), p.crop(300, 197, 320, 56)
    return x_row.data == y_row.data and x_row.count(lambda c: sum(c) < 150) > 200


def write_drive(folder):
    """The drive as the operator brings it: the file's lines as the unit reads them, in mm."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, "GuidePositions.txt"), "w") as f:
        for x, y in positions():
            f.write("X\t%.4f \tY\t%.4f \tZ\t0 \n" % (x, y))


def scenario(unit):
    first_start(unit)
    step("the guidance begins with the start: a point's screen, no tool touched")
    unit.wait_screen("the guided point's screen", counter_shown)
    unit.screenshot("guided-point")
    targets = positions()
    for i, (x, y) in enumerate(targets):
        step("position %d: the stage on %.4f, %.4f mm, ENTER, FINISH" % (i + 1, x, y))
        unit.stage_to_mm(x, y)
        unit.wait_screen("the DRO reading nothing to go", nothing_to_go)
        unit.take_point("position %d's point entered" % (i + 1), lambda: unit.key("ENTER"))
        unit.screenshot("position-%d-entered" % (i + 1))
        unit.key("FINISH")
        if i + 1 < len(targets):
            unit.wait_screen("the next position's point screen", counter_shown)
    step("the last finish ends the guidance and its measurement")
    unit.wait_screen("the main screen without a measurement", lambda p: not counter_shown(p))
    unit.screenshot("guidance-ended")
    quiet = unit.watch_quiet(1)
    unit.key("FINISH")
    quiet.end()
    expect(not counter_shown(unit.screen()), "a FINISH after the guidance began a measurement")
    points = [f for f in report_features(unit.print_report()) if f.name.startswith("Pt")]
    figure("printed points", ", ".join(f.name for f in points))
    expect(len(points) == len(targets), "the printed report holds %d points:\n%s" % (len(points), unit.last_report_text))
    for point, (x, y) in zip(points, targets):
        near(point.name + " X", point.value("X"), x, TOLERANCE)
        near(point.name + " Y", point.value("Y"), y, TOLERANCE)
    expect(unit.stop() == 0, "tarvo did not end cleanly")


if __name__ == "__main__":
    drive = os.path.join(os.path.abspath(os.environ.get("TARVO_ACCEPTANCE_DIR") or "/tmp"), NAME + "-drive")
    write_drive(drive)
    run(scenario, NAME, machine="manual", env={"TARVO_USB": drive})
