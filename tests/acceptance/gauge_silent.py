"""Manual machine whose gauge interface box on port 0 (a pseudo terminal the test answers, as in
manual_gauge) falls silent, its cable pulled, and answers again.

The unit asks the box every 3 s while no answer comes, and at the fourth time-out shows "No answer
from the serial device" (Ok, Disable). While that box is up the unit asks nothing, so the readout
keeps the box's last reading however well the box answers again; Ok asks again, and the readout
follows the box's next reply. Disable ends these boxes until the program ends, and the asking goes
on: a box silent again brings no box, and the readout follows it as soon as it answers.

The readout is judged by its pixels (the X row's look for each reading, taken before the silence),
the asking by the requests the box hears."""
import time

from driver import Failure, expect, figure, step, wait_until
from hostpc import run_serial
from manual_gauge import READINGS, X_ROW, GaugeBox, first_start_behind, ink, same, settled_row

# The unit's wait for an answer and the time-outs before the box.
ANSWER_WAIT, TIME_OUTS = 3.0, 4
# A loaded machine's main loop may take a while between its time-outs.
BOX_WAIT = 60
# Long enough for two of the unit's waits for an answer: any asking would be seen.
HELD = 2 * ANSWER_WAIT + 1


def box_up(unit, p):
    """The unit's box by its two buttons: the manual machine's DRO pane is white where a box would be."""
    return len(unit.box_buttons(p)) == 2


def box_closed(unit, what):
    unit.wait_screen("the box closed after %s" % what, lambda p: not unit.box_buttons(p))


def row_at(unit, what, look, timeout=20):
    unit.wait_screen("the X row at %s" % what, lambda p: same(ink(p, X_ROW), look), timeout)


def falls_silent(unit, box, what):
    """The box silent from now: the unanswered requests until the unit's box is up."""
    box.silent, box.unanswered = True, 0
    start = time.monotonic()
    step("the gauge box falls silent: %s" % what)
    unit.wait_screen("the box \"No answer from the serial device\"", lambda p: box_up(unit, p), BOX_WAIT)
    figure("seconds of silence before the box", round(time.monotonic() - start, 1))
    unit.screenshot("no-answer-box")
    figure("requests unanswered before the box", box.unanswered)
    expect(box.unanswered >= TIME_OUTS,
           "the box came after %d requests unanswered, not %d" % (box.unanswered, TIME_OUTS))


def scenario(unit):
    box = GaugeBox(unit.port)
    try:
        unit.log.wait(r"Using Emulated Embedded Manual Axis Board for the serial gauge", 30, since=0)
        behind = first_start_behind(unit, box)
        first = settled_row(unit, "the X row at the first reading")
        expect(same(first, behind), "the X row differs from its look behind the first start's box")
        box.reading = READINGS[1]
        second = settled_row(unit, "the X row at the second reading", unlike=first)
        box.reading = READINGS[0]
        row_at(unit, "the first reading again", first)

        falls_silent(unit, box, "until the unit's box")
        step("the gauge box answers again with its second reading while the unit's box is up")
        box.reading, asked = READINGS[1], box.requests
        box.silent = False
        time.sleep(HELD)
        figure("requests while the box was up, in %d s" % HELD, box.requests - asked)
        expect(box.requests == asked, "the unit asked the box %d times behind its own box" % (box.requests - asked))
        shot = unit.screen()
        expect(box_up(unit, shot), "the unit's box closed by itself")
        if not same(ink(shot, X_ROW), first):
            raise Failure("the readout left the box's last reading while nothing was asked: %s" %
                          unit.screenshot("held-readout")[1])
        unit.answer(0, "no answer (Ok)")
        box_closed(unit, "Ok")
        row_at(unit, "the second reading, once Ok asks again", second)
        wait_until("the unit asking again", lambda: box.requests >= asked + 3, 10)

        falls_silent(unit, box, "until the unit's box, to be disabled")
        unit.answer(1, "no answer (Disable)")
        box_closed(unit, "Disable")
        box.reading, asked = READINGS[0], box.unanswered
        step("after Disable the box stays silent for %d of the unit's waits: no box, the asking goes on" %
             (TIME_OUTS + 1))
        wait_until("the unit asking on", lambda: box.unanswered >= asked + TIME_OUTS + 1, BOX_WAIT)
        if box_up(unit, unit.screen()):
            raise Failure("a box came after Disable: %s" % unit.screenshot("after-disable")[1])
        box.silent = False
        row_at(unit, "the first reading as soon as the box answers", first)
        figure("requests answered", box.requests)
    finally:
        box.done.set()


if __name__ == "__main__":
    run_serial(scenario, "gauge_silent", machine="manual")
