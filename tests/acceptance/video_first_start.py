"""Video machine, first start: the operator answers the two first-start boxes, then nothing comes up
unasked for a minute. The plate's largest hole is measured twice, once with the single edge tool
(a touch beside its edge at each point) and once with the crosshair moved onto its edge and ENTER,
each centre and radius within 0.002 mm of the scene. The full-screen camera view shows the camera
picture, the readout's digits on the picture are whole, and the new features are in the list."""
import time

from driver import SCENE, expect, figure, near, run, step

TOLERANCE = 0.002
CIRCLE_TOOL = (337, 553)
VIDEO_CENTRE = (459, 302)  # the crosshair's crossing on the picture
SINGLE_EDGE = (289, 309)


def first_start(unit):
    unit.wait_box("memory corruption: settings reset")
    unit.answer(0, "memory corruption (Ok)")
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()


def choose_tool(unit, where):
    step("the crosshair touched: the tool box, then the tool")
    unit.touch(VIDEO_CENTRE[0], VIDEO_CENTRE[1] - 70)
    unit.wait_screen("the tool box", lambda p: p.pixel(160, 440) == (255, 255, 255) and p.pixel(152, 300) == (0, 0, 0))
    unit.screenshot("tool-box")
    unit.touch(*where)
    unit.wait_screen("the tool box closed", lambda p: not unit.box_shown(p) and p.pixel(160, 440) != (255, 255, 255), 10)
    p, path = unit.screenshot("tool-chosen")
    expect(not unit.box_shown(p), "a box came up on choosing the tool: %s" % path)


def hole_edge_points(hole, count):
    """Stage positions (mm) that put the crosshair on the hole's edge."""
    import math
    return [(hole.x + hole.r * math.cos(2 * math.pi * i / count), hole.y + hole.r * math.sin(2 * math.pi * i / count))
            for i in range(count)]


def printed_circle(unit):
    """The last circle of the printed report (PRINT, then the PDF's text)."""
    report = unit.print_report()
    circles = [row for row in report if row.kind == "circle"]
    expect(circles, "the printed report holds no circle:\n%s" % "\n".join(r.text for r in report))
    return circles[-1]


def check_circle(label, circle, hole):
    near(label + " centre X", circle.x, hole.x, TOLERANCE)
    near(label + " centre Y", circle.y, hole.y, TOLERANCE)
    near(label + " radius", circle.d / 2, hole.r, TOLERANCE)


def scenario(unit):
    first_start(unit)
    unit.wait_quiet(60)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, radius %.4f mm" % (hole.x, hole.y, hole.r))

    step("circle with the single edge tool: a touch beside the edge at four places")
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", lambda p: unit.points_shown(p) == 0)
    choose_tool(unit, SINGLE_EDGE)
    unit.stage_to_mm(hole.x, hole.y)
    for i, (sx, sy) in enumerate(unit.picture_points_around(hole, 4)):
        unit.touch(sx, sy)
        unit.wait_screen("point %d taken" % (i + 1), lambda p, n=i + 1: unit.points_shown(p) == n, 10)
    unit.key("FINISH")
    unit.wait_screen("the circle in the list", lambda p: unit.features_listed(p) >= 1, 10)
    unit.screenshot("edge-tool-circle")
    check_circle("edge tool circle", printed_circle(unit), hole)

    step("circle with the crosshair on the edge and ENTER at four stage positions")
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", lambda p: unit.points_shown(p) == 0)
    choose_tool(unit, (281, 180))  # Straight: the plain crosshair
    for i, (x, y) in enumerate(hole_edge_points(hole, 4)):
        unit.stage_to_mm(x, y)
        unit.key("ENTER")
        unit.wait_screen("point %d entered" % (i + 1), lambda p, n=i + 1: unit.points_shown(p) == n, 10)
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
    unit.touch(66, 74)
    p = unit.wait_screen("the full-screen view", lambda p: p.pixel(5, 590) != (151, 175, 207), 10)
    _, path = unit.screenshot("full-screen-view")
    match = unit.camera_match(p)
    figure("full-screen pixels like the scene", "%.0f %%" % (100 * match))
    expect(match > 0.9, "the full-screen view does not show the camera picture (%.0f %% of the scene): %s" % (
        100 * match, path))
    unit.key("QUIT")
    unit.wait_main()


if __name__ == "__main__":
    run(scenario, "video_first_start", machine="video")
