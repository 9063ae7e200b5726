"""Probe-3d machine in English, German and Czech: the operator chooses each language on the
Languages page (taken at the next start: the unit is turned off and on), opens the probe window
on its Properties page and touches Teach Probe. Every text on the way is whole: the unit, told to
log each text it draws with characters left out (TARVO_LOG_TEXT_CUTS), logs none; the Teach Probe
window shows its teaching texts and no button left from the page beneath. The six pictures stay
in <acceptance>/probe_texts-shots."""

import os
import shutil
import time

from driver import Failure, expect, figure, help_box_shown, in_setup, main_shown, run, step

HELP, SETUP = (760, 40), (275, 467)
PROBE_BUTTON, TEACH_PROBE = (505, 40), (474, 233)
# The Languages page's Yes/No of each offered language, in the page's order (setup/LanguagePage.cpp:
# rows 30 pixels apart from 70 in a page at 165,95; the choice 260 pixels in, 250 wide).
LANGUAGE_ROW = {"en": 0, "de": 1, "fr": 2, "it": 3, "cs": 4}
CHOICE_X, FIRST_ROW_Y, ROW_STEP = 440, 180, 30
# The probe window on the screen: the Properties page and the Teach Probe window over the DRO.
PROBE_WINDOW = (262, 192, 276, 236)  # inside the window's frame
SHOTS = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "probe_texts-shots")


def button_face(c):
    """The light blue of a button's face (ui/ButtonFace.cpp's gradient), not the grey of a glyph's
    edge."""
    r, g, b = c
    return b > 220 and 200 <= g < 245 and r < 235 and b - r > 8


def probe_window_shown(p):
    """The probe window's left frame over the DRO."""
    return p.count(lambda c: sum(c) < 200, (260, 200, 3, 220)) >= 200


def cuts(unit, since):
    return unit.log.has(r"^Text cut: ", since)


def choose_language(unit, language):
    step("the Languages page: %s" % language)
    unit.touch(*HELP)
    unit.wait_screen("the About box", help_box_shown)
    unit.touch(*SETUP)
    time.sleep(0.5)
    unit.touch(*SETUP)
    unit.wait_screen("the setup pages", in_setup)
    unit.touch(CHOICE_X, FIRST_ROW_Y + ROW_STEP * LANGUAGE_ROW[language])
    time.sleep(0.5)
    unit.screenshot("languages-%s" % language)
    unit.key("FINISH")
    # The note says the language is the next start's: a touch closes it, then the unit is turned
    # off and on.
    time.sleep(1.5)
    unit.touch(400, 300)
    time.sleep(0.5)
    unit.key("QUIT")
    status = unit.stop()
    expect(status == 0, "tarvo ended with status %s" % status)
    unit.start()
    first_screen(unit)


def probe_pages(unit, language, mark):
    step("the probe window's Properties page in %s" % language)
    unit.touch(*PROBE_BUTTON)
    p = unit.wait_screen("the probe window", lambda q: q.count(button_face, PROBE_WINDOW) > 500, 20)
    time.sleep(0.5)
    p, path = unit.screenshot("probe-properties-%s" % language)
    keep(path, "probe-properties-%s.png" % language)
    faces = p.count(button_face, PROBE_WINDOW)
    figure("button face pixels on the Properties page (%s)" % language, faces)

    step("Teach Probe in %s" % language)
    unit.touch(*TEACH_PROBE)
    p = unit.wait_screen("the Teach Probe window", lambda q: q.count(button_face, PROBE_WINDOW) == 0, 10)
    time.sleep(0.5)
    p, path = unit.screenshot("teach-probe-%s" % language)
    keep(path, "teach-probe-%s.png" % language)
    ink = p.count(lambda c: sum(c) < 200, PROBE_WINDOW)
    figure("ink in the Teach Probe window (%s)" % language, ink)
    expect(ink > 300, "the Teach Probe window shows no text: %s" % path)
    expect(p.count(button_face, PROBE_WINDOW) == 0, "the Teach Probe window shows a button: %s" % path)
    # QUIT ends the teaching, then closes the window.
    for _ in range(3):
        unit.key("QUIT")
        time.sleep(1)
        if not probe_window_shown(unit.screen()):
            break
    unit.wait_screen("the main screen", lambda q: main_shown(q) and not probe_window_shown(q), 30)
    cut = cuts(unit, mark)
    figure("texts cut since %s was chosen" % language, len(cut))
    expect(not cut, "texts drawn cut in %s:\n%s" % (language, "\n".join(cut)))


def keep(path, name):
    os.makedirs(SHOTS, exist_ok=True)
    shutil.copyfile(path, os.path.join(SHOTS, name))


def first_screen(unit):
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_screen("the main screen", main_shown, 30)


def scenario(unit):
    first_screen(unit)
    expect(unit.log.has(r"Graphics - OK"), "the unit did not start its graphics")
    mark = 0
    for language in ("en", "de", "cs"):
        if language != "en":
            mark = unit.log.mark()
            choose_language(unit, language)
        probe_pages(unit, language, mark)
    cut = cuts(unit, 0)
    expect(not cut, "texts drawn cut:\n%s" % "\n".join(cut))


if __name__ == "__main__":
    run(scenario, "probe_texts", machine="probe-3d", env={"TARVO_LOG_TEXT_CUTS": "1"})
