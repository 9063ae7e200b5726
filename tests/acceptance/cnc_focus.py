"""Video-cnc machine, auto focus on a flat checkerboard ("[CameraSim] Scene=5", focus at Z 600
counts): after homing the stage goes to X and Y on their marks, where the squares' sides lie on
the pixels' borders, and Z to count 0, 600 counts below the focus; the extra menu's auto focus
ends where the simulated camera is sharp.

Tolerance: 30 counts of Z (15 um), the scan's own resolution."""
from cnc_video import auto_focus, camera_focus
from cnc_steps import MARK, RESOLUTION, home_at_start, type_goto, wait_stage
from driver import Unit, run, set_unit_settings, step

SETTINGS = {"Scene": "5", "FocusZ": "600"}


class CheckerUnit(Unit):
    """The video-cnc unit with the checkerboard under its camera from its first start."""

    def start(self):
        set_unit_settings(self, "CameraSim", SETTINGS)
        super().start()


def scenario(unit):
    home_at_start(unit)
    focus = round(camera_focus(unit))
    step("X and Y to their marks, Z to count 0, %d counts below the camera's focus" % focus)
    mark = unit.log.mark()
    type_goto(unit, x=0, y=0, z=(0 - MARK) * RESOLUTION)
    wait_stage(unit, r"^the move ends", mark, 30)
    auto_focus(unit, focus)


if __name__ == "__main__":
    import driver
    driver.Unit = CheckerUnit
    run(scenario, "cnc_focus", machine="video-cnc")
