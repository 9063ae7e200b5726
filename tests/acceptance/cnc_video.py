"""Video-cnc machine, the operator's CNC day on the motion: the unit homes X, Y and Z on the stage's
reference marks at start (the homing question answered Yes) and answers the panel afterwards, the
DRO pane's separators each a line with its small V; the zoom moves to each magnification chosen,
the chooser hanging below the pad button's label without moving or covering it, and the
edge-quality bar one drawing at each; Z jogs while the extra menu's jog icon is held; a go-to
typed on the keypad ends within a second of its travel time; a go-to past X's software fence stops
on it with the fence's message; auto focus from the extra menu over the focus star ends where the
simulated camera is sharp; the fine speed and motors switches, put on the extra menu through the
configurator behind the supervisor code, turn their icons when touched; in the stage window sized by
hand a drag takes the stage by the pointer's travel at the map's new scale. Each checked against the simulated stage's own account of its counts and
clock and the camera's own settings."""
import os
import re
import time

from cnc_steps import (EXTRA_ICONS, MACHINE, MARK, RESOLUTION, STAR, choose_magnification, extra_menu,
                       goto_and_wait, holding, home_at_start, part_mm, stage_lines, type_goto, wait_stage)
from driver import SOURCE, Failure, dro_view_shown, expect, figure, run, step, video_view_shown
from setup_restart import in_setup, leave_setup, open_configurator, supervisor_code

DRO_TAB, VIDEO_TAB = (190, 73), (66, 74)
FOCUS_TOLERANCE = 30  # counts
NEAR_FOCUS = 400  # counts above the camera's focus where the operator starts the focus


def video_pane_shown(p):
    """The VIDEO tab chosen: the main screen's live video view."""
    return video_view_shown(p)


def camera_focus(unit=None):
    """The simulated camera's focus height in stage counts: the unit's "[CameraSim] FocusZ", else the
    camera's default (platform/camera/SimCamera.h)."""
    section = None
    with open(os.path.join(unit.home, "tarvo.ini") if unit else os.devnull) as f:
        for line in f:
            line = line.split(";")[0].strip()
            if line.startswith("["):
                section = line
            elif section == "[CameraSim]" and line.split("=")[0].strip() == "FocusZ":
                return float(line.split("=", 1)[1])
    with open(os.path.join(SOURCE, "platform", "camera", "SimCamera.h")) as f:
        return float(re.search(r"double focusZ = (-?[0-9.]+);", f.read()).group(1))


def panel_answers(unit):
    step("after homing the panel answers: the DRO tab, then the VIDEO tab")
    unit.wait_screen("the VIDEO pane after homing", video_pane_shown, 10)
    unit.touch(*DRO_TAB)
    try:
        unit.wait_screen("the DRO pane", dro_view_shown, 10)
    except Failure:
        _, path = unit.screenshot("touch-ignored")
        raise Failure("the panel ignores the DRO tab after homing (the last log line: %r): %s" % (
            (unit.log.lines() or [""])[-1], path))
    unit.wait_screen("the DRO pane's separators", lambda q: q.pixel(DRO_ROW_LEFT + 59, SEPARATOR_ROWS[-1] + 6) == SEPARATOR, 10)
    p, path = unit.screenshot("dro")
    separators_whole(p, path)
    unit.touch(*VIDEO_TAB)
    unit.wait_screen("the VIDEO pane", video_pane_shown, 10)


# The DRO pane's rows, on the screen: each row's left and right, and the line below the X and Y
# rows (the Z row, the last without a Q axis, has none).
DRO_ROW_LEFT, DRO_ROW_RIGHT, SEPARATOR_ROWS = 156, 694, (182, 267)
SEPARATOR = (199, 199, 199)  # the separator's grey as the screen shows it


def separators_whole(p, path):
    """Each separator is one line 2 rows below its row with a small V pointing down from 53 to 65
    pixels after the row's left edge, its tip 6 rows under the line: nothing else of its grey."""
    for line in SEPARATOR_ROWS:
        wrong = []
        for x in range(DRO_ROW_LEFT, DRO_ROW_RIGHT + 1):
            k = x - DRO_ROW_LEFT
            want = line + (6 - abs(k - 59) if 53 <= k <= 65 else 0)
            rows = [y for y in range(line - 1, line + 9) if p.pixel(x, y) == SEPARATOR]
            if rows != [want]:
                wrong.append((x, rows))
        figure("separator at row %d" % line, "its V's tip at x %d, y %d; columns off its shape: %d" % (
            DRO_ROW_LEFT + 59, line + 6, len(wrong)))
        expect(not wrong, "the separator under row %d is not a line with its V: %s (%s)" % (line, wrong[:5], path))


# The pad's magnification button (57 x 66 from 600, 10) and the chooser's first row below the
# button's upper 44 rows, from 54.
MAG_SQUARE = (600, 10, 57, 66)
CHOOSER_ROWS_TOP = 54


def label_pixels(p, bottom):
    """The label's ink inside the face's dark rim (its edge rows and columns, its rounded corners)."""
    left, top, width, _ = MAG_SQUARE
    return [(x, y) for y in range(top + 2, bottom) for x in range(left + 7, left + width - 7) if sum(p.pixel(x, y)) < 200]


def label_kept(closed, opened, label):
    """The button's label stays where it was and whole with the chooser open: the chooser's rows
    begin below it."""
    left, top, width, height = MAG_SQUARE
    ink = label_pixels(closed, top + height - 2)
    expect(ink, "the magnification button shows no label")
    lowest = max(y for _, y in ink)
    figure("%s's label" % label, "rows %d-%d, the chooser's rows from %d" % (min(y for _, y in ink), lowest, CHOOSER_ROWS_TOP))
    expect(lowest < CHOOSER_ROWS_TOP - 1, "the label reaches row %d, where the chooser hangs" % lowest)
    expect(label_pixels(opened, CHOOSER_ROWS_TOP) == ink and
           opened.crop(left, top, width, CHOOSER_ROWS_TOP - top).data == closed.crop(left, top, width, CHOOSER_ROWS_TOP - top).data,
           "the chooser moved or cut the button's label %s" % label)


# The edge-quality bar at the picture's right edge: its trough (778-799), the bar (784-794), the
# peak marker (782-796, 5 rows) and the contrast threshold's marker (780-789, 10 rows). Each is
# read in a column the others leave alone, or where only the peak marker crosses the bar.
BAR_COLUMN, PEAK_COLUMN, THRESHOLD_COLUMN, TROUGH = 792, 795, 781, (99, 507)
BAR_GREY, PEAK_WHITE, THRESHOLD_RED, BLACK = (199, 199, 199), (255, 255, 255), (255, 0, 0), (0, 0, 0)


def settled_bar(unit, what):
    """The bar once a look reads whole (a look is taken as the unit draws), judged on it."""

    def whole(p):
        try:
            return quality_bar(p) is not None
        except Failure:
            return False

    try:
        p = unit.wait_screen("the edge-quality bar " + what, whole, 10)
    except Failure:
        p = unit.screen()
    return quality_bar(p)


def quality_bar(p):
    """The bar read off the screen: its top row, the peak marker's middle row and the threshold
    marker's (None while the peak covers it). One drawing whatever the quality: black above the
    bar, grey from its top down to the trough's foot, the peak marker at its top or above."""
    top, foot = TROUGH

    def runs(column, colour):
        return [y for y in range(top, foot + 1) if p.pixel(column, y) == colour]

    white = runs(PEAK_COLUMN, PEAK_WHITE)
    expect(len(white) == 5 and white[-1] - white[0] == 4, "the bar's peak marker is not one 5-row mark: %s" % white)
    expect(len(runs(PEAK_COLUMN, BLACK)) == foot - top + 1 - 5, "the trough beside the bar is not black")
    peak = white[2]
    grey = runs(BAR_COLUMN, BAR_GREY)
    bar_top = grey[0] if grey else foot + 1
    under = [y for y in range(bar_top, foot + 1) if p.pixel(BAR_COLUMN, y) not in (BAR_GREY, PEAK_WHITE)]
    over = [y for y in range(top, bar_top) if p.pixel(BAR_COLUMN, y) not in (BLACK, PEAK_WHITE)]
    expect(not under and not over, "the bar is not black above its top %d and grey below it: rows %s" % (
        bar_top, (under + over)[:5]))
    expect(peak <= bar_top + 2, "the peak marker (row %d) stands below the bar's top (%d)" % (peak, bar_top))
    red = runs(THRESHOLD_COLUMN, THRESHOLD_RED)
    expect(not red or (len(red) == 10 and red[-1] - red[0] == 9), "the threshold marker is not one 10-row mark: %s" % red)
    return bar_top, peak, red[0] + 5 if red else None


def zoom_through_magnifications(unit):
    step("the zoom: M2, M3, then M1 again from the magnification chooser")
    looks = [("after homing at M1", settled_bar(unit, "after homing"))]
    current = "M1"
    for label, index in (("M2", 1), ("M3", 2), ("M1", 0)):
        mark = unit.log.mark()
        shown = unit.screen()
        choose_magnification(unit, label, lambda opened: label_kept(shown, opened, current))
        current = label
        stands = wait_stage(unit, r"^the zoom stands at", mark, 20)
        at = int(stands.what.split()[-1])
        figure("zoom at %s" % label, "%d counts (the machine's position %d)" % (at, MACHINE.zoom[index]))
        expect(at == MACHINE.zoom[index], "the zoom stands at %d for %s, not at %d" % (at, label, MACHINE.zoom[index]))
        unit.log.wait(r"^Zoom move completed", 10, since=mark)
        unit.wait_picture_still()
        looks.append(("at " + label, settled_bar(unit, "at " + label)))
    unit.screenshot("zoom-back-at-m1")
    for what, (bar_top, peak, threshold) in looks:
        figure("edge-quality bar " + what, "top at row %d, peak marker at %d, threshold marker at %d" % (bar_top, peak, threshold))
    expect(len(set(t for _, (_, _, t) in looks if t is not None)) == 1, "the threshold marker moved with the zoom")


READOUT_Z = (560, 157, 200, 22)  # Z's row of the readout on the camera picture


def jog_z(unit):
    step("jog: the extra menu's jog-down icon held until the readout's Z runs, then a second more")
    extra_menu(unit)
    unit.screenshot("extra-menu")
    mark = unit.log.mark()
    before = unit.steady("the readout's Z", lambda p: p.crop(*READOUT_Z).data)
    # The jog's speed grows with the program's own ticks from the press it handles, however late:
    # the hold lasts until the program shows Z moving, not for a set time.
    with holding(unit, EXTRA_ICONS["jog down"]):
        on = wait_stage(unit, r"^Z jogs$", mark, 5)
        unit.wait_screen("the readout's Z to run", lambda p: p.crop(*READOUT_Z).data != before, 10)
        time.sleep(1.0)
        running = unit.screen().crop(*READOUT_Z).data
        unit.wait_screen("the readout's Z to run on", lambda p: p.crop(*READOUT_Z).data != running, 10)
    off = wait_stage(unit, r"^Z's jog ends$", mark, 5)
    moved = off.counts[2] - on.counts[2]
    figure("Z jogged", "%d counts (%.3f mm) in %d ms on the stage's clock" % (moved, moved * RESOLUTION, off.ms - on.ms))
    expect(moved < 0, "Z moved %d counts while jog down was held" % moved)
    expect(off.counts[:2] == on.counts[:2], "X or Y moved in Z's jog: %s -> %s" % (on.counts, off.counts))
    unit.wait_picture_still()
    expect(unit.screen().crop(*READOUT_Z).data != before, "the readout's Z is back where it was before the jog")


def typed_goto(unit, focus):
    step("a go-to typed on the keypad: over the focus star, Z %d counts above the focus" % NEAR_FOCUS)
    target = (STAR[0], STAR[1], round(focus) + NEAR_FOCUS)
    start, end = goto_and_wait(unit, *(part_mm(c) for c in target))
    expect(start.what == "a move starts to X %d Y %d Z %d" % target,
           "the go-to commanded %r, not the typed %s" % (start.what, target))
    travel = max(MACHINE.travel_seconds((t - c) * RESOLUTION) for t, c in zip(target, start.counts))
    took = (end.ms - start.ms) / 1000
    figure("typed go-to", "%.3f s on the stage's clock, its travel %.3f s (%s -> %s counts)" % (
        took, travel, start.counts, end.counts))
    expect(end.what == "the move ends arrived" and end.counts == target,
           "the go-to ended %r at %s, not at %s" % (end.what, end.counts, target))
    expect(travel - 0.05 <= took <= travel + 1.0, "the go-to took %.3f s for a travel of %.3f s" % (took, travel))


def auto_focus(unit, focus, tolerance=FOCUS_TOLERANCE, what="over the focus star, Z %d counts above the focus" % NEAR_FOCUS):
    step("auto focus from the extra menu " + what)
    extra_menu(unit)
    mark = unit.log.mark()
    if not unit.log.repeat_until(lambda: unit.touch(*EXTRA_ICONS["focus"]), r"^focus width: ", 10, 3,
                                 "the focus icon touched again"):
        raise Failure("the focus icon starts no auto focus: %s" % unit.screenshot("no-focus")[1])
    ended = unit.log.wait(r"^Scan Data:$|^cannot sample at frame rate$|^auto focus not available$|^no Z velocity$|"
                          r"^low contrast|^at search limit|^too narrow|^ran out of indices|^user abort$|"
                          r"^af cnc error$", 60, since=mark)
    # The scan's samples, "z,metric,tick", before its fine pass's account.
    lines = unit.log.lines()[mark:]
    lines = lines[:lines.index("Scan Data:")] if "Scan Data:" in lines else lines
    samples = [tuple(int(v) for v in m.groups()) for m in
               (re.match(r"^(-?\d+),(\d+),(\d+)$", line) for line in lines) if m]
    gaps = [b[2] - a[2] for a, b in zip(samples, samples[1:])]
    if gaps:
        figure("focus sample spacing", "%d samples %d..%d ms apart (median %d)" % (
            len(samples), min(gaps), max(gaps), sorted(gaps)[len(gaps) // 2]))
    expect(ended.group(0) == "Scan Data:", "the auto focus failed with %r: %s" % (
        ended.group(0), unit.screenshot("focus-failed")[1]))
    scanned = unit.log.seen
    # The fit, then the move to its peak: the stage's first move after the fine pass's account.
    wait_stage(unit, r"^a move (of axis 2 )?starts", scanned, 20)
    failed = unit.log.has(r"^Out of range 2nd pass$|^insufficient data$|^very skewed$|^fit failed 2nd pass$|"
                          r"^too narrow$|^low contrast 2nd pass$|^at search limit 2nd pass$", scanned)
    expect(not failed, "the fine pass failed with %s: %s" % (failed, unit.screenshot("focus-failed")[1]))
    end = wait_stage(unit, r"^the move ends", scanned, 20)
    off = end.counts[2] - focus
    moves = len([s for s in stage_lines(unit, mark) if s.what.startswith("a move")])
    figure("auto focus", "Z at %d counts, %+d from the camera's focus %d (%d stage moves)" % (
        end.counts[2], off, focus, moves))
    expect(abs(off) <= tolerance, "the focus ended %d counts from the camera's focus" % off)
    unit.screenshot("focused")
    return off


def fence_box_shown(p):
    """The CNC warning box: grey over the picture's centre, framed in black."""
    return p.pixel(400, 300) == p.pixel(390, 290) and p.pixel(400, 300) not in ((255, 255, 255), (0, 0, 0)) and \
        len(set(p.pixel(400, 300))) == 1 and p.pixel(400, 300)[0] > 150


def past_the_fence(unit):
    fence = MACHINE.fences[0]
    step("a go-to past X's software fence at %.0f mm" % fence)
    mark = unit.log.mark()
    type_goto(unit, x=fence + 10)
    end = wait_stage(unit, r"^the move ends", mark, 30)
    at = end.counts[0]
    figure("stopped by the fence", "X at %d counts, %.4f mm (the fence %.0f mm, count %d): %s" % (
        at, part_mm(at), fence, MARK + fence / RESOLUTION, end.what))
    expect(end.what == "the move ends on the software fence", "the move past the fence ended %r" % end.what)
    expect(abs(at - (MARK + fence / RESOLUTION)) <= 1, "X stopped at count %d, not on the fence" % at)
    unit.log.wait(r"^The software fence has been hit$", 5, since=mark)
    unit.wait_screen("the fence's message box", fence_box_shown, 5)
    unit.screenshot("fence-hit")


def over_the_plate(unit, at):
    """After homing the camera looks at the plate (dark, its holes light), not at the white beside
    it, and Z stands near the camera's focus. The lens follows the zoom, which goes to its
    magnification after its homing, past the stage's last move: the picture is judged once it stands.
    The zoom may stand before the axes' homing has ended, so its line is looked for from the start."""
    unit.log.wait(r"^Zoom move completed", 30, since=0)
    unit.wait_picture_still()
    p, path = unit.screenshot("homed")
    left, top, width, height = unit.PICTURE
    dark = p.count(lambda c: sum(c) < 3 * 128, (left, top, width, height)) / (width * height)
    off = at[2] - camera_focus(unit)
    figure("the picture after homing", "%.0f %% of it the plate's dark, Z %+d counts from the focus" % (100 * dark, off))
    expect(dark > 0.5, "after homing the camera does not look at the plate: %s" % path)
    # The focus lies on Z's mark, so Z stands off it by its search's stop past the mark. How far
    # past is the time from the mark to the program's stop, which a loaded machine lengthens: what
    # is judged is that Z's search ended on that stop, past the mark, and nothing moved Z since.
    past = at[2] - MARK
    expect(abs(off - past) <= 2, "after homing Z stands %d counts from the camera's focus, %d past its mark" % (off, past))
    lines = stage_lines(unit)
    search = next((i for i, s in enumerate(lines) if s.what.startswith("a move of axis 2 starts")), None)
    expect(search is not None, "the stage never told of Z's search")
    end = next((s for s in lines[search:] if s.what.startswith("the move ends")), None)
    expect(end is not None and end.what == "the move ends stopped" and end.counts[2] == at[2] and past > 0,
           "Z's search did not end on the stop past its mark: %r" % ((end.counts, end.what) if end else None,))
    figure("Z's search", "stopped %d counts past its mark at %d ms" % (past, end.ms))


# The extra menu's configurator (Setup, Display, behind the supervisor code): its second row on
# a CNC unit ends with the switches (fine speed, axis lock, part following, motors) and go to feature.
FINE_SPEED_CELL, MOTORS_CELL, CONFIGURATOR_DONE = (359, 126), (638, 126), (645, 439)
# The menu's own icons stand 80 pixels apart from 176; the two added follow the machine's five.
FINE_SPEED_ICON, MOTORS_ICON = (576, 553), (656, 553)


def icon_look(p, at):
    return p.crop(at[0] - 30, at[1] - 25, 60, 50).data


def cnc_switches(unit):
    """The service engineer puts the fine speed and motors switches on the extra menu; the operator
    touches each and its icon turns; with the motors on again a typed go-to moves the stage."""
    step("the fine speed and motors switches added to the extra menu")
    supervisor_code(unit)
    open_configurator(unit)
    unit.screenshot("configurator")
    unit.touch(*FINE_SPEED_CELL)
    unit.touch(*MOTORS_CELL)
    unit.touch(*CONFIGURATOR_DONE)
    unit.wait_screen("setup again", in_setup, 10)
    leave_setup(unit)
    extra_menu(unit)
    p = unit.wait_screen("the two switches on the menu",
                         lambda p: all(p.count(lambda c: sum(c) < 300, (x - 30, 528, 60, 50)) > 20 for x in (576, 656)), 10)
    unit.screenshot("switches")
    for name, at in (("fine speed", FINE_SPEED_ICON), ("motors", MOTORS_ICON)):
        before = icon_look(p, at)
        unit.touch(*at)
        p = unit.wait_screen("the %s icon turned" % name, lambda q: icon_look(q, at) != before, 10)
    unit.screenshot("switched")
    # Each look is the switch's state as the CNC settings hold it; the motors go back on for the rest.
    before = icon_look(p, MOTORS_ICON)
    unit.touch(*MOTORS_ICON)
    unit.wait_screen("the motors icon back", lambda q: icon_look(q, MOTORS_ICON) != before, 10)
    mark = unit.log.mark()
    type_goto(unit, 0.5, 0.5)
    wait_stage(unit, r"^the move ends", mark, 30)


def scenario(unit):
    at = home_at_start(unit)
    over_the_plate(unit, at)
    panel_answers(unit)
    zoom_through_magnifications(unit)
    jog_z(unit)
    focus = camera_focus(unit)
    typed_goto(unit, focus)
    auto_focus(unit, focus)
    cnc_switches(unit)
    map_clicks(unit)
    map_drag(unit)
    past_the_fence(unit)


def map_clicks(unit):
    """The stage window's map holds the plate where the camera's settings put it: a click on a hole
    of it brings that hole under the camera, a click on the plate's body the dark plate."""
    window = unit.stage_window()
    shot = unit.display.shot(window)
    width, height = window[2], window[3]
    bright = lambda c: sum(c) > 3 * 200
    dark = lambda c: sum(c) < 3 * 60

    def inside(x, y, test, reach):
        return all(0 <= x + dx < width and 0 <= y + dy < height and test(shot.pixel(x + dx, y + dy))
                   for dx in (-reach, 0, reach) for dy in (-reach, 0, reach))

    def enclosed(x, y):
        """Dark of the plate on all four sides within 150 pixels: a hole, not the light beside it."""
        return all(any(0 <= x + k * ux < width and 0 <= y + k * uy < height and dark(shot.pixel(x + k * ux, y + k * uy))
                       for k in range(5, 150, 5)) for ux, uy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    grid = [(x, y) for y in range(20, height - 20, 10) for x in range(20, width - 20, 10)]
    hole = next((q for q in grid if inside(*q, bright, 25) and enclosed(*q)), None)
    body = next((q for q in grid if inside(*q, dark, 25)), None)
    figure("map points", "a hole at %s, the plate at %s of the %d x %d map" % (hole, body, width, height))
    expect(hole and body, "the map shows no plate with its holes: %s" % unit.screenshot("map-no-plate")[1])
    unit.wait_picture_still()
    left, top, pw, ph = unit.PICTURE
    centre = (left + pw // 2 - 15, top + ph // 2 - 15, 30, 30)
    for (x, y), what, test in ((hole, "a hole", bright), (body, "the plate's body", dark)):
        step("a click on the map at %s: the camera looks at %s" % ((x, y), what))
        d = unit.display
        d.move(window[0] + x, window[1] + y)
        d.button(True)
        time.sleep(0.1)
        d.button(False)
        # Judged once it stands: three looks in a row show it.
        looks = []
        unit.wait_screen("the picture's centre on %s" % what,
                         lambda q: looks.append(q.count(test, centre) > 0.6 * 900) or looks[-3:] == [True] * 3, 20)


# The stage window's client for the drag: its height sets the map's scale, 8000 counts of travel
# over 320 pixels, 25 counts a pixel (the map at its first size is 10).
DRAG_MAP_SIZE = (500, 320)
DRAG = (80, -48)  # window pixels, right and up


def map_drag(unit):
    """In the stage window sized by hand, a drag takes the stage as far as the pointer went at the
    map's scale: the map's point under the pointer stays under it. The stage's own lines where the
    window's hand let it go, after a click and after the drag from the click's point, differ by the
    drag's travel to a count (the hand's travel is summed in fractions of a count)."""
    expect(unit.display.resize("Demo Stage", *DRAG_MAP_SIZE), "no stage window to size")
    unit.wait_screen("the stage window at %d x %d" % DRAG_MAP_SIZE,
                     lambda p: tuple(unit.stage_window()[2:]) == DRAG_MAP_SIZE, 10)
    scale = unit.stage_scale()
    step("a drag of %d, %d pixels in the stage window at %.1f counts a pixel" % (DRAG + (scale,)))
    left, top, width, height = unit.stage_window()
    start = (left + width // 2 - DRAG[0] // 2, top + height // 2 - DRAG[1] // 2)
    d = unit.display
    mark = unit.log.mark()
    d.move(*start)
    d.button(True)
    time.sleep(0.1)
    d.button(False)
    clicked = wait_stage(unit, r"^the window's hand lets go", mark)
    mark = unit.log.mark()
    d.move(*start)
    d.button(True)
    time.sleep(0.1)
    steps = 16
    for i in range(1, steps + 1):
        d.move(start[0] + DRAG[0] * i // steps, start[1] + DRAG[1] * i // steps)
        time.sleep(0.02)
    d.button(False)
    dragged = wait_stage(unit, r"^the window's hand lets go", mark)
    moved = (dragged.counts[0] - clicked.counts[0], dragged.counts[1] - clicked.counts[1])
    want = (DRAG[0] * scale, -DRAG[1] * scale)
    figure("the drag's travel", "%d, %d counts (the pointer's at the map's scale: %.0f, %.0f)" % (moved + want))
    for axis, name in ((0, "X"), (1, "Y")):
        expect(abs(moved[axis] - want[axis]) <= 2, "the drag moved %s %d counts, the pointer's travel at the map's "
               "scale is %.0f" % (name, moved[axis], want[axis]))
    expect(dragged.counts[2] == clicked.counts[2], "the drag moved Z from %d to %d" % (clicked.counts[2],
                                                                                       dragged.counts[2]))


if __name__ == "__main__":
    run(scenario, "cnc_video", machine="video-cnc")
