"""Video-cnc machine, a part program that changes the magnification: after homing the operator
records a program that switches to M2 on the pad's chooser and measures the hole at (650, 300) of
the scene with the single edge tool at four typed go-tos; back on M1, the program is run. Its
magnification step sends the zoom to M2's position and holds the run while the lens travels: the
stage's account has the zoom standing at M2's counts before the run's first go-to starts. The
circle of the run has the scene's centre and diameter.

Tolerance: 0.001 mm on the centre and the diameter, as the zoom's circles agree (cnc_zoom)."""
from cnc_program import RECORD, RUN, STOP, listed, recording, touch_until
from cnc_steps import MACHINE, MEASURE_TAB, PROGRAM_TAB, choose_magnification, home_at_start, stage_lines, wait_stage
from cnc_video import camera_focus
from cnc_zoom import AGREE, HOLE, goto, stage_part, zoom_gain
from driver import SCENE, Hole, expect, figure, near, report_features, run, step, wait_until
from video_steps import CIRCLE_TOOL, SINGLE_EDGE, choose_tool, hole_edge_points, keyboard_shown

POINTS = 4


def switch_magnification(unit, label, counts):
    """The pad's chooser to the magnification, and the zoom standing at its counts."""
    mark = unit.log.mark()
    choose_magnification(unit, label)
    wait_stage(unit, r"^the zoom stands at %d$" % counts, mark, 20)
    unit.log.wait(r"^Zoom move completed", 10, since=mark)


def record(unit, hole, focus, ratio):
    step("record: the program named on the keyboard")
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list", lambda p: p.pixel(*RECORD)[0] > 200 and p.pixel(*RECORD)[1] < 80, 10)

    def question(p):
        return len(unit.box_buttons(p)) == 2

    p = touch_until(unit, RECORD, "the program-name keyboard", lambda p: keyboard_shown(p) or question(p), 10)
    if question(p):
        unit.answer(0, "recording adds to the current program (Ok)")
        unit.wait_screen("the program-name keyboard", keyboard_shown, 10)
    unit.type_text("zoom")
    unit.key("ENTER")
    unit.wait_screen("the recording", recording, 10)

    step("record: M2 chosen, then the hole's circle at four typed go-tos")
    switch_magnification(unit, "M2", MACHINE.zoom[1])
    unit.touch(*CIRCLE_TOOL)
    unit.wait_screen("the circle's screen", unit.counter_shown)
    choose_tool(unit, SINGLE_EDGE)
    # Five picture pixels inside the edge at M2, where the tool's ring finds it.
    inside = 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT / ratio
    for i, (ex, ey) in enumerate(hole_edge_points(hole, POINTS, hole.r - inside)):
        goto(unit, ex, ey, focus)
        unit.take_point("edge point %d taken" % (i + 1), lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the circle in the list", lambda p: unit.features_listed(p) >= 1, 10)
    unit.screenshot("recorded-circle")

    step("record: finished from the program tab")
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the recording's bar", lambda p: p.pixel(*STOP) == (0, 0, 0) or recording(p), 10)
    touch_until(unit, STOP, "the program list with the program", lambda p: not recording(p), 10)
    unit.screenshot("program-listed")


def scenario(unit):
    home_at_start(unit)
    focus = round(camera_focus(unit))
    px, py, r = HOLE
    x, y = SCENE.mm(px, py)
    hole = Hole(x, y, r * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT)
    ratio = 1 + zoom_gain() * MACHINE.zoom[1]
    figure("the scene's hole", "%.4f, %.4f mm, r %.4f mm; M2 magnifies %gx" % (hole.x, hole.y, hole.r, ratio))
    goto(unit, hole.x, hole.y, focus)
    record(unit, hole, focus, ratio)

    step("back on M1, the program run from the program list")
    unit.touch(*MEASURE_TAB)
    unit.wait_screen("the measure tab", lambda p: not recording(p) and not listed(p), 10)
    switch_magnification(unit, "M1", MACHINE.zoom[0])
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list's run", listed, 10)
    mark = unit.log.mark()
    # The warning before the program's first CNC move, unless the unit warns of none.
    p = touch_until(unit, RUN, "the run's first go-to", lambda p: unit.box_shown(p) or
                    any(s.what.startswith("a move") for s in stage_lines(unit, mark)), 15)
    if unit.box_shown(p):
        unit.screenshot("first-move-warning")
        unit.answer(0, "the first move's warning")

    def account():
        lines = stage_lines(unit, mark)
        zoom = next((s for s in lines if s.what == "the zoom stands at %d" % MACHINE.zoom[1]), None)
        move = next((s for s in lines if s.what.startswith("a move")), None)
        return (zoom, move) if zoom and move else None

    zoom, move = wait_until("the run's zoom and its first go-to", account, 30, 0.5)
    figure("the run's zoom", "stands at M2's counts at %d ms; the first go-to starts at %d ms" % (zoom.ms, move.ms))
    expect(zoom.ms <= move.ms, "the run's first go-to started at %d ms, before the zoom stood at M2 (%d ms)" %
           (move.ms, zoom.ms))
    fitted = unit.log.wait(r"^Circle Result = (\d+)", 60, since=mark)
    expect(fitted.group(1) == "0", "the run's circle fit answered %s" % fitted.group(1))
    p = unit.wait_screen("the run's end: its message or the circle listed",
                         lambda p: unit.box_shown(p) or unit.features_listed(p) >= 1, 30)
    unit.screenshot("run-ended")
    if unit.box_shown(p):
        unit.answer(0, "the program's end")

    step("the run's circle on the printed report")
    circles = [f for f in report_features(unit.print_report()) if f.name.startswith("Cir")]
    expect(circles, "the printed report holds no circle:\n%s" % unit.last_report_text)
    circle = circles[-1]
    figure("printed feature", circle.name)
    near("run circle X", circle.value("X"), stage_part(hole.x), AGREE)
    near("run circle Y", circle.value("Y"), stage_part(hole.y), AGREE)
    near("run circle dia", circle.value("dia"), 2 * hole.r, AGREE)


if __name__ == "__main__":
    run(scenario, "cnc_zoom_program", machine="video-cnc")
