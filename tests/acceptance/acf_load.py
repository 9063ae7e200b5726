"""Video machine, the artifact grid file "nlec.acf" of two grids (1 x 1, then 3 x 2 listed
serpentine) loaded from the drive through the grid correction page's Import/Export, Load Acf, Yes,
as the supervisor does: whole, cut at the line end between the grids, and cut inside the second
grid. The file holds no count of its grids: cut between them it is a whole file of the first, so
the operator is shown a format box for each grid read (raster, then serpentine) before the result,
and the log names the grid in force and how many the file held; cut inside a grid it is refused
with the box that says so, the log naming the refusal."""
import os

from driver import expect, figure, run, step
from setup_restart import SUPERVISOR_PAGE, enter_code, first_start, open_setup, save_settings_dark

NLEC_ROW, IMPORT, LOAD_ACF = (40, 287), (683, 505), (235, 234)
FIRST = b"Plate 1\r\n10 10\r\n1 1\r\n0 0\r\n"
SECOND = b"Plate 2\r\n10 10\r\n3 2\r\n0 0\r\n10 0\r\n20 0\r\n20.01 10\r\n10.01 10\r\n0.01 10\r\n"
WHOLE = FIRST + SECOND
BOX_TEXT = (205, 225, 390, 70)  # a centred 400 x 170 box's lines of text


def format_box(p):
    """A box without buttons over the page: its fill, not the page's white, across its middle."""
    c = p.pixel(400, 330)
    return c != (255, 255, 255) and c == p.pixel(250, 360) == p.pixel(550, 360) and p.pixel(560, 565) == (255, 255, 255)


def load(unit, data, what, label):
    """The file put on the drive and loaded: the format boxes touched away as they come, the result
    box answered; the count of format boxes and the log lines of the load."""
    with open(os.path.join(unit.env["TARVO_USB"], "nlec.acf"), "wb") as f:
        f.write(data)
    step("Load Acf of the file %s (%d bytes)" % (what, len(data)))
    mark = unit.log.mark()
    unit.touch(*IMPORT)
    unit.wait_screen("the three choices", lambda p: p.pixel(235, 234) != (255, 255, 255) and p.pixel(160, 300) == (0, 0, 0), 10)
    unit.touch(*LOAD_ACF)
    unit.wait_box("Load the ACF file?")
    unit.answer(0, "Load the ACF file? (Yes)")
    boxes = 0
    while True:
        p = unit.wait_screen("a format box or the result", lambda q: format_box(q) or unit.box_shown(q), 20)
        if not format_box(p):
            break
        boxes += 1
        expect(boxes <= 2, "more format boxes than the file has grids")
        unit.screenshot("format-box-%s-%d" % (label, boxes))
        text = p.crop(*BOX_TEXT).data
        unit.touch(400, 300)
        unit.wait_screen("the format box taken away", lambda q: not format_box(q) or q.crop(*BOX_TEXT).data != text, 10)
    unit.wait_box("the load's result")
    unit.screenshot("result-%s" % label)
    unit.answer(0, "the load's result (Ok)")
    unit.log.wait(r"nlec\.acf", 10, since=mark)
    said = [line for line in unit.log.lines()[mark:] if "nlec.acf" in line]
    figure("the file %s" % what, "%d format boxes; the log: %s" % (boxes, said))
    return boxes, said


def scenario(unit):
    os.makedirs(unit.env["TARVO_USB"], exist_ok=True)
    first_start(unit)
    open_setup(unit)
    step("the supervisor's code, then the grid correction page")
    unit.touch(*SUPERVISOR_PAGE)
    enter_code(unit)
    unit.wait_screen("the supervisor's pages open", lambda p: save_settings_dark(p) > 20, 10)
    unit.touch(*NLEC_ROW)
    unit.wait_screen("Import/Export enabled", lambda p: p.count(lambda c: sum(c) < 200, (615, 493, 140, 26)) > 40, 10)
    unit.screenshot("nlec-page")

    boxes, said = load(unit, WHOLE, "whole", "whole")
    expect(boxes == 2, "the whole file showed %d format boxes, not one per grid" % boxes)
    expect(said == ["Loaded nlec.acf: 2 grids, the last in force, 3 x 2 stations"], "the whole file's log: %s" % said)

    between = len(FIRST)
    boxes, said = load(unit, WHOLE[:between], "cut between its grids", "between")
    expect(boxes == 1, "the file cut between its grids showed %d format boxes" % boxes)
    expect(said == ["Loaded nlec.acf: one grid of 1 x 1 stations"], "the cut file's log: %s" % said)

    inside = len(FIRST) + SECOND.index(b"20.01")
    boxes, said = load(unit, WHOLE[:inside], "cut inside its second grid", "inside")
    expect(boxes == 1, "the file cut inside its second grid showed %d format boxes" % boxes)
    expect(said == ["Refused nlec.acf: it ends early or holds a line out of range"], "the refused file's log: %s" % said)
    expect(unit.stop() == 0, "tarvo did not end cleanly")


if __name__ == "__main__":
    folder = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "acf_load")
    run(scenario, "acf_load", machine="video", env={"TARVO_USB": os.path.join(folder, "drive")})
