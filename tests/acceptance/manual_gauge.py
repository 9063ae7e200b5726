"""Manual machine with a real gauge interface box on port 0 (README "[Uart0]"): the box, a pseudo
terminal the test answers, reports positions the demonstration stage does not have (it stands at
0, 0 throughout); a point taken with ENTER at each is the box's, not the stage's. The unit finds no
optical-edge sensor.

Tolerance: the box's readings are whole counts of the fresh unit's encoders (0.0005 mm), and the
report prints them to its last digit: 0.0001 mm."""
import os
import select
import threading

from driver import expect, figure, near, report_features, step, wait_until
from hostpc import run_serial
from manual_point import POINT_TOOL
from optical_edge import first_start

TOLERANCE = 0.0001
# X, Y, Z (mm) the box reports, each far from the stage's 0, 0, 0.
READINGS = [(12.345, -3.1, 0.0), (-41.2005, 27.0375, 1.5)]


class GaugeBox:
    """The box at the master end: "A" is answered with its X, Y and Z, "C0" with "C0"."""

    def __init__(self, port):
        self.port, self.reading, self.requests = port, READINGS[0], 0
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
                if line == b"A":
                    self.requests += 1
                    x, y, z = self.reading
                    self.port.send(b"X:%+010.4f,Y:%+010.4f,Z:%+010.4f\r\n" % (x, y, z))
                elif line == b"C0":
                    self.port.send(b"C0\r\n")


def scenario(unit):
    box = GaugeBox(unit.port)
    try:
        unit.log.wait(r"Using Emulated Embedded Manual Axis Board for the serial gauge", 30, since=0)
        # The box gives positions only: the manual machine has no edge sensor.
        unit.log.wait(r"^initializeOpticalEdge: OE not detected", 30, since=0)
        first_start(unit)
        wait_until("the unit polling the box", lambda: box.requests > 3, 20)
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


if __name__ == "__main__":
    run_serial(scenario, "manual_gauge", machine="manual")
