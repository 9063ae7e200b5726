"""Probe-3d machine in all ten languages: the operator chooses each language on the Languages page
(taken at the next start: the unit is turned off and on), opens the probe window on its Properties
page (the single probe's one page) and touches Teach Probe, then measures a plane on the block's
left face with three touches of the stage window's hand and looks at its DRO and VIEW panes.
Every text on the way is whole: the unit, told to log each text it draws with characters left out
(TARVO_LOG_TEXT_CUTS), logs none; the Teach Probe window shows its teaching texts, no button left
from the page beneath and no ink on or past its right frame. The unqualified probe button's label
and the plane's zero and align labels sit on their faces: every pixel round their glyphs is the
face, the ink or a blend of the two, never a box of another colour. VIEW writes the plane's
"Fit:" as the DRO pane does, its colon right after the label. The pictures stay in
<acceptance>/probe_texts-shots."""

import os
import shutil
import time

from driver import box_shown, expect, figure, help_box_shown, in_setup, main_shown, run, step
from probe_3d import BLOCK_LEFT, DRO_TAB, MEASURE_TAB, PLANE_TOOL, TIP_D, VIEW_TAB, Hand

HELP, SETUP = (760, 40), (275, 467)
PROBE_BUTTON, TEACH_PROBE = (505, 40), (474, 233)
# The Languages page's Yes/No of each offered language, in the page's order (setup/LanguagePage.cpp:
# rows 30 pixels apart from 70 in a page at 165,95; the choice 260 pixels in, 250 wide).
LANGUAGE_ROW = {"en": 0, "de": 1, "fr": 2, "it": 3, "cs": 4, "es": 5, "zh-hans": 6, "zh-hant": 7, "ja": 8, "ru": 9}
CHOICE_X, FIRST_ROW_Y, ROW_STEP = 440, 180, 30
# The probe window on the screen: the Properties page and the Teach Probe window over the DRO.
PROBE_WINDOW = (262, 192, 276, 236)  # inside the window's frame
# Right of the Teach Probe window's right frame (the window is 280 wide, centred), the rows of its
# teaching text: only the DRO's white and its row line's grey lie behind them.
PAST_FRAME = (542, 256, 16, 26)
# The probe button's face (a pixel of it above its label) and its label's band inside the frame.
PROBE_FACE, PROBE_LABEL = (487, 22), (481, 27, 51, 22)
# The DRO pane's zero/align pictures of a selected feature: a column through their faces, and the
# inside of each face from its frame.
ZERO_COLUMN, ZERO_INSIDE = 551, (552, 48)
# The counter's pane: it changes as a touch is taken.
COUNTER = (15, 100, 105, 55)
VIEW_SQUARE, SQUARE_FILL = (300, 300), (231, 231, 231)
# The plane's Fit line ("Fit:" in the labels' blue, the fit's name in black): in the DRO pane and in
# VIEW.
DRO_FIT, VIEW_FIT = (612, 245, 188, 25), (480, 315, 320, 30)
# How far a pixel may stand from the line between a face's colour and its ink: the screen's 16-bit
# colours and the glyphs' blend round each channel.
BLEND_SLACK = 24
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


def keep(path, name):
    os.makedirs(SHOTS, exist_ok=True)
    shutil.copyfile(path, os.path.join(SHOTS, name))


def off_blend(p, box, face):
    """Pixels of the box that are neither the face's colour, nor the darkest ink in the box, nor a
    blend of the two: a box of another colour drawn round a glyph."""
    left, top, width, height = box
    pixels = [p.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]
    ink = min(pixels, key=sum)
    span = [f - i for f, i in zip(face, ink)]
    length = sum(s * s for s in span) or 1
    off = 0
    for c in pixels:
        t = max(0.0, min(1.0, sum((v - i) * s for v, i, s in zip(c, ink, span)) / length))
        if sum((v - (i + t * s)) ** 2 for v, i, s in zip(c, ink, span)) > BLEND_SLACK ** 2:
            off += 1
    return off


def zero_faces(p):
    """The feature's zero and align pictures in the DRO pane: (top, bottom) of each face's colour
    down the column through them."""
    faces, start = [], None
    face = None
    for y in range(100, 482):
        c = p.pixel(ZERO_COLUMN, y)
        green = c[1] > 120 and c[0] < 80 and c[2] < 100
        if green and start is None:
            start, face = y, c
        elif not green and start is not None:
            if y - start > 25:
                faces.append((start, y - 1, face))
            start = None
    return faces


def colon_gap(p, box):
    """Blank columns between a label's last glyph and its colon: the last two runs of the labels'
    blue ink before the black of the value begins."""
    left, top, width, height = box

    def column(x, test):
        return any(test(p.pixel(x, y)) for y in range(top, top + height))

    def blue(c):
        return c[2] - c[0] > 40 and sum(c) < 500

    runs, start = [], None
    for x in range(left, left + width):
        if column(x, lambda c: sum(c) < 200 and not blue(c)):
            break
        if column(x, blue):
            if start is None:
                start = x
        elif start is not None:
            runs.append((start, x - 1))
            start = None
    return runs[-1][0] - runs[-2][1] - 1 if len(runs) >= 2 else None


def first_screen(unit):
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_screen("the main screen", main_shown, 30)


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


def probe_button(unit, language):
    step("the unqualified probe button's label in %s" % language)
    unit.steady("the probe button", lambda q: q.crop(476, 8, 62, 70).data)
    p = unit.screen()
    face = p.pixel(*PROBE_FACE)
    off = off_blend(p, PROBE_LABEL, face)
    figure("pixels round the probe button's label that are no blend of face %s and ink (%s)" % (face, language), off)
    if off:
        path = unit.screenshot("probe-label-%s" % language)[1]
        expect(False, "the probe button's label is drawn on a box in %s: %s" % (language, path))


def probe_pages(unit, language):
    step("the probe window's Properties page in %s" % language)
    unit.touch(*PROBE_BUTTON)
    unit.wait_screen("the probe window", lambda q: q.count(button_face, PROBE_WINDOW) > 500, 20)
    time.sleep(0.5)
    p, path = unit.screenshot("probe-properties-%s" % language)
    keep(path, "probe-properties-%s.png" % language)
    figure("button face pixels on the Properties page (%s)" % language, p.count(button_face, PROBE_WINDOW))

    step("Teach Probe in %s" % language)
    unit.touch(*TEACH_PROBE)
    unit.wait_screen("the Teach Probe window", lambda q: q.count(button_face, PROBE_WINDOW) == 0, 10)
    time.sleep(0.5)
    p, path = unit.screenshot("teach-probe-%s" % language)
    keep(path, "teach-probe-%s.png" % language)
    ink = p.count(lambda c: sum(c) < 200, PROBE_WINDOW)
    figure("ink in the Teach Probe window (%s)" % language, ink)
    expect(ink > 300, "the Teach Probe window shows no text: %s" % path)
    expect(p.count(button_face, PROBE_WINDOW) == 0, "the Teach Probe window shows a button: %s" % path)
    # The frame is a black line; a text run over it leaves ink beside it, on the DRO behind.
    beyond = p.count(lambda c: sum(c) < 200, PAST_FRAME)
    figure("ink right of the Teach Probe window's frame (%s)" % language, beyond)
    expect(beyond == 0, "a text runs over the Teach Probe window's right frame in %s: %s" % (language, path))
    # QUIT ends the teaching, then closes the window.
    for _ in range(3):
        unit.key("QUIT")
        time.sleep(1)
        if not probe_window_shown(unit.screen()):
            break
    unit.wait_screen("the main screen", lambda q: main_shown(q) and not probe_window_shown(q), 30)


def plane(unit, language):
    """Three touches on the block's left face, the stage pushed by the stage window's hand; the
    first touch of the unqualified tip brings the box that says so."""
    step("a plane on the block's left face in %s" % language)
    hand = Hand(unit)
    unit.touch(*MEASURE_TAB)
    time.sleep(0.5)
    unit.touch(*PLANE_TOOL)
    unit.wait_screen("the points counter", unit.counter_shown, 10)
    face = BLOCK_LEFT - TIP_D // 2
    hand.go(x=face - 8000)
    for y, z in ((-20000, -70000), (20000, -70000), (20000, -110000)):
        hand.go(y=y, z=z)
        hand.push(dx=7000)
        before = unit.steady("the counter", lambda q: q.crop(*COUNTER).data)
        hand.push(dx=1400)
        p = unit.wait_screen("the touch at %d, %d" % (y, z),
                             lambda q: q.crop(*COUNTER).data != before or box_shown(q), 10)
        if box_shown(p):
            unit.screenshot("not-qualified-%s" % language)
            unit.touch(399, 349)
            unit.wait_screen("the box closed", lambda q: not box_shown(q), 10)
        hand.push(dx=-1400 - 7000)
    unit.key("FINISH")
    unit.wait_screen("the plane in the feature list", lambda q: unit.features_listed(q) == 1, 10)

    step("the plane's zero and align labels in %s" % language)
    unit.steady("the DRO pane", lambda q: q.crop(140, 100, 660, 380).data)
    p, path = unit.screenshot("plane-dro-%s" % language)
    keep(path, "plane-dro-%s.png" % language)
    dro = p
    faces = zero_faces(p)
    figure("zero and align pictures in %s" % language, len(faces))
    expect(len(faces) >= 2, "the plane's DRO pane shows %d zero or align pictures: %s" % (len(faces), path))
    left, width = ZERO_INSIDE
    off = [off_blend(p, (left, top + 4, width, bottom - top - 8), colour) for top, bottom, colour in faces]
    figure("pixels round the zero and align labels that are no blend of face and ink (%s)" % language, off)
    expect(not any(off), "the zero or align labels are drawn on boxes in %s: %s" % (language, path))

    unit.touch(*VIEW_TAB)
    unit.wait_screen("the feature view", lambda q: q.pixel(*VIEW_SQUARE) == SQUARE_FILL, 10)
    unit.steady("VIEW's rows", lambda q: q.crop(470, 120, 300, 250).data)
    p, path = unit.screenshot("plane-view-%s" % language)
    keep(path, "plane-view-%s.png" % language)
    # VIEW writes the Fit line's colon as the DRO pane does: right after its label. VIEW's larger
    # size leaves up to three blank columns more there; a colon set 5 pixels apart leaves more.
    gaps = colon_gap(dro, DRO_FIT), colon_gap(p, VIEW_FIT)
    figure("blank columns before the Fit line's colon in the DRO pane and VIEW (%s)" % language, gaps)
    expect(None not in gaps and gaps[1] - gaps[0] <= 3,
           "VIEW's Fit line sets its colon apart from its label in %s: %s" % (language, path))
    unit.touch(*DRO_TAB)
    unit.wait_screen("the DRO pane", lambda q: q.pixel(*VIEW_SQUARE) != SQUARE_FILL, 10)


def scenario(unit):
    first_screen(unit)
    expect(unit.log.has(r"Graphics - OK"), "the unit did not start its graphics")
    started = time.monotonic()
    for language in LANGUAGE_ROW:
        mark = unit.log.mark()
        if language != "en":
            choose_language(unit, language)
        probe_button(unit, language)
        probe_pages(unit, language)
        plane(unit, language)
        cut = cuts(unit, mark)
        figure("texts cut since %s was chosen" % language, len(cut))
        expect(not cut, "texts drawn cut in %s:\n%s" % (language, "\n".join(cut)))
    figure("walk of ten languages (s)", round(time.monotonic() - started))


if __name__ == "__main__":
    run(scenario, "probe_texts", machine="probe-3d", env={"TARVO_LOG_TEXT_CUTS": "1"})
