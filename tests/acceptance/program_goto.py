"""Video-cnc machine: the go-to key (7) opens the go-to window on the measuring tab before a program
is recorded and again after one is recorded through the program tab (a point measured, the
recording stopped) and the operator is back on the measuring tab."""

from driver import Failure, expect, program_list_shown, run, step
from cnc_video import video_pane_shown
from video_steps import keyboard_shown

PROGRAM_TAB, MEASURE_TAB = (607, 495), (718, 495)
POINT_TOOL, STOP_BUTTON = (182, 553), (258, 553)
YES_IN_PANE = (344, 349)  # the record question's Yes over the program pane
GOTO_OK, GOTO_CANCEL = (277, 375), (396, 375)


def box_over_pane(p):
    """A box's black frame left of the screen's centre."""
    return any(p.pixel(x, 300) == (0, 0, 0) for x in range(195, 210))


def recording_shown(p):
    """The program tab's name in red while a program is recorded."""
    return any(p.pixel(x, 495)[0] > 200 and p.pixel(x, 495)[1] < 80 for x in range(570, 645))


def goto_window_shown(p):
    """The go-to window: its black frame left of the picture's centre and its light blue Ok."""
    r, g, b = p.pixel(*GOTO_OK)
    return b > 220 and 200 <= g < 245 and r < 235 and box_over_pane(p)


def goto_key_opens_the_window(unit, label):
    expect(not goto_window_shown(unit.screen()), "a go-to window before the key (%s)" % label)
    unit.key("7")
    try:
        unit.wait_screen("the go-to window (%s)" % label, goto_window_shown, 10)
    except Failure:
        raise Failure("the go-to key opens no go-to window (%s): %s" % (label, unit.screenshot("no-goto")[1]))
    unit.screenshot("goto-" + label)
    unit.touch(*GOTO_CANCEL)
    unit.wait_screen("the go-to window closed", lambda q: not goto_window_shown(q), 10)


def scenario(unit):
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_box("begin the automatic homing sequence?")
    mark = unit.log.mark()
    unit.answer(0, "homing (Yes)")
    for axis in (0, 1, 2):
        unit.log.wait(r"^FTO occurred on axis %d" % axis, 60, since=mark)
    unit.wait_main()
    unit.wait_screen("the VIDEO pane after homing", video_pane_shown, 10)

    step("the go-to key before any program")
    goto_key_opens_the_window(unit, "before")

    step("a program recorded through the program tab: a point, then stop")
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program list", program_list_shown, 10)
    unit.key("ENTER")
    unit.wait_screen("the record question", box_over_pane, 10)
    unit.touch(*YES_IN_PANE)
    unit.wait_screen("the program name's keyboard", keyboard_shown, 10)
    unit.type_text("abc")
    unit.key("ENTER")
    unit.wait_screen("the recording", recording_shown, 10)
    unit.touch(*POINT_TOOL)
    unit.wait_screen("the point's screen", unit.counter_shown, 10)
    unit.take_point("the point entered", lambda: unit.key("ENTER"))
    unit.key("FINISH")
    unit.wait_screen("the point in the list", lambda p: unit.features_listed(p) >= 1, 10)
    unit.touch(*PROGRAM_TAB)
    unit.wait_screen("the program tab while recording", lambda p: p.pixel(258, 553) != (255, 255, 255), 10)
    unit.touch(*STOP_BUTTON)
    unit.wait_screen("the recorded program listed", lambda p: program_list_shown(p) and not recording_shown(p), 10)
    unit.screenshot("recorded")

    step("back on the measuring tab: the go-to key again")
    unit.touch(*MEASURE_TAB)
    unit.wait_screen("the VIDEO pane", video_pane_shown, 10)
    goto_key_opens_the_window(unit, "after")


if __name__ == "__main__":
    run(scenario, "program_goto", machine="video-cnc")
