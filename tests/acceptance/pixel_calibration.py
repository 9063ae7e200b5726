"""Video machine, the operator's pixel calibration of M1 (the factory calibration of M1 logged at
start): after the first-start boxes, the supervisor code and setup's Magnifications page, where the
stored pixel sizes are first typed half as large again as the truth (a unit whose sizes went
wrong), kept over leaving setup; then Teach X,
then the big hole's left edge between the guides near the picture's left side (ENTER) and, the
stage moved, near its right side (ENTER); Teach Y the same with the hole's top, near the picture's
top, then its bottom. The pixel sizes logged ("FinishX: ", "FinishY: ") agree with the scene's
truth (the camera's 10 stage counts a picture pixel times the encoder resolution), and the hole
measured afterwards with the single edge tool has the scene's radius: on the wrong sizes each edge
found beside the crosshair would lie half as far again from it, some micrometres off, so only an
applied calibration passes.

Tolerance on a size: the edge is found to a tenth of a picture pixel at each of the two positions,
so two tenths of a pixel over the travel (TRAVEL_PIXELS), relative: 2.0e-6 mm on X, 3.6e-6 mm on Y."""
import time

from driver import SCENE, expect, figure, near, report_features, run, step
from setup_restart import SUPERVISOR_PAGE, enter_code, in_setup, leave_setup, open_setup
from video_steps import circle_by_edge_tool, first_start

MAGNIFICATIONS_ROW = (80, 349)  # below the Ved row on a video machine
PAGE_ORIGIN = (209, 119)  # the setup page's top left on the screen
TEACH_X = (PAGE_ORIGIN[0] + 400 + 40, PAGE_ORIGIN[1] + 93 + 15)
TEACH_Y = (PAGE_ORIGIN[0] + 400 + 40, PAGE_ORIGIN[1] + 147 + 15)
PIXEL_X, PIXEL_Y = (490, 228), (490, 258)  # the page's two pixel-size boxes on the screen
WRONG = 1.5  # the stored sizes against the truth before the calibration
TRAVEL_PIXELS = {"X": 506, "Y": 278}  # picture pixels the edge moves between the two positions
EDGE_RESOLUTION = 0.1  # picture pixels: the edge finder's sub-pixel resolution
RADIUS_TOLERANCE = 0.002


def open_magnifications(unit):
    """The supervisor code entered on its page (setup keeps no privileges), then Magnifications."""
    unit.touch(*SUPERVISOR_PAGE)
    time.sleep(0.5)
    enter_code(unit)
    unit.touch(*MAGNIFICATIONS_ROW)
    unit.wait_screen("the magnifications page", lambda p: p.count(lambda c: sum(c) < 200, (566, 240, 86, 36)) > 20)


def calibrate(unit, axis, teach, first, second, truth):
    """Teach X or Y, then ENTER with the edge between the guides at each of the two stage
    positions (mm); the size the calibration logs."""
    step("Teach %s: the edge between the guides, ENTER; the stage moved, ENTER" % axis)
    mark = unit.log.mark()
    unit.touch(*teach)
    unit.wait_screen("the calibration's picture", lambda p: not in_setup(p), 10)
    unit.stage_to_mm(*first)
    unit.screenshot("%s-first" % axis.lower())
    unit.key("ENTER")
    unit.stage_to_mm(*second)
    unit.screenshot("%s-second" % axis.lower())
    unit.key("ENTER")
    m = unit.log.wait(r"^Finish%s: (.*)" % axis, 10, since=mark)
    figure("logged", m.group(0))
    expect(m.group(1) != "no size", "the %s calibration found no size" % axis)
    unit.wait_screen("back in setup", in_setup, 10)
    size = float(m.group(1))
    allowed = truth * 2 * EDGE_RESOLUTION / TRAVEL_PIXELS[axis]
    figure("pixel size %s" % axis, "%.9f mm, the scene's %.9f mm, allowed %.1e mm" % (size, truth, allowed))
    near("pixel size %s (mm)" % axis, size, truth, allowed)
    return size


def scenario(unit):
    first_start(unit)
    factory = unit.log.wait(r"^Factory calibration of M1: pixel size ([0-9.e-]+) x ([0-9.e-]+) mm", 10, since=0)
    figure("at start", factory.group(0))
    truth = SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
    figure("the scene's pixel size", "%g mm" % truth)
    open_setup(unit)
    open_magnifications(unit)
    step("the stored pixel sizes typed wrong, %g times the truth, and setup left" % WRONG)
    wrong = "%.6f" % (WRONG * truth)
    for field in (PIXEL_X, PIXEL_Y):
        unit.touch(*field)
        unit.type_number(wrong)
        unit.key("ENTER")
    unit.screenshot("wrong-sizes")
    leave_setup(unit)
    open_setup(unit)
    open_magnifications(unit)
    unit.screenshot("magnifications")
    after = unit.log.mark()
    # X: the big hole's left edge on scene row 400 (scene x 440), 253 picture pixels left of the
    # crosshair, then right of it.
    calibrate(unit, "X", TEACH_X, SCENE.mm(440 + 253, 400), SCENE.mm(440 - 253, 400), truth)
    # The calibration ends on setup's first page.
    open_magnifications(unit)
    # Y: the big hole's top on scene column 500 (scene y 380), 139 picture pixels above the
    # crosshair, then below it.
    calibrate(unit, "Y", TEACH_Y, SCENE.mm(500, 380 + 139), SCENE.mm(500, 380 - 139), truth)
    unit.screenshot("calibrated")
    expect(not unit.log.has(r"^Factory calibration", since=after),
           "the factory calibration came back after the operator's")
    leave_setup(unit)

    step("the big hole measured with the single edge tool on the operator's calibration")
    hole = SCENE.largest_hole()
    circle_by_edge_tool(unit, hole)
    unit.screenshot("hole")
    circles = [f for f in report_features(unit.print_report()) if f.name.startswith("Cir")]
    expect(circles, "the printed report holds no circle:\n%s" % unit.last_report_text)
    near("hole radius", circles[-1].value("dia") / 2, hole.r, RADIUS_TOLERANCE)

if __name__ == "__main__":
    run(scenario, "pixel_calibration", machine="video")
