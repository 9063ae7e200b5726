"""The README's "First measurement", walked as written: the section is read from README.md itself and
each of its numbered steps is done as it says (every step has its action here, and a step this
walk does not know fails it), on the unit its commands make. Every quoted text of a step is one of
the program's own English texts, or the window, file or folder the step names and the walk finds.
The circle of the plate's largest hole is within 0.002 mm of the scene, the factory codes open
what the section says, and the touch-calibration question comes back at the next start."""
import os
import re
import time

from driver import SCENE, SOURCE, Failure, about_shown, expect, figure, near, report_features, run, step
import setup_restart as setup
from video_steps import CIRCLE_TOOL, hole_edge_points

TOLERANCE = 0.002
COUNTS = {"two": 2, "three": 3, "four": 4, "five": 5, "six": 6}
READOUT = (560, 105, 200, 50)  # the readout's X and Y rows on the picture
THIRD_ROW = (565, 158, 150, 20)  # its third row: the circle's D


def readme_section():
    with open(os.path.join(SOURCE, "README.md")) as f:
        text = f.read()
    m = re.search(r"^## First measurement\n(.*?)(?=^## )", text, re.S | re.M)
    expect(m, "the README has no section \"First measurement\"")
    return m.group(1)


def program_texts():
    with open(os.path.join(SOURCE, "assets", "text", "en.tsv"), encoding="utf-8") as f:
        return {line.split("\t", 1)[1].strip() for line in f.read().splitlines() if "\t" in line}


class Walk:
    """The steps' actions; each takes the step's text and does what it says."""

    def __init__(self, unit):
        self.unit = unit
        self.found = set()  # quoted names the walk met on the unit: a window, a file, a folder

    def calibration(self, text):
        SCENE.read_encoder(self.unit.log)
        answer = re.search(r"Answer (Yes|No)\.", text)
        expect(answer, "the step names no answer: %s" % text)
        p = self.unit.wait_box("the touch screen needs calibrating")
        expect(len(self.unit.box_buttons(p)) == 2, "the calibration question has not Yes and No: %s" %
               self.unit.screenshot("calibration-box")[1])
        self.unit.answer(["Yes", "No"].index(answer.group(1)), "touch screen calibration (%s)" % answer.group(1))
        self.answer = answer.group(1)

    def panel(self, text):
        p = self.unit.wait_main()
        title = p.count(lambda c: sum(c) < 200, (5, 5, 300, 45))
        # The crosshair's two lines through the picture's centre.
        crosshair = any(p.pixel(x, 200) == (0, 0, 0) for x in range(455, 465)) and \
            any(p.pixel(300, y) == (0, 0, 0) for y in range(297, 307))
        readout = p.count(lambda c: sum(c) < 300, READOUT)
        figure("the panel", "title ink %d, crosshair %s, readout ink %d" % (title, crosshair, readout))
        expect(title > 100 and crosshair and readout > 50, "the panel is not as the step says: %s" %
               self.unit.screenshot("panel")[1])

    def stage(self, text):
        title = re.search(r'in the "([^"]+)" window', text).group(1)
        expect(self.unit.display.window(title), "no window \"%s\" beside the panel" % title)
        self.found.add(title)
        before = self.unit.steady("the readout", lambda p: p.crop(*READOUT).data)
        hole = SCENE.largest_hole()
        self.unit.stage_to_mm(hole.x, hole.y + hole.r / 2)
        expect(self.unit.screen().crop(*READOUT).data != before, "the readout does not follow the stage: %s" %
               self.unit.screenshot("stage")[1])

    def circle_tool(self, text):
        self.unit.touch(*CIRCLE_TOOL)
        self.unit.wait_screen("the points counter", self.unit.counter_shown, 10)

    def points(self, text):
        count = COUNTS[re.search(r"at (\w+) places", text).group(1)]
        self.hole = SCENE.largest_hole()
        places = hole_edge_points(self.hole, count)
        for i, (x, y) in enumerate(places):
            self.unit.stage_to_mm(x, y)
            self.unit.take_point("point %d entered" % (i + 1), lambda: self.unit.key("ENTER"))
        if "CANCEL takes back the last point" in text:
            self.unit.take_point("the last point taken back", lambda: self.unit.key("CANCEL"))
            self.unit.take_point("the last point entered again", lambda: self.unit.key("ENTER"))

    def finish(self, text):
        self.unit.key("FINISH")
        p = self.unit.wait_screen("the circle in the feature list",
                                  lambda q: not self.unit.counter_shown(q) and self.unit.features_listed(q) >= 1, 10)
        p = self.unit.wait_screen("the readout's D row", lambda q: q.count(lambda c: sum(c) < 300, THIRD_ROW) > 20, 10)
        self.unit.screenshot("circle")
        circles = [f for f in report_features(self.unit.print_report()) if f.name.startswith("Cir")]
        expect(circles, "the printed report holds no circle:\n%s" % self.unit.last_report_text)
        near("circle centre X", circles[-1].value("X"), self.hole.x, TOLERANCE)
        near("circle centre Y", circles[-1].value("Y"), self.hole.y, TOLERANCE)
        near("circle radius", circles[-1].value("dia") / 2, self.hole.r, TOLERANCE)
        m = re.search(r'"(job-\d+\.pdf)" in the unit\'s "([^"]+)" folder', text)
        expect(m, "the step names no report file: %s" % text)
        path = self.unit.path(m.group(2), m.group(1))
        expect(os.path.exists(path), "no %s" % path)
        self.found.update(m.groups())

    def setup(self, text):
        unit = self.unit
        unit.touch(*setup.HELP)
        unit.wait_screen("the About box", about_shown)
        for _ in range(2 if "twice" in text else 1):
            unit.touch(*setup.SETUP)
            time.sleep(0.5)
        unit.wait_screen("the setup pages", setup.in_setup)
        unit.touch(*setup.SUPERVISOR_PAGE)
        time.sleep(1)
        locked = setup.save_settings_dark(unit.screen())
        codes = dict((who, code) for code, who in re.findall(r'"(\d{6})", the (supervisor|OEM)\'s', text))
        figure("the section's codes", codes)
        expect(set(codes) == {"supervisor", "OEM"}, "the step does not name both factory codes: %s" % text)
        self.enter(codes["supervisor"])
        p = unit.wait_screen("the values editable", lambda q: setup.save_settings_dark(q) > 20, 10)
        figure("Save Settings ink", "%d locked, %d with the supervisor's code" % (locked, setup.save_settings_dark(p)))
        self.enter(codes["OEM"])
        time.sleep(1)
        for _ in range(24):
            unit.touch(*setup.PAGE_DOWN)
            time.sleep(0.3)
        unit.touch(*setup.OEM_ROW)
        unit.wait_screen("the OEM page", lambda q: sum(q.pixel(*setup.DUMP_SRAM)) > 600, 10)
        unit.screenshot("oem-page")
        setup.leave_setup(unit)

    def readout_blend(self, text):
        """The readout over the focus star's wedges, before and after the blend the step types."""
        unit = self.unit
        cx, cy, r = SCENE._numbers(r"kStar = \{([^}]*)\}")
        unit.stage_to_mm(*SCENE.mm(cx - 210, cy + 150))  # the star under the readout's values
        before = unclear(unit.screen())
        unit.screenshot("readout-on-star")
        setup.open_setup(unit)
        unit.touch(*setup.SUPERVISOR_PAGE)
        time.sleep(1)
        self.enter(re.search(r'"(\d{6})", the supervisor\'s', SETUP_STEP[0]).group(1))
        time.sleep(1)
        page = re.search(r'setup\'s "([^"]+)" page', text).group(1)
        self.found.add(page)
        unit.touch(*DISPLAY_PAGE)
        unit.wait_screen("the %s page" % page, lambda q: q.count(lambda c: sum(c) < 200, BLEND_FIELD_TEXT) > 10, 10)
        unit.touch(*BLEND_FIELD)
        time.sleep(0.5)
        unit.type_number(re.search(r"type (\d+) on the keypad", text).group(1))
        unit.key("ENTER")
        time.sleep(0.5)
        unit.screenshot("blend-typed")
        setup.leave_setup(unit)
        unit.wait_picture_still()
        p, path = unit.screenshot("readout-on-star-blended")
        after = unclear(p)
        figure("mid-grey pixels of the readout's values on the star", "%d as it comes, %d after" % (before, after))
        expect(after * 4 < before, "the typed blend leaves the readout as hard to read: %s" % path)

    def enter(self, code):
        self.unit.touch(*setup.PASSWORD)
        self.unit.type_number(code)
        self.unit.wait_screen("the typed code in the field", lambda p: setup.password_ink(p) > 20, 10)
        self.unit.key("ENTER")


# The Display page's row in the page list, its alpha blend field and that field's digits.
DISPLAY_PAGE, BLEND_FIELD, BLEND_FIELD_TEXT = (50, 442), (473, 438), (452, 428, 44, 20)
VALUES_ON_STAR = (630, 108, 90, 45)
SETUP_STEP = []  # the text of the step with the factory codes


def unclear(p):
    """Pixels of the readout's values neither near black nor near white: the readout's own colour
    blended with the picture's dark wedges, or its text blended with the light ones."""
    return p.count(lambda c: 180 < sum(c) < 585, VALUES_ON_STAR)


ACTIONS = [
    (r"needs to be calibrated", Walk.calibration),
    (r"^The panel:", Walk.panel),
    (r"Move the stage by hand", Walk.stage),
    (r"^Touch the circle", Walk.circle_tool),
    (r"pressing ENTER at each", Walk.points),
    (r"^Press FINISH", Walk.finish),
    (r"^Setup:", Walk.setup),
    (r"Video Dro Alpha Blend", Walk.readout_blend),
]


def scenario(unit):
    section = readme_section()
    commands = re.search(r"```\n(.*?)```", section, re.S).group(1).splitlines()
    figure("the section's commands", commands)
    made = re.fullmatch(r"scripts/machine (\S+) (\S+)", commands[0])
    started = re.fullmatch(r"TARVO_HOME=(\S+) build/release/bin/tarvo", commands[1])
    expect(made and started and made.group(1) == "video" and made.group(2) == started.group(1),
           "the section's commands are not the video machine's unit and its start: %s" % commands)
    steps = re.findall(r"^\d+\. (.*)$", section, re.M)
    texts = program_texts()
    walk = Walk(unit)
    SETUP_STEP[:] = [text for text in steps if text.startswith("Setup:")]
    for number, text in enumerate(steps, 1):
        actions = [act for pattern, act in ACTIONS if re.search(pattern, text)]
        expect(len(actions) == 1, "step %d of the section has %d actions here: %s" % (number, len(actions), text))
        step("README step %d: %s" % (number, text[:90]))
        actions[0](walk, text)
    quoted = {q for text in steps for q in re.findall(r'"([^"]+)"', text) if not re.fullmatch(r"\d{6}", q)}
    unknown = sorted(q for q in quoted if q not in texts and q not in walk.found)
    figure("quoted texts", "%d, of them not the program's: %s" % (len(quoted), unknown))
    expect(not unknown, "the section quotes texts the program does not have: %s" % unknown)

    step("the next start: the calibration question again (it was answered %s)" % walk.answer)
    expect(walk.answer == "No", "the walk expects the calibration left undone")
    status = unit.stop()
    expect(status == 0, "tarvo ended with status %s" % status)
    unit.start()
    p = unit.wait_box("the touch screen needs calibrating, again")
    expect(len(unit.box_buttons(p)) == 2, "not the calibration question at the next start: %s" %
           unit.screenshot("next-start")[1])
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()


if __name__ == "__main__":
    run(scenario, "first_measurement", machine="video")
