"""The reference screens of the scenarios' looks, made by driving the built program once on a fresh
video unit: each screen a look waits for, and the screens that resemble it, saved as a PNG under
data/looks/ (or the folder given). Rerun it when the screens change; looks.py judges every named
look of the driver on them.

    TARVO_BIN_DIR=build/release/bin /usr/bin/python3 tests/acceptance/looks_gallery.py [folder]
"""
import os
import sys
import time

import driver
from driver import KEYS, Unit, step
from setup_restart import PAGE_DOWN, SETUP, SUPERVISOR_PAGE, in_setup
from video_steps import PLAIN_CROSSHAIR, VIDEO_CENTRE

HELP, EXIT = (760, 40), (526, 467)
VIEW_BUTTONS = {"video": (66, 73), "dro": (190, 73), "view": (315, 73), "tol": (440, 73)}
POINT_TOOL, MEASURE_TAB, ARCHIVE_TAB, CAMERA, FOLDER, RENAME = (
    (182, 553), (718, 495), (497, 495), (182, 553), (257, 553), (490, 553))
PROGRAM_TAB, PROGRAM_LIST = (607, 495), (336, 553)


class Gallery:
    def __init__(self, unit, folder):
        self.unit, self.folder = unit, folder
        os.makedirs(folder, exist_ok=True)

    def keep(self, name, settle=1.0):
        """The screen once it stands still, kept under its name."""
        time.sleep(settle)
        self.unit.steady(name, lambda p: p.data, timeout=10, apart=0.5)
        path = os.path.join(self.folder, name + ".png")
        self.unit.screen().save_png(path)
        step("kept %s" % path)

    def touch(self, at, settle=1.0):
        self.unit.touch(*at)
        time.sleep(settle)

    def key(self, name, settle=1.0):
        self.unit.key(name)
        time.sleep(settle)


def make(unit, folder):
    g = Gallery(unit, folder)
    # The first start's question, a message box over the video view.
    unit.wait_box("the touch screen needs calibrating")
    g.keep("box-question")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()
    g.keep("video")
    # The stage moved so that a hole lies under the screen's centre.
    unit.stage_to_mm(-0.5, -0.5)
    g.keep("video-moved")
    with unit.asked("the tool box"):
        g.touch((VIDEO_CENTRE[0], VIDEO_CENTRE[1] - 70))
        g.keep("tool-box")
        g.touch(PLAIN_CROSSHAIR)
    unit.stage_to_mm(0, 0)
    g.touch(POINT_TOOL)
    g.keep("point-tool")
    g.key("ENTER")
    g.key("FINISH", 1.5)
    g.keep("video-point")
    for name in ("dro", "view", "tol"):
        g.touch(VIEW_BUTTONS[name], 1.5)
        g.keep(name)
    g.touch(VIEW_BUTTONS["video"], 1.5)
    g.touch(VIEW_BUTTONS["video"], 1.5)  # the video view's button again: the full view
    g.keep("full-view")
    g.key("QUIT", 1.5)
    with unit.asked("the countdown box"):
        KEYS.setdefault("POWER", (1182, 792))
        g.key("POWER")
        g.keep("countdown-box", 0.3)
        g.key("QUIT", 1.5)
    # The About box, the setup warning and the setup pages.
    g.touch(HELP, 1.5)
    g.keep("about")
    g.touch(SETUP, 1.5)
    g.keep("setup-warning")
    g.touch(SETUP, 1.5)
    g.keep("setup-languages")
    g.touch(SUPERVISOR_PAGE)
    g.keep("setup-supervisor")
    for _ in range(12):
        unit.touch(*PAGE_DOWN)
    g.keep("setup-list-end")
    g.key("QUIT", 1.5)
    unit.wait_screen("setup closed", lambda p: not in_setup(p))
    # The DRO view over the DRO's white with a box: the About box again, left with Exit.
    g.touch(VIEW_BUTTONS["dro"], 1.5)
    g.touch(HELP, 1.5)
    g.keep("about-over-dro")
    g.touch(EXIT, 1.5)
    g.touch(VIEW_BUTTONS["video"], 1.5)
    # The archive: its tab, an archived image, the folder view, its delete question and its
    # rename keyboard.
    g.touch(ARCHIVE_TAB)
    g.keep("archive-tab")
    g.touch(CAMERA, 2)
    g.keep("archived-image")
    g.touch(FOLDER, 1.5)
    g.keep("folder-view")
    g.key("CANCEL", 1.5)
    g.keep("box-delete")
    unit.answer(1, "the deletion's question (No)")
    g.touch(RENAME, 1.5)
    g.keep("keyboard-rename")
    g.key("QUIT", 1.5)
    g.key("QUIT", 1.5)
    unit.wait_main()
    g.touch(MEASURE_TAB)
    g.keep("video-image-listed")
    # The program tab's list of programs: a main screen without view-mode buttons.
    g.touch(PROGRAM_TAB)
    g.touch(PROGRAM_LIST, 1.5)
    g.keep("program-list")
    g.touch(MEASURE_TAB)


if __name__ == "__main__":
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "data", "looks"))
    unit = Unit("looks_gallery", machine="video")
    try:
        driver.SCENE.read_encoder(unit.log)
        make(unit, folder)
    finally:
        unit.close()
