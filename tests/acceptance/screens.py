"""Video machine, the screens' rough edges, judged on the screenshots: the power key's countdown
box is free of the crosshair and the search circle; the tool box's buttons are whole beside the
colour squares and the chosen tool's label has no white-on-black fringe; the distance's multiple
icon keeps its grey copies behind its front bars; the automatic-entry
symbol is on the picture at every look after a feature is finished; the keyboard that asks for a
new program's name says what it asks; every step of the recorded program (its settings, the
magnification, the report that PRINT recorded) has its icon in the program list; an archived
picture shows no strip of the readout's panel, and its full-screen view no dark-blue band."""
import time

from driver import KEYS, expect, figure, full_view_shown, image_view_shown, run, step
from video_steps import DISTANCE_TOOL, PLAIN_CROSSHAIR, VIDEO_CENTRE, first_start, tool_box_shown

KEYS.setdefault("POWER", (1182, 792))  # the bezel's power key (platform/host/PanelLayout.h)
COUNTDOWN = (200, 215, 400, 170)  # the power key's box, centred on the screen
BOX_BLUE = (151, 175, 207)  # colour scheme 5, the countdown box's face
PROGRAM_TAB, RECORD, PROGRAM_LIST = (607, 495), (182, 553), (336, 553)
POINT_TOOL = (182, 553)
MULTIPLE_PLACE = (705, 528, 75, 54)  # the tool bar's last place, which takes repeats of a feature
ARCHIVE_TAB, IMAGE_TAB, FOLDER_YELLOW = (497, 495), (66, 74), (247, 207, 23)
# The automatic-entry symbol's white ring, left of its centre on the picture.
SYMBOL_RING = (181, 150)
TOOL_TOPS = (135, 215, 295)  # the tool buttons beside the three rows of colour squares
PLATE_RIM = (52, 64, 86)  # as drawn; the screen's 16-bit colours round it a little


def rim(c):
    return all(abs(a - b) <= 8 for a, b in zip(c, PLATE_RIM))


def bar(p):
    return p.crop(140, 525, 640, 60).data


def countdown_box(unit):
    step("POWER: the countdown box, no overlay pixel on it")
    with unit.asked("the countdown box"):
        unit.key("POWER")
        p = unit.wait_screen("the countdown box", lambda q: q.pixel(400, 350) == BOX_BLUE, 10)
        time.sleep(0.5)  # a few ticks of the overlay while the box stands
        p, path = unit.screenshot("countdown")
        left, top, width, height = COUNTDOWN
        # The box's face below its text and left of it: the crosshair's two lines cross both.
        strips = [(left + 20, top + 120, width - 40, height - 135), (left + 5, top + 20, 8, height - 40)]
        foreign = sum(p.count(lambda c: c != BOX_BLUE, s) for s in strips)
        figure("pixels of the box's blank face not its blue", foreign)
        expect(foreign == 0, "the overlay is drawn over the countdown box: %s" % path)
        unit.key("QUIT")
        unit.wait_main()


def tool_box(unit):
    step("the tool box: each button whole beside the colour squares")
    with unit.asked("the tool box"):
        unit.touch(VIDEO_CENTRE[0], VIDEO_CENTRE[1] - 70)
        p = unit.wait_screen("the tool box", tool_box_shown)
        p, path = unit.screenshot("tool-box")
        for top in TOOL_TOPS:
            row = [p.pixel(x, top + 35) for x in range(167, 420)]
            # The button's right rim, then the box's white before the first square.
            ends = [i for i in range(len(row) - 4) if rim(row[i]) and
                    all(c == (255, 255, 255) for c in row[i + 1:i + 4])]
            figure("button at %d: right rim at" % top, [167 + i for i in ends])
            expect(ends, "the tool button at y %d runs under a colour square: %s" % (top, path))
        # The chosen tool (Straight) on its yellow plate: black text, no white glyphs.
        white = p.count(lambda c: min(c) > 245, (172, 140, 150, 60))
        ink = p.count(lambda c: sum(c) < 150, (220, 165, 100, 25))
        figure("chosen label", "%d white pixels, %d dark ones" % (white, ink))
        expect(white == 0 and ink > 30, "the chosen tool's label is not black on its plate: %s" % path)
        unit.touch(*PLAIN_CROSSHAIR)
        unit.wait_screen("the tool box closed", lambda q: q.pixel(160, 440) != (255, 255, 255), 10)


def distance_icon(unit):
    """The distance's screen: the tool bar's multiple icon shows the double arrow between its two
    bars in front, the grey copies behind it only beside and above it, none across it."""
    step("the distance tool: its multiple icon's copies behind its front bars")
    unit.touch(*DISTANCE_TOOL)
    p = unit.wait_screen("the distance's screen", lambda q: unit.counter_shown(q) and
                         q.count(lambda c: sum(c) < 200, MULTIPLE_PLACE) > 40, 10)
    p, path = unit.screenshot("distance")
    left, top, width, height = MULTIPLE_PLACE
    ink = [(x, y) for y in range(top, top + height) for x in range(left, left + width) if sum(p.pixel(x, y)) < 200]
    x0, x1 = min(x for x, _ in ink), max(x for x, _ in ink)
    y0, y1 = min(y for _, y in ink), max(y for _, y in ink)

    def grey(c):
        return max(c) - min(c) <= 16 and 3 * 120 < sum(c) < 3 * 240

    across = p.count(grey, (x0, y0, x1 - x0 + 1, y1 - y0 + 1))
    behind = p.count(grey, MULTIPLE_PLACE) - across
    figure("the multiple distance icon", "front bars %d-%d, rows %d-%d; %d grey pixels across them, %d behind" % (
        x0, x1, y0, y1, across, behind))
    expect(across == 0 and behind > 50, "the distance's multiple icon has grey copies across its front: %s" % path)
    unit.key("QUIT")
    unit.wait_screen("the distance given up", lambda q: not unit.counter_shown(q), 10)


def symbol_after_a_feature(unit):
    step("a point measured with ENTER and FINISH: the automatic-entry symbol at every look")
    unit.touch(*POINT_TOOL)
    unit.wait_screen("the point's screen", unit.counter_shown)
    unit.take_point("the point entered", lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the point in the list", lambda p: not unit.counter_shown(p) and unit.features_listed(p) > 0, 10)
    looks = []
    for _ in range(8):
        time.sleep(0.4)
        looks.append(unit.screen().pixel(*SYMBOL_RING))
    figure("the symbol's ring at eight looks", looks)
    missing = sum(1 for c in looks if c != (255, 255, 255))
    expect(missing == 0, "the automatic-entry symbol is gone at %d of 8 looks: %s" % (
        missing, unit.screenshot("no-symbol")[1]))


def program_tab(unit):
    b = unit.steady("the bottom bar", bar)
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program tab's icons", lambda p: bar(p) != b, 10)


def program_list_rows(unit, least):
    """The ink in the icon column of each row of the program list, once it shows `least` steps."""
    program_tab(unit)
    unit.touch(*PROGRAM_LIST)
    unit.wait_screen("the program's steps", lambda q: unit.features_listed(q) >= least, 10)
    time.sleep(0.5)
    p, path = unit.screenshot("program-list")
    rows = [p.count(lambda c: sum(c) < 300, (20, top, 50, 30)) for top in range(117, 450, 36)]
    figure("ink of the program list's rows", rows)
    return rows, path


def program_list(unit):
    step("a new program: the keyboard's prompt, PRINT, then the program list's icons")
    program_tab(unit)
    with unit.asked("the keyboard"):
        unit.touch(*RECORD)
        # The point measured before: recording a program clears the part, once the operator agrees.
        unit.wait_screen("the box: recording clears the part", lambda q: len(unit.box_buttons(q)) == 2, 10)
        unit.answer(0, "recording clears the part (Ok)")
        p = unit.wait_screen("the keyboard", lambda q: q.count(lambda c: sum(c) < 200, (130, 455, 150, 10)) > 5, 10)
        p, path = unit.screenshot("name-keyboard")
        prompt = p.count(lambda c: sum(c) < 200, (130, 120, 470, 40))
        figure("ink of the keyboard's prompt", prompt)
        expect(prompt > 150, "the keyboard shows no prompt for the program's name: %s" % path)
        unit.type_text("first")
        unit.key("FINISH")
        unit.wait_main()
    unit.print_report()
    rows, path = program_list_rows(unit, 2)
    steps = ["program settings", "magnification", "report"]
    for name, ink in zip(steps, rows):
        expect(ink > 20, "the %s step's row has no icon: %s" % (name, path))
    expect(all(ink == 0 for ink in rows[len(steps):]), "more rows than the program's steps: %s" % path)


def dark_runs(pixels):
    runs, dark = 0, False
    for c in pixels:
        runs += sum(c) < 200 and not dark
        dark = sum(c) < 200
    return runs


def archived_picture(unit):
    step("the Archive tab's camera: the archived picture, then IMAGE again, its full-screen view")
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    unit.touch(182, 553)  # the camera
    unit.wait_screen("the image feature's tabs", image_view_shown, 10)
    time.sleep(1)
    p, path = unit.screenshot("archived")
    # The plate's picture has only its dark and its bright: the readout's translucent panel would
    # show between them.
    panel = p.count(lambda c: 100 < c[0] < 220, (565, 100, 190, 12))
    figure("readout panel pixels over the archived picture", panel)
    expect(panel == 0, "the archived picture keeps a strip of the readout's panel: %s" % path)
    # Inside the plate's largest hole, bright round the crosshair: one line each way.
    lines = (dark_runs([p.pixel(x, 330) for x in range(400, 520)]), dark_runs([p.pixel(420, y) for y in range(296, 340)]))
    figure("crosshair lines across the hole (vertical, horizontal)", lines)
    expect(lines == (1, 1), "the archived picture shows more than one crosshair: %s" % path)
    with unit.asked("the full-screen view"):
        unit.touch(*IMAGE_TAB)
        p = unit.wait_screen("the full-screen view", full_view_shown, 10)
        time.sleep(0.5)
        p, path = unit.screenshot("archived-full")
        band = p.count(lambda c: c != (0, 0, 0), (90, 485, 620, 40))
        figure("pixels below the full-screen picture that are not black", band)
        expect(band == 0, "the full-screen archived picture has a band under it: %s" % path)
        unit.key("QUIT")


def scenario(unit):
    first_start(unit)
    countdown_box(unit)
    tool_box(unit)
    distance_icon(unit)
    symbol_after_a_feature(unit)
    archived_picture(unit)
    program_list(unit)


if __name__ == "__main__":
    run(scenario, "screens", machine="video")
