"""Video-cnc machine, the zoom magnifies: the plate's hole at (650, 300) of the scene is measured
with the single edge tool at M1, M2 and M3 (the stage put on each point by a typed go-to, Z at the
camera's focus); the three circles agree with each other and with the scene, and the hole's picture
grows by the magnifications' ratio, as the simulated zoom lens gives it ("[CameraSim] ZoomGain").

Tolerance: each circle within 0.001 mm of the others and of the scene; the hole's picture within
two pixels of the scene's diameter times the magnification (its edge rows are part light)."""
import os
import re

from cnc_steps import MACHINE, MARK, PLATE, RESOLUTION, choose_magnification, home_at_start, type_goto, wait_stage
from cnc_video import camera_focus
from driver import SCENE, SOURCE, Hole, expect, figure, near, report_features, run, step
from video_steps import CIRCLE_TOOL, SINGLE_EDGE, VIDEO_CENTRE, choose_tool, hole_edge_points

SCENE.MM_PER_COUNT = RESOLUTION
AGREE = 0.001  # mm
HOLE = (650, 300, 40)  # scene pixels: the plate's hole right of the centre


def zoom_gain():
    """The simulated lens's magnification a zoom count (platform/camera/SimCamera.h)."""
    with open(os.path.join(SOURCE, "platform", "camera", "SimCamera.h")) as f:
        return float(re.search(r"double zoomGain = ([0-9.]+);", f.read()).group(1))


def stage_part(x_mm):
    """Part millimetres of a scene position in mm (part zero at each axis' reference mark, the
    plate placed as the machine has it)."""
    return x_mm + (PLATE - MARK) * RESOLUTION


def goto(unit, x, y, z):
    mark = unit.log.mark()
    type_goto(unit, stage_part(x), stage_part(y), (z - MARK) * RESOLUTION)
    wait_stage(unit, r"^the move ends", mark, 30)
    unit.wait_picture_still()


def plate_beside_hole(p):
    y = VIDEO_CENTRE[1] + 3
    return any(sum(p.pixel(x, y)) < 3 * 128 and len(set(p.pixel(x, y))) == 1 for x in range(145, 775, 5))


def plate_around_hole(p):
    x0, y = VIDEO_CENTRE[0], VIDEO_CENTRE[1] + 3
    return plate_beside_hole(p) and all(hole_light(p, x, y) for x in (x0 - 2, x0 + 2))


def hole_light(p, x, y):
    """The back light through the hole, or the search circle's colour over it."""
    c = p.pixel(x, y)
    return sum(c) > 3 * 128 or len(set(c)) > 1


def picture_diameter(p):
    """The hole's light (the back light through it) along a row just below the crosshair's: its
    width in screen pixels, the crosshair's column and the search circle's colour counted in."""
    x0, y = VIDEO_CENTRE[0], VIDEO_CENTRE[1] + 3

    def light(x):
        return hole_light(p, x, y) or abs(x - x0) <= 1

    expect(light(x0 + 2) and light(x0 - 2), "the hole is not under the crosshair")
    left, right = x0, x0
    while left > 141 and light(left - 1):
        left -= 1
    while right < 778 and light(right + 1):
        right += 1
    return right - left + 1


def scenario(unit):
    home_at_start(unit)
    focus = round(camera_focus(unit))
    px, py, r = HOLE
    x, y = SCENE.mm(px, py)
    hole = Hole(x, y, r * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT)
    gain = zoom_gain()
    widths = {}
    for index, label in enumerate(("M1", "M2", "M3")):
        ratio = 1 + gain * MACHINE.zoom[index]
        step("%s (the lens at %gx): the hole at %.4f, %.4f mm, r %.4f mm" % (label, ratio, hole.x, hole.y, hole.r))
        if index > 0:  # the unit starts on M1
            mark = unit.log.mark()
            choose_magnification(unit, label)
            wait_stage(unit, r"^the zoom stands at", mark, 20)
            unit.log.wait(r"^Zoom move completed", 10, since=mark)
        goto(unit, hole.x, hole.y, focus)
        # A loaded machine may still show a frame of the move's end, white over the row, or a pane
        # caught between its background and its picture: the hole is judged on a look that shows the
        # plate's dark in the row and the hole's light under the crosshair. A picture that never
        # shows them fails here.
        p = unit.wait_screen("the plate around the hole at " + label, plate_around_hole, 10)
        unit.screenshot("hole-" + label)
        widths[label] = picture_diameter(p)
        figure("the hole's picture at " + label, "%d pixels across" % widths[label])

        unit.touch(*CIRCLE_TOOL)
        unit.wait_screen("the circle's screen", unit.counter_shown)
        if index == 0:
            choose_tool(unit, SINGLE_EDGE)
        # Five picture pixels inside the edge, where the tool's ring finds it.
        inside = 5 * SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT / ratio
        for i, (ex, ey) in enumerate(hole_edge_points(hole, 4, hole.r - inside)):
            goto(unit, ex, ey, focus)
            unit.take_point("%s edge point %d taken" % (label, i + 1), lambda: unit.key("ENTER"))
        mark = unit.log.mark()
        unit.key("FINISH")
        unit.log.wait(r"^Circle Result = 0", 10, since=mark)

    circles = [f for f in report_features(unit.print_report()) if f.name.startswith("Cir")]
    expect(len(circles) == 3, "the printed report holds %d circles:\n%s" % (len(circles), unit.last_report_text))
    for circle in circles:
        near(circle.name + " X", circle.value("X"), stage_part(hole.x), AGREE)
        near(circle.name + " Y", circle.value("Y"), stage_part(hole.y), AGREE)
        near(circle.name + " dia", circle.value("dia"), 2 * hole.r, AGREE)
    for name in ("X", "Y", "dia"):
        values = [c.value(name) for c in circles]
        figure("spread of " + name, "%.5f mm" % (max(values) - min(values)))
        expect(max(values) - min(values) <= AGREE, "the circles' %s differ by %.5f mm" % (name, max(values) - min(values)))
    # The scene's hole is 2 r scene pixels across, one picture pixel each at M1.
    for index, label in enumerate(("M1", "M2", "M3")):
        near("the hole's picture at %s (pixels)" % label, widths[label], 2 * r * (1 + gain * MACHINE.zoom[index]), 2)
    figure("the picture's growth M1 to M3", "%.3f (the lens's %g)" % (widths["M3"] / widths["M1"],
                                                                    1 + gain * MACHINE.zoom[2]))


if __name__ == "__main__":
    run(scenario, "cnc_zoom", machine="video-cnc")
