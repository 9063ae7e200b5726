"""The video operator's common steps on the main screen: the first-start boxes, a tool chosen in
the crosshair's tool box, and a circle of the plate taken with the single edge tool."""
import math

from driver import SCENE, expect, figure, step

CIRCLE_TOOL = (337, 553)  # the tool bar's circle
LINE_TOOL = (257, 553)
DISTANCE_TOOL = (653, 553)
VIDEO_CENTRE = (459, 302)  # the crosshair's crossing on the picture
SINGLE_EDGE = (289, 309)  # in the tool box
PLAIN_CROSSHAIR = (281, 180)


def first_start(unit):
    """The first-start boxes: the settings-reset notice (Ok) where the unit's settings image was
    not yet valid, then the touch-screen calibration question (No). Their texts, in order."""
    boxes = []
    SCENE.read_encoder(unit.log)
    p = unit.wait_box("the first start")
    if len(unit.box_buttons(p)) == 1:
        boxes.append("settings reset (Ok)")
        unit.answer(0, "settings reset (Ok)")
        p = unit.wait_box("the touch screen needs calibrating")
    expect(len(unit.box_buttons(p)) == 2, "the first start's question has not the two buttons Yes and No: %s" %
           unit.screenshot("first-start-box")[1])
    boxes.append("touch screen calibration (No)")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()
    figure("first-start boxes", ", ".join(boxes))
    return boxes


def tool_box_shown(p):
    """The tool box: white inside its black left frame."""
    return p.pixel(160, 440) == (255, 255, 255) and any(p.pixel(x, 300) == (0, 0, 0) for x in range(149, 157))


def choose_tool(unit, where):
    step("the crosshair touched: the tool box, then the tool")
    unit.touch(VIDEO_CENTRE[0], VIDEO_CENTRE[1] - 70)
    unit.wait_screen("the tool box", tool_box_shown)
    unit.screenshot("tool-box")
    unit.touch(*where)
    unit.wait_screen("the tool box closed", lambda p: not unit.box_shown(p) and p.pixel(160, 440) != (255, 255, 255), 10)
    p, path = unit.screenshot("tool-chosen")
    expect(not unit.box_shown(p), "a box came up on choosing the tool: %s" % path)


def circle_by_edge_tool(unit, hole, points=4, tool_chosen=False):
    """The hole centred under the crosshair, a touch just inside its edge at each point, FINISH."""
    listed = unit.features_listed(unit.screen())
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)
    if not tool_chosen:
        choose_tool(unit, SINGLE_EDGE)
    unit.stage_to_mm(hole.x, hole.y)
    for i, (sx, sy) in enumerate(unit.picture_points_around(hole, points)):
        unit.take_point("point %d taken" % (i + 1), lambda: unit.touch(sx, sy))
    unit.key("FINISH")
    unit.wait_screen("the circle in the list", lambda p: unit.features_listed(p) > listed, 10)


def hole_edge_points(hole, count):
    """Stage positions (mm) that put the crosshair on the hole's edge."""
    return [(hole.x + hole.r * math.cos(2 * math.pi * i / count), hole.y + hole.r * math.sin(2 * math.pi * i / count))
            for i in range(count)]
