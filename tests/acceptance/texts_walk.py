"""Video machine in German, Czech, Japanese, Russian and simplified Chinese: the operator chooses
each language on the Languages page (its own name in its own script there) and turns the unit off
and on, then walks the main screen, the picture's tool box, a point measured, the Program tab and
the keyboard that asks for a new program's name, an angle's and a skew's titles, the Extra and
Archive tabs, POWER's countdown, PRINT's box when there is no printer, the About box, setup's
first page and, with the supervisor's code, the Extra menu configurator and its next page (in
German and Japanese). The tool box's labels sit on their buttons' faces (no white box round a
glyph).
The unit, told to log each text it draws with characters left out
(TARVO_LOG_TEXT_CUTS), logs none (a line it logs reads as UTF-8; a number a field shows whole is
no cut). The
pictures stay in <acceptance>/texts_walk-shots (TARVO_TEXTS_SHOTS names another folder)."""

import os
import re
import shutil
import time

from driver import KEYS, expect, figure, help_box_shown, in_setup, run, step
from setup_restart import PAGE_DOWN, SUPERVISOR_PAGE_SCROLLED, enter_code, open_configurator
from video_steps import PLAIN_CROSSHAIR, VIDEO_CENTRE, first_start, tool_box_shown

KEYS.setdefault("POWER", (1182, 792))  # the bezel's power key (platform/host/PanelLayout.h)
HELP, SETUP = (760, 40), (275, 467)
# The Languages page's Yes/No of each offered language, in the page's order (setup/LanguagePage.cpp).
LANGUAGE_ROW = {"en": 0, "de": 1, "fr": 2, "it": 3, "cs": 4, "es": 5, "zh-hans": 6, "zh-hant": 7, "ja": 8, "ru": 9}
CHOICE_X, FIRST_ROW_Y, ROW_STEP = 440, 180, 30
LABELS = (175, 170, 250, 300)  # the page's language names, right-aligned left of the choices
PROGRAM_TAB, RECORD, POINT_TOOL = (607, 495), (182, 553), (182, 553)
ANGLE_TOOL, SKEW_TOOL = (578, 553), (745, 553)
EXTRA_TAB, ARCHIVE_TAB, MEASURE_TAB = (385, 495), (495, 495), (715, 495)
BOX_BLUE = (151, 175, 207)
# The Extra menu configurator's Next> and Done; its visit costs a supervisor code, so the walk
# makes it in a Latin and a Japanese table only (the fit check lays out every language's labels).
CONFIGURATOR_NEXT, CONFIGURATOR_DONE = (334, 439), (645, 439)
CONFIGURATOR_LANGUAGES = ("de", "ja")
# The unit prints into a folder that cannot be made: PRINT finds no printer.
NO_PRINTER = "/dev/null/print"
SHOTS = os.environ.get("TARVO_TEXTS_SHOTS") or os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"),
                                                             "texts_walk-shots")


def keep(unit, label, language):
    time.sleep(0.4)
    p, path = unit.screenshot("%s-%s" % (label, language))
    os.makedirs(SHOTS, exist_ok=True)
    shutil.copyfile(path, os.path.join(SHOTS, "%s-%s.png" % (label, language)))
    return p, path


def boxed_labels(p):
    """White pixels inside each of the tool box's four tool buttons (the window at 150, 110, the
    buttons 80 apart): a label drawn on a box of its scheme's white instead of the face."""
    return [p.count(lambda c: c == (255, 255, 255), (175, 138 + 80 * i, 144, 54)) for i in range(4)]


def open_setup(unit):
    unit.touch(*HELP)
    unit.wait_screen("the About box", help_box_shown)
    return unit.screen()


def choose_language(unit, language):
    step("the Languages page: %s" % language)
    open_setup(unit)
    unit.touch(*SETUP)
    time.sleep(0.5)
    unit.touch(*SETUP)
    unit.wait_screen("the setup pages", in_setup)
    unit.touch(CHOICE_X, FIRST_ROW_Y + ROW_STEP * LANGUAGE_ROW[language])
    keep(unit, "languages", language)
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
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()


def walk(unit, language):
    step("the screens in %s" % language)
    keep(unit, "main", language)
    with unit.asked("the tool box"):
        unit.touch(VIDEO_CENTRE[0], VIDEO_CENTRE[1] - 70)
        unit.wait_screen("the tool box", tool_box_shown)
        p, _ = keep(unit, "tool-box", language)
        white = boxed_labels(p)
        figure("white pixels on the tool box's faces in %s" % language, white)
        expect(sum(white) == 0, "tool box labels drawn on white boxes in %s: %s" % (language, white))
        unit.touch(*PLAIN_CROSSHAIR)
        unit.wait_screen("the tool box closed", lambda q: q.pixel(160, 440) != (255, 255, 255), 10)
    unit.touch(*POINT_TOOL)
    unit.wait_screen("the point's screen", unit.counter_shown)
    keep(unit, "measuring", language)
    unit.take_point("the point entered", lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the point in the list", lambda p: not unit.counter_shown(p) and unit.features_listed(p) > 0, 10)
    keep(unit, "feature", language)

    # The angle's and the skew's measuring titles, each measurement begun and left with QUIT.
    for tool, (x, y) in (("angle", ANGLE_TOOL), ("skew", SKEW_TOOL)):
        before = unit.screen()
        title, tools = before.crop(0, 0, 460, 60).data, before.crop(140, 525, 640, 60).data
        unit.touch(x, y)
        unit.wait_screen("the %s's title" % tool, lambda p: p.crop(0, 0, 460, 60).data != title, 10)
        keep(unit, "%s-title" % tool, language)
        unit.key("QUIT")
        unit.wait_screen("the %s left" % tool, lambda p: p.crop(140, 525, 640, 60).data == tools, 10)

    # The Extra and the Archive tabs, each with its bar.
    for name, at in (("extra", EXTRA_TAB), ("archive", ARCHIVE_TAB)):
        bar = unit.screen().crop(140, 525, 640, 60).data
        unit.touch(*at)
        unit.wait_screen("the %s tab's bar" % name, lambda p: p.crop(140, 525, 640, 60).data != bar, 10)
        keep(unit, name, language)
    unit.touch(*MEASURE_TAB)
    unit.wait_main()

    with unit.asked("the keyboard"):
        bar = unit.screen().crop(140, 525, 640, 60).data
        unit.touch(*PROGRAM_TAB)
        unit.wait_screen("the program tab's icons", lambda p: p.crop(140, 525, 640, 60).data != bar, 10)
        keep(unit, "program-tab", language)
        unit.touch(*RECORD)
        unit.wait_screen("the box: recording clears the part", lambda q: len(unit.box_buttons(q)) == 2, 10)
        keep(unit, "record-box", language)
        unit.answer(0, "recording clears the part")
        unit.wait_screen("the keyboard", lambda q: q.count(lambda c: sum(c) < 200, (130, 455, 150, 10)) > 5, 10)
        keep(unit, "name-keyboard", language)
        unit.key("QUIT")
        unit.wait_main()

    with unit.asked("the countdown box"):
        unit.key("POWER")
        unit.wait_screen("the countdown box", lambda q: q.pixel(400, 350) == BOX_BLUE, 10)
        keep(unit, "countdown", language)
        unit.key("QUIT")
        unit.wait_main()

    # PRINT on the Measure tab with no printer: the box that says so.
    bar = unit.screen().crop(140, 525, 640, 60).data
    unit.touch(*MEASURE_TAB)
    unit.wait_screen("the measure tab's bar", lambda p: p.crop(140, 525, 640, 60).data != bar, 10)
    with unit.asked("PRINT's box"):
        unit.key("PRINT")
        unit.wait_box("no printer")
        keep(unit, "print-box", language)
        unit.answer(0, "no printer")
        unit.wait_main()

    open_setup(unit)
    keep(unit, "about", language)
    unit.touch(*SETUP)
    time.sleep(0.5)
    keep(unit, "setup-text", language)
    unit.touch(*SETUP)
    unit.wait_screen("the setup pages", in_setup)
    keep(unit, "setup", language)
    if language in CONFIGURATOR_LANGUAGES:
        configurator(unit, language)
    unit.key("QUIT")
    unit.wait_main()


def configurator(unit, language):
    """The supervisor's code, then the Display page's Extra menu configurator: its buttons, a page
    turned with Next>, then Done back to setup."""
    for _ in range(12):
        unit.touch(*PAGE_DOWN)
    unit.touch(*SUPERVISOR_PAGE_SCROLLED)
    enter_code(unit)
    open_configurator(unit)
    keep(unit, "configurator", language)
    unit.touch(*CONFIGURATOR_NEXT)
    keep(unit, "configurator-next", language)
    unit.touch(*CONFIGURATOR_DONE)
    unit.wait_screen("setup again", in_setup, 10)


def readable(line):
    """The line as the log holds it decodes as UTF-8 (the driver reads it with replacements)."""
    return "\ufffd" not in line


def scenario(unit):
    first_start(unit)
    started = time.monotonic()
    for language in ("de", "cs", "ja", "ru", "zh-hans"):
        mark = unit.log.mark()
        choose_language(unit, language)
        walk(unit, language)
        cuts = unit.log.has(r"^Text cut: ", mark)
        figure("texts cut in %s" % language, len(cuts))
        for line in cuts:
            print("   %s" % line, flush=True)
        expect(all(readable(line) for line in cuts), "a cut log line that is not UTF-8 in %s" % language)
        numbers = [line for line in cuts if re.match(r"^Text cut: <<\s*[-+]?[0-9.,]+\s*>>", line)]
        expect(not numbers, "numbers logged as cut in %s:\n%s" % (language, "\n".join(numbers)))
        expect(not cuts, "texts drawn cut in %s:\n%s" % (language, "\n".join(cuts)))
    figure("walk of five languages (s)", round(time.monotonic() - started))


if __name__ == "__main__":
    run(scenario, "texts_walk", machine="video", env={"TARVO_LOG_TEXT_CUTS": "1", "TARVO_PRINT": NO_PRINTER})
