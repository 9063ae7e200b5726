"""Manual machine with a real gauge interface box on port 0 (README "[Uart0]"): the box, a pseudo
terminal the test answers, reports positions the demonstration stage does not have (it stands at
0, 0 throughout); a point taken with ENTER at each is the box's, not the stage's. The unit finds no
optical-edge sensor.

Tolerance: the box's readings are whole counts of the fresh unit's encoders (0.0005 mm), and the
report prints them to its last digit: 0.0001 mm.

The readout is judged by its pixels: the X row's look for a reading is the same whatever the row
showed before (a value reaching the letter, the overflow text, an unreadable reading's dashes, a
box over the screen), and the axis letter stays as it was."""
import os
import select
import threading

from driver import Failure, expect, figure, near, report_features, step, wait_until
from hostpc import run_serial
from manual_point import POINT_TOOL
from optical_edge import wait_main

TOLERANCE = 0.0001
# X, Y, Z (mm) the box reports, each far from the stage's 0, 0, 0.
READINGS = [(12.345, -3.1, 0.0), (-41.2005, 27.0375, 1.5)]
# The X row of the readout on the screen: the whole row left of its zero button, and its letter.
X_ROW = (150, 100, 475, 82)
X_LETTER = (150, 100, 62, 82)
# The widest value the display takes (ten characters) and one past it, which overflows.
WIDEST, PAST = (10000.0, -3.1, 0.0), (-10000.0, -3.1, 0.0)
UNREADABLE = b"NG05"  # the box's reply when it cannot read its scales


# A character's update may take one column of its neighbour's edge (about a dozen pixels); what a
# value before leaves, a digit or more, is hundreds.
SAME_INK = 40


def ink(p, box):
    """The dark pixels of a part of the screen."""
    data = p.crop(*box).data
    return bytes(1 if data[i] + data[i + 1] + data[i + 2] < 384 else 0 for i in range(0, len(data), 4))


def same(a, b):
    return a is not None and b is not None and sum(x != y for x, y in zip(a, b)) <= SAME_INK


class GaugeBox:
    """The box at the master end: "A" is answered with its X, Y and Z, "C0" with "C0"; a silent
    box (its cable pulled) hears the requests and answers none."""

    def __init__(self, port):
        self.port, self.reading, self.requests = port, READINGS[0], 0
        self.raw = None  # a reply line in place of the readings
        self.silent, self.unanswered = False, 0
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._answer, daemon=True)
        self.thread.start()

    def _answer(self):
        pending = b""
        while not self.done.is_set():
            ready, _, _ = select.select([self.port.master], [], [], 0.2)
            if not ready:
                continue
            try:
                pending += os.read(self.port.master, 4096)
            except OSError:
                return
            *lines, pending = pending.replace(b"\r", b"\n").split(b"\n")
            for line in lines:
                if self.silent:
                    self.unanswered += line == b"A"
                elif line == b"A":
                    self.requests += 1
                    x, y, z = self.reading
                    self.port.send((self.raw or b"X:%+010.4f,Y:%+010.4f,Z:%+010.4f" % (x, y, z)) + b"\r\n")
                elif line == b"C0":
                    self.port.send(b"C0\r\n")


def scenario(unit):
    box = GaugeBox(unit.port)
    try:
        unit.log.wait(r"Using Emulated Embedded Manual Axis Board for the serial gauge", 30, since=0)
        # The box gives positions only: the manual machine has no edge sensor.
        unit.log.wait(r"^initializeOpticalEdge: OE not detected", 30, since=0)
        behind = first_start_behind(unit, box)
        # The readout behind the first start's box was the box's reading already.
        at_reading = unit.wait_screen("the X row as behind the first start's box",
                                      lambda p: same(ink(p, X_ROW), behind))
        letter = ink(at_reading, X_LETTER)
        for i, reading in enumerate(READINGS):
            box.reading = reading
            step("the box reads X %.4f Y %.4f Z %.4f mm: the point tool, ENTER, FINISH" % reading)
            unit.touch(*POINT_TOOL)
            unit.wait_screen("the point's screen", unit.counter_shown)
            # The box's reply to a poll after the change reaches the counts before ENTER.
            seen = box.requests
            wait_until("two more polls of the box", lambda: box.requests >= seen + 2, 10)
            unit.take_point("point %d entered" % (i + 1), lambda: unit.key("ENTER"))
            unit.key("FINISH")
        # Back from the last point's view to the main screen's readout.
        unit.key("QUIT")
        wait_main(unit)
        box.reading = READINGS[0]
        unit.wait_screen("the X row at the first reading again", lambda p: same(ink(p, X_ROW), behind))
        readout_whole(unit, box, behind, letter)
        figure("box polls answered", box.requests)
    finally:
        box.done.set()
    points = [f for f in report_features(unit.print_report()) if f.name.startswith("Pt")]
    figure("printed points", ", ".join(f.name for f in points))
    expect(len(points) >= len(READINGS), "the printed report holds %d points:\n%s" % (len(points),
                                                                                   unit.last_report_text))
    for point, (x, y, _) in zip(points[-len(READINGS):], READINGS):
        near(point.name + " X", point.value("X"), x, TOLERANCE)
        near(point.name + " Y", point.value("Y"), y, TOLERANCE)


def settled_row(unit, what, unlike=None):
    """The X row once three looks in a row agree (and differ from unlike)."""
    looks = []

    def settled(p):
        looks.append(ink(p, X_ROW))
        return len(looks) >= 3 and looks[-1] == looks[-2] == looks[-3] and not same(looks[-1], unlike)

    unit.wait_screen(what, settled)
    return looks[-1]


def first_start_behind(unit, box):
    """first_start, and the X row as it settled behind the touch calibration's box once the unit
    polls the box."""
    p = unit.wait_box("the first start")
    if len(unit.box_buttons(p)) == 1:
        unit.answer(0, "settings reset (Ok)")
        unit.wait_box("the touch screen needs calibrating")
    wait_until("the unit polling the box", lambda: box.requests > 3, 20)
    behind = settled_row(unit, "the X row behind the first start's box")
    unit.answer(1, "touch screen calibration (No)")
    wait_main(unit)
    return behind


def readout_whole(unit, box, first, letter):
    """The X row at the widest value, past it and after an unreadable reading, against its look for
    the same reading reached another way; first: its look at READINGS[0]."""
    def reach(reading, what, like):
        box.reading = reading
        step("the box reads X %.4f: %s" % (reading[0], what))
        unit.wait_screen("the X row at %s" % what, lambda p: same(ink(p, X_ROW), like))

    box.reading = WIDEST
    step("the box reads X %.4f, the widest value the display takes" % WIDEST[0])
    widest = settled_row(unit, "the X row at the widest value", unlike=first)
    shot = unit.screen()
    if ink(shot, X_LETTER) != letter:
        raise Failure("10000.0000 reaches into the axis letter: %s" % unit.screenshot("widest-over-letter")[1])
    box.reading = PAST
    step("the box reads X %.4f, past the display's field: the overflow text" % PAST[0])
    overflow = settled_row(unit, "the X row at the overflow text", unlike=widest)
    expect(ink(unit.screen(), X_LETTER) == letter, "the overflow text reaches into the letter")
    reach(WIDEST, "the widest value after the overflow text", widest)
    reach(READINGS[0], "the first reading after the widest value", first)
    reach(PAST, "the overflow text after a short value", overflow)
    reach(READINGS[0], "the first reading after the overflow text", first)

    step("the box cannot read its scales: %s, then reads X %.4f again" % (UNREADABLE.decode(), READINGS[0][0]))
    box.raw = UNREADABLE
    unit.wait_screen("the scale error's box", lambda p: unit.box_buttons(p))
    box.raw = None
    # Behind the box the readout is the box's reading again, as once the boxes are answered.
    reach(READINGS[0], "the reading after the unreadable one, behind the box", first)
    # A box for each axis the reply named, one after the other (the DRO pane is white where a box
    # would be: its buttons tell it).
    for _ in range(4):
        try:
            unit.wait_screen("a scale error's box", lambda p: unit.box_buttons(p), 3)
        except Failure:
            break
        unit.answer(0, "scale error (Ok)")
    reach(READINGS[0], "the reading after the unreadable one", first)


if __name__ == "__main__":
    run_serial(scenario, "manual_gauge", machine="manual")
