"""Video-cnc machine, the operator's CNC day: the unit homes X, Y and Z on the stage's reference
marks at start (the homing question answered Yes), then answers the panel again: the DRO tab and
back."""

from driver import Failure, expect, figure, run, step

STAGE_MARK = 5000  # the simulated stage's reference mark on each axis, in counts
DRO_TAB, VIDEO_TAB = (190, 73), (66, 74)


def video_pane_shown(p):
    """The VIDEO tab chosen: its yellow."""
    return p.pixel(30, 73)[2] < 200 and p.pixel(30, 73)[0] > 200


def scenario(unit):
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_box("begin the automatic homing sequence?")
    unit.screenshot("homing-question")
    mark = unit.log.mark()
    unit.answer(0, "homing (Yes)")

    step("homing: each axis on its reference mark")
    for axis in (0, 1, 2):
        found = unit.log.wait(r"^FTO occurred on axis %d count = (-?\d+)" % axis, 60, since=mark)
        figure("reference mark of axis %d" % axis, "at count %s (the stage's mark %d)" % (found.group(1), STAGE_MARK))
        expect(int(found.group(1)) == STAGE_MARK, "axis %d homed at count %s" % (axis, found.group(1)))
    unit.wait_main()
    unit.screenshot("homed")
    errors = unit.log.has(r"^CNC ERROR", mark)
    figure("CNC errors while homing", errors)

    step("after homing the panel answers: the DRO tab, then the VIDEO tab")
    unit.wait_screen("the VIDEO pane after homing", video_pane_shown, 10)
    unit.touch(*DRO_TAB)
    try:
        unit.wait_screen("the DRO pane", lambda p: not video_pane_shown(p), 10)
    except Failure:
        _, path = unit.screenshot("touch-ignored")
        raise Failure("the panel ignores the DRO tab after homing (the last log line: %r): %s" % (
            (unit.log.lines() or [""])[-1], path))
    unit.screenshot("dro")
    unit.touch(*VIDEO_TAB)
    unit.wait_screen("the VIDEO pane", video_pane_shown, 10)



if __name__ == "__main__":
    run(scenario, "cnc_video", machine="video-cnc")
