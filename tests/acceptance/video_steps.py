"""The video operator's common steps on the main screen: the first-start boxes, a tool chosen in
the crosshair's tool box, and a circle of the plate taken with the single edge tool."""
import math

from driver import SCENE, Failure, expect, figure, step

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
    if len(unit.box_buttons(p)) != 2:
        raise Failure("the first start's question has not the two buttons Yes and No: %s" %
                      unit.screenshot("first-start-box")[1])
    boxes.append("touch screen calibration (No)")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()
    figure("first-start boxes", ", ".join(boxes))
    return boxes


def tool_box_shown(p):
    """The tool box: white inside its black left frame."""
    return p.pixel(160, 440) == (255, 255, 255) and any(p.pixel(x, 300) == (0, 0, 0) for x in range(149, 157))


def keyboard_shown(p):
    """The on-screen keyboard with its prompt: the black rule under the prompt."""
    return all(p.pixel(x, 171) == (0, 0, 0) for x in (200, 365, 550))


def choose_tool(unit, where):
    step("the crosshair touched: the tool box, then the tool")
    with unit.asked("the tool box"):
        unit.touch(VIDEO_CENTRE[0], VIDEO_CENTRE[1] - 70)
        unit.wait_screen("the tool box", tool_box_shown)
        unit.screenshot("tool-box")
        unit.touch(*where)
        unit.wait_screen("the tool box closed",
                         lambda p: not unit.box_shown(p) and p.pixel(160, 440) != (255, 255, 255), 10)
    p, path = unit.screenshot("tool-chosen")
    expect(not unit.box_shown(p), "a box came up on choosing the tool: %s" % path)


def circle_by_edge_tool(unit, hole, points=4, tool_chosen=False):
    """The single edge tool's circle: at each point the stage puts the hole's edge inside the
    tool's ring beside the crosshair, ENTER takes the edge found there; then FINISH."""
    listed = unit.features_listed(unit.screen())
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)
    if not tool_chosen:
        choose_tool(unit, SINGLE_EDGE)
    inside = 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT  # five picture pixels inside the edge
    for i, (x, y) in enumerate(hole_edge_points(hole, points, hole.r - inside)):
        unit.stage_to_mm(x, y)
        unit.take_point("edge point %d taken" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")
    # The points counter stands in the list's place while measuring: the circle is there once it goes.
    unit.wait_screen("the circle in the list", lambda p: not unit.counter_shown(p) and unit.features_listed(p) > listed,
                     10)


def hole_edge_points(hole, count, radius=None):
    """Stage positions (mm) that put the crosshair on the hole's edge (or on a circle of the radius
    about its centre), evenly spaced from 30 degrees."""
    r = hole.r if radius is None else radius
    angles = [math.radians(30) + 2 * math.pi * i / count for i in range(count)]
    return [(hole.x + r * math.cos(a), hole.y + r * math.sin(a)) for a in angles]
