"""Video-cnc machine, a part program of go-to and measure steps: after homing the operator records a
program in which the stage goes to four places on the edge of the plate's largest hole, each typed
in the go-to window, and the single edge tool takes the edge at each; the stage is sent elsewhere
and the program run: it goes to each place again, measures the circle anew (a new part) and ends. The stage's
account shows the run's moves arriving where they were recorded; the printed circle's centre and
radius are the scene's within 0.003 mm."""
import math

from cnc_steps import (MARK, PLATE, MEASURE_TAB, PROGRAM_TAB, RESOLUTION, STAR, goto_and_wait, home_at_start, part_mm,
                       stage_lines)
from cnc_video import camera_focus
from driver import SCENE, Failure, expect, figure, near, report_features, run, step, wait_until
from video_steps import CIRCLE_TOOL, SINGLE_EDGE, choose_tool, keyboard_shown

TOLERANCE = 0.003  # mm
RECORD, RUN, STOP = (182, 553), (182, 553), (258, 553)  # the program tab's bar: idle, listed, recording
POINTS = 4


def the_hole():
    """The plate's largest hole in part millimetres (part zero at the stage's marks)."""
    SCENE.MM_PER_COUNT = RESOLUTION
    hole = SCENE.largest_hole()
    hole.x += (PLATE - MARK) * RESOLUTION
    hole.y += (PLATE - MARK) * RESOLUTION
    return hole


def edge_places(hole):
    """Where the crosshair stands five picture pixels inside the hole's edge, from 30 degrees."""
    inside = hole.r - 5 * SCENE.COUNTS_PER_PIXEL * RESOLUTION
    return [(hole.x + inside * math.cos(a), hole.y + inside * math.sin(a))
            for a in (math.radians(30) + 2 * math.pi * i / POINTS for i in range(POINTS))]


def recording(p):
    """The Program tab's text red: a program is being recorded."""
    return any(p.pixel(x, 495)[0] > 200 and p.pixel(x, 495)[1] < 80 for x in range(575, 640))


def listed(p):
    """The program list's bar: the run triangle beside the red record dot."""
    return sum(p.pixel(*RUN)) < 150 and p.pixel(*STOP)[0] > 200 and p.pixel(*STOP)[1] < 80


def touch_until(unit, where, what, predicate, timeout=10):
    """A touch on the bar, again while the screen does not show its effect (a touch the loaded
    panel missed)."""
    for attempt in range(3):
        unit.touch(*where, hold=0.25)
        try:
            return unit.wait_screen(what, predicate, timeout)
        except Failure:
            figure("%s: touched again" % what, attempt + 1)
    raise Failure("%s never came: %s" % (what, unit.screenshot("touch-missed")[1]))


def record_program(unit, hole, z):
    step("record: the program named on the keyboard")
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list", lambda p: p.pixel(182, 553)[0] > 200 and p.pixel(182, 553)[1] < 80, 10)
    def question(p):
        return len(unit.box_buttons(p)) == 2

    p = touch_until(unit, RECORD, "the program-name keyboard", lambda p: keyboard_shown(p) or question(p), 10)
    if question(p):
        # The zero steps are the program's first: recording adds to them.
        unit.screenshot("recording-adds")
        unit.answer(0, "recording adds to the current program (Ok)")
        unit.wait_screen("the program-name keyboard", keyboard_shown, 10)
    unit.type_text("cnc")
    unit.key("ENTER")
    unit.wait_screen("the recording", recording, 10)

    step("record: the circle, its four edge points each at a typed go-to")
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)
    choose_tool(unit, SINGLE_EDGE)
    places = []
    for i, (x, y) in enumerate(edge_places(hole)):
        _, end = goto_and_wait(unit, x, y)
        places.append(end.counts)
        unit.take_point("edge point %d taken" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the circle in the list", lambda p: unit.features_listed(p) >= 1, 10)
    unit.screenshot("recorded-circle")

    step("record: finished from the program tab")
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the recording's bar", lambda p: p.pixel(258, 553) == (0, 0, 0) or recording(p), 10)
    touch_until(unit, STOP, "the program list with the program", lambda p: not recording(p), 10)
    unit.screenshot("program-listed")
    return places


def printed_circles(unit):
    circles = [f for f in report_features(unit.print_report()) if f.name.startswith("Cir")]
    expect(circles, "the printed report holds no circle:\n%s" % unit.last_report_text)
    return circles


def scenario(unit):
    home_at_start(unit)
    hole = the_hole()
    focus = round(camera_focus(unit))
    figure("the scene's hole", "centre %.4f, %.4f mm, radius %.4f mm (part)" % (hole.x, hole.y, hole.r))
    step("the stage over the hole, Z at the camera's focus")
    goto_and_wait(unit, hole.x, hole.y, part_mm(focus))

    places = record_program(unit, hole, focus)
    step("the stage sent elsewhere: over the focus star")
    unit.touch(*MEASURE_TAB)
    unit.wait_screen("the measure tab", lambda p: not recording(p) and not listed(p), 10)
    goto_and_wait(unit, part_mm(STAR[0]), part_mm(STAR[1]))

    step("the program run from the program list")
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list's run", listed, 10)
    mark = unit.log.mark()
    p = touch_until(unit, RUN, "the run", lambda p: recording(p) or unit.box_shown(p) or
                    any(s.what.startswith("a move") for s in stage_lines(unit, mark)), 10)
    if unit.box_shown(p):
        # The warning before a program's first CNC move.
        unit.screenshot("first-move-warning")
        unit.answer(0, "the first move's warning")
    arrivals = []

    def arrived():
        arrivals[:] = [s.counts for s in stage_lines(unit, mark) if s.what == "the move ends arrived"]
        return len(arrivals) >= POINTS

    wait_until("the run's four go-to steps", arrived, 60, 0.5)
    figure("the run's go-to steps", "arrived at %s (recorded %s)" % (arrivals[:POINTS], places))
    expect([a[:2] for a in arrivals[:POINTS]] == [p[:2] for p in places],
           "the run went to %s, the recording to %s" % (arrivals[:POINTS], places))
    fitted = unit.log.wait(r"^Circle Result = (\d+)", 30, since=mark)
    expect(fitted.group(1) == "0", "the run's circle fit answered %s" % fitted.group(1))
    p = unit.wait_screen("the run's end: its message or the circle listed",
                         lambda p: unit.box_shown(p) or unit.features_listed(p) >= 1, 30)
    unit.screenshot("run-ended")
    if unit.box_shown(p):
        unit.answer(0, "the program's end")

    step("the run's circle on the printed report")
    # The run starts a new part: its circle is the report's last.
    circle = printed_circles(unit)[-1]
    figure("printed feature", circle.name)
    near("run circle centre X", circle.value("X"), hole.x, TOLERANCE)
    near("run circle centre Y", circle.value("Y"), hole.y, TOLERANCE)
    near("run circle radius", circle.value("dia") / 2, hole.r, TOLERANCE)


if __name__ == "__main__":
    run(scenario, "cnc_program", machine="video-cnc")
