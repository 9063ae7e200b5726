"""Video-cnc machine, auto focus over a blank area of the part: the crosshair on the dark inside of a
large square ("[CameraSim] Scene=4", side 300 scene pixels, focus at Z count 0) whose sides lie
far out in the picture, beyond the focus pattern. The scan finds no contrast: it fails with the
box "No good focus was found.  Height failed.", and the stage goes back to the Z it started from.
While the box shows, the picture and the readout are live: they show the stage back at its start,
as they did before the scan (the camera has no noise, so the same place gives the same picture),
not the last frame of the scan 2000 counts higher."""
from cnc_steps import EXTRA_ICONS, MARK, RESOLUTION, extra_menu, home_at_start, stage_lines, type_goto, wait_stage
from driver import Failure, Unit, expect, figure, run, set_unit_settings, step

SETTINGS = {"Scene": "4", "SquareSide": "300", "FocusZ": "0"}
START_Z = 0  # counts: at the camera's focus
# Panel pixels of the picture beside the box (which covers 200..600 x 215..385), and the readout.
PICTURE_BELOW_BOX = (142, 392, 636, 100)
# Left of the box from column 149: the pane's strip at its left edge (columns 136-148) is drawn
# under its sunken frame and, when a paint takes it alone, over the picture's first columns.
PICTURE_LEFT_OF_BOX = (149, 100, 49, 290)
READOUT = (562, 102, 206, 105)
FAILURE_BOX = (255, 255, 143)


class BlankUnit(Unit):
    """The video-cnc unit with the square under its camera from its first start."""

    def start(self):
        set_unit_settings(self, "CameraSim", SETTINGS)
        super().start()


def failure_box_shown(p):
    """The yellow box without buttons over the picture's middle."""
    return all(p.pixel(x, y) == FAILURE_BOX for x, y in ((300, 300), (400, 300), (500, 360)))


def crops(p):
    return [p.crop(*box).data for box in (PICTURE_BELOW_BOX, PICTURE_LEFT_OF_BOX, READOUT)]


def scenario(unit):
    home_at_start(unit)
    step("X and Y to their marks, the crosshair on the square's middle; Z to count %d, the focus" % START_Z)
    mark = unit.log.mark()
    type_goto(unit, x=0, y=0, z=(START_Z - MARK) * RESOLUTION)
    wait_stage(unit, r"^the move ends", mark, 30)
    extra_menu(unit)
    unit.wait_picture_still()
    picture, before_path = unit.screenshot("before-focus")
    before = crops(picture)

    step("auto focus from the extra menu: no contrast under the crosshair")
    mark = unit.log.mark()
    if not unit.log.repeat_until(lambda: unit.touch(*EXTRA_ICONS["focus"]), r"^focus width: ", 10, 3,
                                 "the focus icon touched again"):
        raise Failure("the focus icon starts no auto focus: %s" % unit.screenshot("no-focus")[1])
    ended = unit.log.wait(r"^Scan Data:$|^low contrast or missed peak$|^at search limit$|^too narrow$|"
                          r"^cannot sample at frame rate$|^user abort$", 60, since=mark)
    expect(ended.group(0) == "low contrast or missed peak", "the scan over the blank area ended %r" % ended.group(0))
    failed = unit.log.seen
    step("a box: No good focus was found.  Height failed.")
    unit.wait_screen("the failure box", failure_box_shown, 10)
    back = wait_stage(unit, r"^the move ends", failed, 20)
    moves = [s for s in stage_lines(unit, mark) if s.what.startswith("a move")]
    figure("the stage after the failed scan", "Z at count %d after %d moves (started at %d)" % (
        back.counts[2], len(moves), START_Z))
    expect(back.counts[2] == START_Z, "the stage ended at Z count %d, not at its start %d" % (back.counts[2], START_Z))

    step("while the box shows, the picture and the readout show the stage back at its start")
    try:
        unit.wait_screen("the picture and readout as before the scan, beside the box",
                         lambda p: failure_box_shown(p) and crops(p) == before, 10)
    except Failure:
        raise Failure("beside the box the picture or the readout is not the stage's at its start: %s (before: %s)" % (
            unit.screenshot("frozen")[1], before_path))
    unit.screenshot("failed-live")


if __name__ == "__main__":
    import driver
    driver.Unit = BlankUnit
    run(scenario, "cnc_focus_blank", machine="video-cnc")
