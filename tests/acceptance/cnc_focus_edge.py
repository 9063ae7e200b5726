"""Video-cnc machine as scripts/machine makes it (the plate's top in focus at part Z 0): after homing
the stage goes over the plate's right edge, the plate's dark beside the back light under the
crosshair, and from Z typed below and above the camera's focus the extra menu's auto focus ends
on the simulated camera's focus, again from each start, the range's lower end (the focus width
away, where the focus lies at the coarse pass's last place) among them; then over the focus star.
The loaded machine's late frames change nothing: each counts where it was exposed.

Tolerance: 10 counts of Z (5 um)."""
from cnc_steps import MARK, RESOLUTION, STAR, home_at_start, type_goto, wait_stage
from cnc_video import auto_focus, camera_focus
from driver import figure, run, step

TOLERANCE = 10
# The plate's right edge in stage counts: scene pixel x 800 at its height 350, the plate's scene
# point 500, 400 on the marks, 10 counts a scene pixel.
EDGE = (MARK + 3000, MARK + 500)
STARTS = (-1000, 1600, -2000)  # counts off the focus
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
    stars = [focus_from(unit, STAR, start, focus, "the focus star") for start in (-2000, 1600)]
    figure("auto focus over the star", "%s counts off from the starts (-2000, 1600)" % stars)


if __name__ == "__main__":
    run(scenario, "cnc_focus_edge", machine="video-cnc")
