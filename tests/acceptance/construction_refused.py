"""Video machine, a construction refused for its reason: two lines taken with the plain crosshair a
millimetre apart along the stage's X, then a point built from both (the point tool, both rows of the
list, FINISH). Parallel lines have no crossing: the log line of the refused intersection names the
reason in English, the box comes up, ENTER takes it away, and the list holds the two lines alone."""
from driver import SCENE, expect, figure, run, step
from video_steps import LINE_TOOL, PLAIN_CROSSHAIR, choose_tool, first_start

POINT_TOOL = (180, 553)
FIRST_ROW, SECOND_ROW = (70, 234), (70, 269)  # the feature list beside the points counter
REASON = "The features do not intersect."
NOTICE = (255, 255, 143)  # the failure notice's yellow


def notice_shown(p):
    """The yellow notice without buttons over the picture's middle."""
    return all(p.pixel(x, y) == NOTICE for x, y in ((300, 300), (400, 300), (500, 360)))


def line_at(unit, y, choose):
    unit.touch(*LINE_TOOL)
    unit.wait_screen("the line's screen", unit.counter_shown)
    if choose:
        choose_tool(unit, PLAIN_CROSSHAIR)
    for i, x in enumerate((-2.0, 2.0)):
        unit.stage_to_mm(x, y)
        unit.take_point("line point %d entered" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")


def scenario(unit):
    first_start(unit)
    SCENE.read_encoder(unit.log)
    step("two lines with the plain crosshair, a millimetre apart")
    line_at(unit, 0.0, True)
    unit.wait_screen("the first line in the list", lambda p: unit.features_listed(p) >= 1, 10)
    line_at(unit, 1.0, False)
    unit.wait_screen("both lines in the list", lambda p: unit.features_listed(p) >= 2, 10)

    step("a point from both lines: the point tool, both rows chosen, FINISH")
    unit.touch(*POINT_TOOL)
    unit.wait_screen("the point's screen", unit.counter_shown)
    before = unit.screen()
    unit.touch(*FIRST_ROW)
    unit.touch(*SECOND_ROW)
    chosen = before.crop(10, 200, 120, 90).data
    unit.wait_screen("two features chosen", lambda p: p.crop(10, 200, 120, 90).data != chosen)
    mark = unit.log.mark()
    with unit.asked("the refusal"):
        unit.key("FINISH")
        m = unit.log.wait(r"construction: (.*) failed \((.*)\)", 20, since=mark)
        figure("log", m.group(0))
        expect(m.group(2) == REASON, "the refusal names %r, not %r" % (m.group(2), REASON))
        unit.wait_screen("the refusal's notice", notice_shown, 20)
        unit.screenshot("refused")
        unit.key("ENTER")
        unit.wait_screen("the notice gone", lambda p: not notice_shown(p), 10)
    p, _ = unit.screenshot("after")
    expect(unit.features_listed(p) == 2, "the list holds %d rows after the refusal" % unit.features_listed(p))


if __name__ == "__main__":
    run(scenario, "construction_refused", machine="video")
