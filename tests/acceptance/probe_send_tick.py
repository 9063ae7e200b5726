"""Probe-3d machine, a point sent by hand: the operator takes a point on the block's left face with
the magic tool (one touch; the box that warns of the untaught tip answered; one FINISH), opens the
extra menu and sends the point's X to the host PC on port 0: the X of the tip's centre where it
touched the face, within 0.001 mm of the stage's scene. The send ticks the point, and its row in
the feature list shows the tick at once, nothing else touched and no other window over the list:
the row's tick cell, blank before the send, holds the tick's ink, and keeps it. The Y send after it
sends the same point's Y and leaves the row as the X send left it (the point is ticked already)."""

from driver import Picture, box_shown, expect, figure, main_shown, near, step
from hostpc import run_serial
from probe_3d import (BLOCK_LEFT, EXTRA_TAB, TIP_D, Hand, mm, sent_value, touch_along,
                      wait_main)

MAGIC_TOOL = (491, 553)
# The first row of the feature list, and the left part of it where a row shows its result icon or
# the tick that stands in for it.
FIRST_ROW = (16, 117, 104, 35)
MARK_CELL = (15, 117, 24, 35)
COUNTER = (15, 100, 105, 55)


def first_row_listed(p):
    return p.count(lambda c: sum(c) < 200, FIRST_ROW) > 10


def scenario(unit):
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    wait_main(unit)
    hand = Hand(unit)

    step("a point on the block's left face: the magic tool, one touch, the box answered, one FINISH")
    unit.touch(*MAGIC_TOOL)
    unit.wait_screen("the points counter", unit.counter_shown, 10)
    face = BLOCK_LEFT - TIP_D // 2
    hand.go(x=face - 8000)
    hand.go(y=0, z=-90000)
    hand.push(dx=7000)
    touch_along(unit, hand, 0, 1, 1400, "the touch on the face", COUNTER)
    hand.push(dx=-7000)
    # The tip was never taught: the unit's first point warns of it, once, in a box of one Ok, and
    # the box takes any key (ENTER or FINISH closes it): the operator answers it first.
    unit.wait_screen("the box: the probe is not qualified", box_shown, 10)
    unit.screenshot("not-qualified")
    unit.answer(0, "the probe is not qualified")
    unit.wait_screen("the point's measurement, the box gone", lambda p: main_shown(p) and unit.counter_shown(p), 10)
    # One FINISH finishes the point: the counter goes and the point is the list's one row.
    unit.key("FINISH")
    p = unit.wait_screen("the point in the feature list",
                         lambda p: main_shown(p) and not unit.counter_shown(p) and first_row_listed(p), 10)
    expect(unit.features_listed(p) == 1, "%d rows listed after one point" % unit.features_listed(p))

    step("the extra menu: the point's X sent to the host PC; its row shows the tick at once")
    bar = unit.steady("the bottom bar", lambda q: q.crop(140, 525, 640, 60).data)
    unit.touch(*EXTRA_TAB)
    unit.wait_screen("the extra menu's icons", lambda q: q.crop(140, 525, 640, 60).data != bar, 10)
    before = unit.steady("the point's row before the send", lambda q: q.crop(*MARK_CELL).data)
    unit.screenshot("before-send")
    # The unqualified tip's point: its centre where it touched the face.
    near("the point's X sent", sent_value(unit, "X"), mm(BLOCK_LEFT - TIP_D // 2), 0.001)
    # Nothing is touched from here on: only the send can have drawn what the row shows.
    unit.wait_screen("the tick on the point's row", lambda q: q.crop(*MARK_CELL).data != before, 5)
    ticked = unit.steady("the ticked row", lambda q: q.crop(*MARK_CELL).data)
    p, path = unit.screenshot("after-send")
    dark = lambda c: sum(c) < 300  # noqa: E731
    ink_before = Picture(MARK_CELL[2], MARK_CELL[3], before).count(dark)
    ink_after = p.count(dark, MARK_CELL)
    figure("dark pixels of the row's mark cell", "%d before the send, %d after" % (ink_before, ink_after))
    expect(ink_after >= ink_before + 15, "the row shows no tick after the send: %s" % path)

    step("the Y send: the same point, its row as the X send left it")
    near("the point's Y sent", sent_value(unit, "Y"), 0.0, 0.001)
    again = unit.steady("the row after the second send", lambda q: q.crop(*MARK_CELL).data)
    expect(again == ticked, "the second send changed the ticked row: %s" % unit.screenshot("second-send")[1])


if __name__ == "__main__":
    run_serial(scenario, "probe_send_tick", machine="probe-3d")
