"""Video machine, first start: the operator answers the two first-start boxes, then nothing comes up
unasked for a minute. The plate's largest hole is measured twice, once with the single edge tool
(a touch beside its edge at each point) and once with the crosshair moved onto its edge and ENTER,
each centre and radius within 0.002 mm of the scene. The full-screen camera view shows the camera
picture, the readout's digits on the picture are whole, and the new features are in the list."""
from driver import SCENE, expect, figure, full_view_shown, near, report_features, run, step
from video_steps import (CIRCLE_TOOL, PLAIN_CROSSHAIR, choose_tool, circle_by_edge_tool, first_start,
                         hole_edge_points)

TOLERANCE = 0.002


def printed_circle(unit):
    """The last circle of the printed report (PRINT, then the PDF's text)."""
    circles = [f for f in report_features(unit.print_report()) if f.name.startswith("Cir")]
    expect(circles, "the printed report holds no circle:\n%s" % unit.last_report_text)
    figure("printed feature", circles[-1].name)
    return circles[-1]


def check_circle(label, circle, hole):
    near(label + " centre X", circle.value("X"), hole.x, TOLERANCE)
    near(label + " centre Y", circle.value("Y"), hole.y, TOLERANCE)
    near(label + " radius", circle.value("dia") / 2, hole.r, TOLERANCE)


def scenario(unit):
    first_start(unit)
    # The minute of quiet runs beside the measuring: no box the operator did not open, no error
    # in the log, and nothing at all once the operator stops.
    quiet = unit.watch_quiet(60)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, radius %.4f mm" % (hole.x, hole.y, hole.r))

    step("circle with the single edge tool: a touch beside the edge at four places")
    circle_by_edge_tool(unit, hole)
    unit.screenshot("edge-tool-circle")
    check_circle("edge tool circle", printed_circle(unit), hole)

    step("circle with the crosshair on the edge and ENTER at four stage positions")
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)
    choose_tool(unit, PLAIN_CROSSHAIR)
    for i, (x, y) in enumerate(hole_edge_points(hole, 4)):
        unit.stage_to_mm(x, y)
        unit.take_point("point %d entered" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("two features in the list", lambda p: unit.features_listed(p) >= 2, 10)
    unit.screenshot("crosshair-circle")
    check_circle("crosshair circle", printed_circle(unit), hole)

    step("the readout on the picture: every digit whole")
    p, path = unit.screenshot("readout")
    broken = unit.readout_breaks(p)
    figure("readout rows with a cut digit", broken)
    expect(not broken, "the readout's digits on the picture are cut (%s): %s" % (broken, path))

    step("the VIDEO tab twice: the full-screen camera view")
    with unit.asked("the full-screen view"):
        unit.touch(66, 74)
        p = unit.wait_screen("the full-screen view", full_view_shown, 10)
        _, path = unit.screenshot("full-screen-view")
        unit.key("QUIT")
        unit.wait_main()
    box = unit.camera_picture_box(p)
    figure("the picture on the full screen", "%d x %d at %d, %d" % (box[2], box[3], box[0], box[1]))
    expect(box[2] >= 600 and box[3] >= 400, "the full-screen view's picture is %d x %d: %s" % (box[2], box[3], path))
    match = unit.camera_match(p)
    figure("full-screen pixels like the scene", "%.0f %%" % (100 * match))
    expect(match > 0.9, "the full-screen view does not show the camera picture (%.0f %% of the scene): %s" % (
        100 * match, path))
    quiet.end()


if __name__ == "__main__":
    run(scenario, "video_first_start", machine="video")
