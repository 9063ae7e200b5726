"""Video machine, a long print: a part program of 4,500 probed points (the unit's own file of two,
grown to some 240 pages of report, its file just under the 8 MiB a program may hold) loaded from the
drive for editing, then PRINT of the whole list to the unit's PDF printer. While the pages print the
title counts them, and a key touched meanwhile (the part view's) is answered within a second (three
on a loaded machine, as every wait here), before the last page; PRINT pressed again meanwhile is refused; the print still completes whole, one "Printout completed" for
the job."""
import os
import struct
import time

from driver import expect, figure, program_list_shown, run, step, wait_until
from video_steps import first_start

POINTS = 4500
PROGRAM_TAB = (607, 495)
STORE, EDIT = (653, 553), (334, 553)  # the program list's tool bar with programs listed
PART_VIEW = (315, 75)  # the third view-mode button, beside the DRO view's of the edited program
SELECTED = (255, 255, 143)
COUNTED_TITLES = 5  # titles with text seen while the pages print  # a view-mode button's face while its view is shown
END, BEGIN = 0xFFF2, 0xFFF1


def read_tokens(data, at=0):
    """The token stream as (type, name, data, children) tuples."""
    tokens = []
    while at < len(data):
        marker, = struct.unpack_from("<H", data, at)
        if marker == END:
            return tokens, at + 2
        kind = data[at + 2]
        count, = struct.unpack_from("<I", data, at + 3)
        name = data[at + 7:at + 7 + 2 * count].decode("utf-16-le").rstrip("\0")
        at += 7 + 2 * count
        size, = struct.unpack_from("<I", data, at)
        body = data[at + 4:at + 4 + size]
        children, at = read_tokens(data, at + 4 + size)
        tokens.append([kind, name, body, children])
    return tokens, at


def write_tokens(tokens):
    out = bytearray()
    for kind, name, body, children in tokens:
        out += struct.pack("<HBI", BEGIN, kind, len(name) + 1) + (name + "\0").encode("utf-16-le")
        out += struct.pack("<I", len(body)) + body + write_tokens(children) + struct.pack("<H", END)
    return bytes(out)


def child(token, name):
    return next(t for t in token[3] if t[1] == name)


def grown_program(points):
    """The two-point program the unit recorded, grown to the given points with their steps."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "Q2.prg"), "rb") as f:
        tokens, _ = read_tokens(f.read())
    top = {t[1]: t for t in tokens}
    features = child(top["Features"], "FeatureList")
    first = features[3].index(child(features, "type"))
    kinds, record = features[3][first], features[3][first + 1]
    del features[3][first:]
    steps = top["Steps"]
    settings = [t for t in steps[3] if t[1] == "StepData"][0]
    measure = [t for t in steps[3] if t[1] == "StepData"][1]
    del steps[3][1:]
    steps[3].append(settings)
    child(child(settings, "ProgramSettings"), "name")[2] = ("Q%d\0" % points).encode("utf-16-le")
    for n in range(1, points + 1):
        feature = [record[0], record[1], record[2], [list(t) for t in record[3]]]
        child(feature, "id")[2] = struct.pack("<i", n)
        child(feature, "name")[2] = ("%d\0" % n).encode("utf-16-le")
        features[3] += [kinds, feature]
        step_data = [measure[0], measure[1], measure[2], [list(t) for t in measure[3]]]
        inner = child(step_data, "MeasureStep")
        inner[3] = [list(t) for t in inner[3]]
        child(inner, "id")[2] = struct.pack("<i", n)
        steps[3].append(step_data)
    child(features, "count")[2] = struct.pack("<i", points)
    child(features, "next")[2] = struct.pack("<i", points + 1)
    child(steps, "steps")[2] = struct.pack("<i", points + 1)
    return write_tokens(tokens)


def part_view_chosen(p):
    """The part view's button lit, the DRO view's not."""
    return p.pixel(270, 66) == SELECTED and p.pixel(150, 66) != SELECTED


def load_for_editing(unit, points):
    """A program of that many points written on the drive as "Q<points>.prg" and loaded from the
    program list to edit, awaited to its load's end."""
    os.makedirs(unit.path("usb"), exist_ok=True)
    with open(unit.path("usb", "Q%d.prg" % points), "wb") as f:
        f.write(grown_program(points))
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list", program_list_shown, 10)
    before = unit.steady("the store button", lambda p: p.crop(636, 538, 20, 30).data)
    unit.touch(*STORE)
    unit.wait_screen("the drive as the store", lambda p: p.crop(636, 538, 20, 30).data != before, 5)
    unit.wait_screen("the program listed", lambda p: p.count(lambda c: sum(c) < 200, (20, 120, 220, 30)) > 20, 10)
    mark = unit.log.mark()
    unit.touch(*EDIT)
    unit.log.wait(r"Total time", 30, since=mark)


def scenario(unit):
    first_start(unit)
    step("a program of %d points on the drive, loaded from the program list to edit" % POINTS)
    load_for_editing(unit, POINTS)
    unit.screenshot("loaded")

    step("PRINT, then the part view's key touched while the pages print")
    mark = unit.log.mark()
    title = unit.steady("the title before PRINT", lambda p: p.crop(0, 0, 470, 59).data)
    unit.key("PRINT")
    # The title first says "Printing" alone, then counts the pages done: it counts once it has
    # shown several titles with its yellow text, none the one before PRINT, while the print runs
    # (the plain title, and a look at one half drawn, are not several).
    titles = []

    def counting(p):
        now = p.crop(0, 0, 470, 59)
        if now.data != title and now.data not in titles and now.count(lambda c: c[0] > 200 and c[1] > 200 and c[2] < 150) > 50 and \
                not unit.log.has(r"Printout completed", since=mark):
            titles.append(now.data)
        return len(titles) >= COUNTED_TITLES

    unit.wait_screen("the title counting the pages", counting, 20, slack=False)
    figure("titles of the print seen", len(titles))
    expect(not part_view_chosen(unit.screen()), "the part view is shown already: %s" % unit.screenshot("before")[1])
    touched = time.monotonic()
    unit.touch(*PART_VIEW)
    wait_until("the part view's key answered while the pages print",
               lambda: part_view_chosen(unit.screen()) and not unit.log.has(r"Printout completed", since=mark), 1.0)
    figure("the touch answered", "%.2f s after it, during the print" % (time.monotonic() - touched))
    unit.screenshot("answered")

    step("PRINT again while the pages print: refused with a box, the running print goes on whole")
    unit.key("PRINT")
    unit.log.wait(r"Print refused: a print job is running", 20, since=mark)
    expect(not unit.log.has(r"Printout completed", since=mark), "the refusal came during the print")
    unit.screenshot("refused")
    unit.log.wait(r"Printout completed", 60, since=mark)
    pages = [f for f in os.listdir(unit.path("print")) if f.endswith(".png")]
    figure("the print", "%d pages, %.1f s after the touch" % (len(pages), time.monotonic() - touched))
    expect(len(pages) > 200, "the whole list printed: %d pages" % len(pages))
    expect(len([line for line in unit.log.lines()[mark:] if "Printout completed" in line]) == 1,
           "one Printout completed for the job")


if __name__ == "__main__":
    run(scenario, "long_print", machine="video")
