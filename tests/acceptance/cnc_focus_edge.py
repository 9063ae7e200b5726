"""Video-cnc machine as scripts/machine makes it (the plate's top in focus at part Z 0): after homing
the stage goes over the plate's right edge, the plate's dark beside the back light under the
crosshair, and from Z typed below and above the camera's focus the extra menu's auto focus ends
on the simulated camera's focus, again from each start; then over the focus star.

Tolerance: 10 counts of Z (5 um)."""
from cnc_steps import MARK, RESOLUTION, STAR, home_at_start, type_goto, wait_stage
from cnc_video import auto_focus, camera_focus
from driver import figure, run, step

TOLERANCE = 10
# The plate's right edge in stage counts: scene pixel x 800 at its height 350, the plate's scene
# point 500, 400 on the marks, 10 counts a scene pixel.
EDGE = (MARK + 3000, MARK + 500)
STARTS = (-1000, -1600, 1300)  # counts off the focus
RUNS = 2


def focus_from(unit, place, start, focus, what):
    step("over %s, Z %+d counts off the camera's focus" % (what, start))
    mark = unit.log.mark()
    type_goto(unit, x=(place[0] - MARK) * RESOLUTION, y=(place[1] - MARK) * RESOLUTION,
              z=(focus + start - MARK) * RESOLUTION)
    wait_stage(unit, r"^the move ends", mark, 30)
    return auto_focus(unit, focus, TOLERANCE, "over %s from %+d counts" % (what, start))


def scenario(unit):
    home_at_start(unit)
    focus = round(camera_focus(unit))
    offs = [focus_from(unit, EDGE, start, focus, "the plate's edge") for start in STARTS for _ in range(RUNS)]
    figure("auto focus over the edge", "%s counts off from the starts %s" % (offs, STARTS))
    focus_from(unit, STAR, -1000, focus, "the focus star")


if __name__ == "__main__":
    run(scenario, "cnc_focus_edge", machine="video-cnc")
