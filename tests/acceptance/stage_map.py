"""Video machine (the demonstration stage, the live camera): the stage window is a map of the
stage's whole travel. Sized by hand to a shape unlike the travel's, the map scales by its tighter
axis and keeps the travel whole: the plate's holes and the back light show where the scene puts
them at the window's new scale. In the DRO view a click and a drag in it move
the stage: a point taken after each (ENTER, FINISH) prints the DRO, which moved by the drag's
travel at the map's scale. Back in the video view, the far hole shows on the map where the scene
puts it, and a click on it as the map shows it brings the hole under the camera (the picture shows it about the crosshair), and the circle
measured there with the edge tool is the scene's hole.

Tolerance: a click puts the stage on the map's nearest pixel, rounded to a count, so the DRO
agrees with the window's point to 0.5 count and the drag's travel to a count; the hole's middle on
the map is the scene's to a map pixel; the camera shows the
clicked hole's centre within a map pixel (25 counts, 2.5 picture pixels) and a few pixels of
finding the hole's picture; the circle, found by its edges at the camera, agrees with the scene to
0.001 mm."""
import os
import statistics

from driver import SCENE, Hole, dro_view_shown, expect, figure, near, report_features, run, step
from cnc_video import DRO_TAB, VIDEO_TAB, video_pane_shown
from video_steps import VIDEO_CENTRE, circle_by_edge_tool, first_start

POINT_TOOL = (182, 553)
# The stage window's client: wider than the travel's 10000 x 8000, so its height sets the scale (25
# counts a pixel) and the travel leaves room beside it.
MAP_SIZE = (500, 320)
FAR_HOLE = 1  # the plate's top right hole, the smallest


def map_grey(unit, shot, box, x, y):
    """The map's grey at the stage position (x, y) mm: the median of the 5 x 5 pixels there, so a
    line of the crosshair or the field across it does not count."""
    wx, wy = unit.stage_point(x, y)
    left, top = box[0], box[1]
    greys = [sum(shot.pixel(wx - left + i, wy - top + j)) / 3 for i in range(-2, 3) for j in range(-2, 3)]
    return statistics.median(greys)


def map_shows_scene(unit):
    """The map at its new scale: the holes' insides and the back light off the plate bright, the
    plate between the holes dark, each where the scene lies on the stage."""
    box = unit.stage_window()
    if (box[2], box[3]) != MAP_SIZE:
        return False
    shot = unit.display.shot(box)
    bright = [SCENE.mm(px + r / 2, py) for px, py, r in SCENE.HOLES] + [SCENE.mm(100, 100)]
    dark = [SCENE.mm(230, 450), SCENE.mm(450, 200), SCENE.mm(700, 500)]
    return all(map_grey(unit, shot, box, *p) > 200 for p in bright) and \
        all(map_grey(unit, shot, box, *p) < 80 for p in dark)


def hole_on_map(unit, hole):
    """The far hole as the map shows it: the middle of its bright pixels about where the scene
    says, in screen pixels."""
    box = unit.stage_window()
    shot = unit.display.shot(box)
    cx, cy = unit.stage_point(hole.x, hole.y)
    reach = round(hole.r / (unit.stage_scale() * SCENE.MM_PER_COUNT)) + 4
    found = [(cx + i, cy + j) for i in range(-reach, reach + 1) for j in range(-reach, reach + 1)
             if min(shot.pixel(cx + i - box[0], cy + j - box[1])) > 200]
    expect(len(found) > 10, "no bright hole on the map about %d, %d" % (cx, cy))
    return round(sum(p[0] for p in found) / len(found)), round(sum(p[1] for p in found) / len(found))


def picture_hole_centre(p, radius):
    """The middle of the bright hole's pixels about the crosshair on the camera picture, picture
    pixels from the crosshair."""
    x0, y0 = VIDEO_CENTRE
    reach = radius + 12
    found = [(i, j) for i in range(-reach, reach + 1) for j in range(-reach, reach + 1)
             if i * i + j * j <= reach * reach and min(p.pixel(x0 + i, y0 + j)) > 200]
    expect(len(found) > 100, "no bright hole about the crosshair")
    return sum(f[0] for f in found) / len(found), sum(f[1] for f in found) / len(found)


def take_point(unit, label):
    unit.touch(*POINT_TOOL)
    unit.wait_screen("the point's screen", unit.counter_shown)
    unit.take_point(label, lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the point in the feature list", lambda p: not unit.counter_shown(p), 10)


def scenario(unit):
    first_start(unit)
    step("the stage window sized to %d x %d: the map scales" % MAP_SIZE)
    before = unit.stage_window()
    figure("the stage window at start", "%d x %d, %.3f counts a pixel" % (before[2], before[3], unit.stage_scale()))
    expect(unit.display.resize("Demo Stage", *MAP_SIZE), "no stage window to size")
    unit.wait_screen("the map at its new scale", lambda p: map_shows_scene(unit), 10)
    scale = unit.stage_scale()
    figure("the map's scale", "%.3f counts a pixel" % scale)
    left, top, width, height = unit.stage_window()
    unit.display.shot((left, top, width, height)).save_png(os.path.join(unit.folder, "stage-window.png"))

    step("the DRO view: a click in the stage window, a point; a drag from there, a point")
    unit.touch(*DRO_TAB)
    unit.wait_screen("the DRO pane", dro_view_shown, 10)
    click = (left + width // 2 - 70, top + height // 2 + 30)
    travel = (80, 50)
    unit.display.move(*click)
    unit.display.button(True)
    unit.display.button(False)
    take_point(unit, "the point at the click")
    unit.display.move(*click)
    unit.display.button(True)
    for i in range(1, 21):
        unit.display.move(click[0] + travel[0] * i // 20, click[1] + travel[1] * i // 20)
    unit.display.button(False)
    take_point(unit, "the point at the drag's end")
    points = [f for f in report_features(unit.print_report()) if f.name.startswith("Pt")]
    expect(len(points) == 2, "the printed report holds %d points:\n%s" % (len(points), unit.last_report_text))
    count = SCENE.MM_PER_COUNT
    at_click = unit.stage_at(*click)
    near("the click's X", points[0].value("X"), at_click[0], 0.5 * count)
    near("the click's Y", points[0].value("Y"), at_click[1], 0.5 * count)
    near("the drag's travel in X", points[1].value("X") - points[0].value("X"), travel[0] * scale * count, count)
    near("the drag's travel in Y", points[1].value("Y") - points[0].value("Y"), -travel[1] * scale * count, count)

    px, py, r = SCENE.HOLES[FAR_HOLE]
    hole = Hole(*SCENE.mm(px, py), r * SCENE.COUNTS_PER_PIXEL * count)
    step("the video view: a click on the far hole as the map shows it (the scene's %.4f, %.4f mm)" % (hole.x, hole.y))
    unit.touch(*VIDEO_TAB)
    unit.wait_screen("the video view", video_pane_shown, 10)
    wx, wy = hole_on_map(unit, hole)
    sx, sy = unit.stage_point(hole.x, hole.y)
    figure("the hole on the map", "%d, %d (the scene's %d, %d)" % (wx, wy, sx, sy))
    expect(abs(wx - sx) <= 1 and abs(wy - sy) <= 1,
           "the map draws the far hole at %d, %d, the scene's place on it is %d, %d" % (wx, wy, sx, sy))
    readout = unit.steady("the readout", lambda p: p.crop(560, 105, 200, 50).data)
    unit.display.move(wx, wy)
    unit.display.button(True)
    unit.display.button(False)
    unit.wait_screen("the readout to follow the stage", lambda p: p.crop(560, 105, 200, 50).data != readout, 10)
    unit.wait_picture_still()
    p, _ = unit.screenshot("far-hole")
    dx, dy = picture_hole_centre(p, round(r))
    off = (dx * dx + dy * dy) ** 0.5
    figure("the hole's picture about the crosshair", "%.1f, %.1f pixels off" % (dx, dy))
    expect(off <= scale / SCENE.COUNTS_PER_PIXEL + 3, "the clicked hole lies %.1f pixels off the crosshair" % off)

    step("the far hole measured at the camera with the edge tool")
    circle_by_edge_tool(unit, hole)
    circles = [f for f in report_features(unit.print_report()) if f.name.startswith("Cir")]
    expect(len(circles) == 1, "the printed report holds %d circles:\n%s" % (len(circles), unit.last_report_text))
    near("the hole's X", circles[0].value("X"), hole.x, 0.001)
    near("the hole's Y", circles[0].value("Y"), hole.y, 0.001)
    near("the hole's diameter", circles[0].value("dia"), 2 * hole.r, 0.001)


if __name__ == "__main__":
    run(scenario, "stage_map", machine="video")
