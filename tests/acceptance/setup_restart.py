"""Setup, video machine: the service engineer's supervisor code opens the pages, a setting changed
on a page is kept over a restart after the terminal that started the program closed (SIGHUP), on
the screen and in the settings image as the program's own Dump Sram lists it, and a changed
machine configuration restarts the program by itself: the same process starts again (a real
re-exec), not a new one."""
import signal
import time

from driver import (Failure, about_shown, box_shown, expect, figure, in_setup, main_shown, run, setup_warning_shown,
                    step)

SUPERVISOR_CODE = "837261"  # the factory level-3 code
HELP, SETUP = (760, 40), (275, 467)
SUPERVISOR_PAGE, PASSWORD = (64, 163), (496, 280)
LOCK_PROGRAMS = (440, 370)
PAGE_DOWN = (115, 553)
OEM_ROW = (40, 442)  # the list scrolled to its end: OEM above Memory, the last page
DUMP_SRAM = (659, 503)
ENABLE_Z = (442, 129)
HOT_KEYS_ROW = (60, 380)
SAVE_SETTINGS_TEXT = (330, 410, 78, 16)


def first_start(unit):
    # The unit folder holds the machine's settings image: the only question is the calibration.
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")


def open_setup(unit, attempts=8):
    """? then Setup twice, from a main screen: each touch awaited until the screen it was made on
    is gone. A loaded program drops a touch it cannot take within its tenth of a second: where
    nothing came of a touch, the operator touches again, judging the screen anew each time."""
    step("? then Setup twice: the setup pages")
    ways = ((main_shown, HELP, "the About box"), (about_shown, SETUP, "the setup warning"),
            (setup_warning_shown, SETUP, "the setup pages"))
    known = lambda p: in_setup(p) or any(shown(p) for shown, _, _ in ways)
    for attempt in range(attempts):
        p = unit.wait_screen("a main screen, the About box, the setup warning or the setup pages", known, 20)
        if in_setup(p):
            return p
        shown, at, what = next(way for way in ways if way[0](p))
        unit.touch(*at)
        try:
            unit.wait_screen("%s after the touch" % what, lambda q: not shown(q), 15)
        except Failure:
            figure("touched again for %s" % what, attempt + 1)
    raise Failure("the setup pages do not come when touched: %s" % unit.screenshot("not-shown")[1])


def z_row_ink(p):
    """Dark pixels of the readout's third row on the camera picture: the Z axis's."""
    return p.count(lambda c: sum(c) < 200, (565, 158, 150, 20))


def ticked(p, box):
    """A check box's tick: the tick's yellow inside the box."""
    x, y = box
    return p.count(lambda c: c[0] > 200 and c[1] > 200 and c[2] < 160, (x - 9, y - 9, 18, 18)) > 5


def password_ink(p):
    return p.count(lambda c: sum(c) < 200, (430, 268, 136, 24))


def enter_code(unit):
    """The password field touched, the code typed on the keypad as the field shows it, ENTER."""
    unit.touch(*PASSWORD)
    unit.type_number(SUPERVISOR_CODE)
    unit.wait_screen("the typed code in the field", lambda p: password_ink(p) > 20, 10)
    unit.key("ENTER")


# The Supervisor page's row once the page list is scrolled to its end.
SUPERVISOR_PAGE_SCROLLED = (64, 132)


def supervisor_code(unit):
    """The setup pages opened, the page list scrolled to its end, the Supervisor page's code."""
    open_setup(unit)
    for _ in range(12):
        unit.touch(*PAGE_DOWN)
    unit.touch(*SUPERVISOR_PAGE_SCROLLED)
    enter_code(unit)


# The page list's Display row with the list at its top, and that page's Extra menu button.
PAGE_UP, DISPLAY_PAGE, CONFIGURE = (50, 553), (50, 442), (508, 540)


def open_configurator(unit):
    """From the supervisor's open pages: the list scrolled to its top, the Display page, and its
    button to the Extra menu's configurator."""
    unit.wait_screen("the supervisor's pages open", lambda p: save_settings_dark(p) > 20, 10)
    for _ in range(12):
        unit.touch(*PAGE_UP)
    unit.touch(*DISPLAY_PAGE)
    unit.wait_screen("the Display page", lambda p: p.count(lambda c: sum(c) < 200, (440, 520, 140, 40)) > 30, 10)
    unit.touch(*CONFIGURE)
    unit.wait_screen("the configurator",
                     lambda p: p.pixel(400, 300) == (255, 255, 255) and p.pixel(400, 10) != (255, 255, 255), 10)


def save_settings_dark(p):
    """Grey while the page is locked, black once the code has opened it."""
    return p.count(lambda c: sum(c) < 200, SAVE_SETTINGS_TEXT)


def leave_setup(unit):
    """QUIT, and the main screen back in setup's place: the panel's blue round the screen is
    setup's too, so the screen is looked at until setup is gone."""
    unit.key("QUIT")
    unit.wait_screen("setup closed", lambda p: not in_setup(p), 20)
    return unit.wait_main()


def lock_programs_ink(p):
    """Dark pixels of the Lock Programs value above its underline: "Yes" has more than "No"."""
    return p.count(lambda c: sum(c) < 300, (428, 359, 36, 18))


def scenario(unit):
    first_start(unit)
    open_setup(unit)
    unit.touch(*SUPERVISOR_PAGE)
    locked_text = unit.steady("the supervisor page", save_settings_dark)
    unit.screenshot("supervisor-locked")
    step("the supervisor code typed on the keypad, ENTER")
    enter_code(unit)
    p = unit.wait_screen("Save Settings enabled", lambda p: save_settings_dark(p) > 20, 10)
    figure("dark pixels of the Save Settings text", "%d before the code, %d after" % (locked_text, save_settings_dark(p)))
    unit.screenshot("supervisor-open")
    no = unit.steady("Lock Programs", lock_programs_ink)
    step("Lock Programs: No -> Yes")
    unit.touch(*LOCK_PROGRAMS)
    p = unit.wait_screen("Lock Programs changed", lambda p: lock_programs_ink(p) != no, 10)
    yes = lock_programs_ink(p)
    figure("ink of the value", "No %d, Yes %d" % (no, yes))
    unit.screenshot("lock-programs-yes")
    # Ended as a closed terminal ends it: a shutdown as any other, the setting saved.
    step("the terminal that started the program closed (SIGHUP), and the program started again")
    unit.key("QUIT")
    status = unit.stop(sig=signal.SIGHUP)
    figure("exit status", status)
    expect(status == 0, "tarvo ended with status %s" % status)
    unit.start()
    # Asked at every start until the screen is calibrated.
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    z_before = z_row_ink(unit.wait_main())
    open_setup(unit)
    unit.touch(*SUPERVISOR_PAGE)
    time.sleep(1)
    step("the code again (privileges are not kept), the page's values editable as before")
    enter_code(unit)
    unit.wait_screen("Save Settings enabled", lambda p: save_settings_dark(p) > 20, 10)
    p = unit.wait_screen("the supervisor page", lambda p: lock_programs_ink(p) in (yes, no), 10)
    _, path = unit.screenshot("supervisor-after-restart")
    figure("ink of the value after the restart", lock_programs_ink(p))
    expect(lock_programs_ink(p) == yes, "Lock Programs does not show Yes after the restart: %s" % path)
    step("OEM page: Dump Sram lists the stored LockPrograms")
    for _ in range(24):
        unit.touch(*PAGE_DOWN)
        time.sleep(0.3)
    unit.touch(*OEM_ROW)
    unit.wait_screen("the OEM page", lambda p: sum(p.pixel(*DUMP_SRAM)) > 600 and p.pixel(442, 189) != (255, 255, 255), 10)
    unit.screenshot("oem")
    unit.log.mark()
    unit.touch(*DUMP_SRAM)
    unit.log.wait(r"Sram Report Start", 10)
    unit.log.wait(r"Tag ID = 'LockPrograms'", 10)
    unit.log.wait(r"Tag Data Length = (\d+)", 5)
    value = unit.log.wait(r"Tag Data: Long = (-?\d+)", 5)
    figure("LockPrograms in the settings image", value.group(1))
    expect(value.group(1) == "1", "the settings image holds LockPrograms = %s" % value.group(1))
    step("Enable Z Axis ticked, the page left: the machine configuration changed")
    pid = unit.program.pid
    starts = len(unit.log.has(r"^Main begin"))
    unit.touch(*ENABLE_Z)
    unit.wait_screen("Enable Z Axis ticked", lambda p: ticked(p, ENABLE_Z), 10)
    unit.touch(*HOT_KEYS_ROW)
    step("a box: the unit will now be rebooted")
    p = unit.wait_screen("the reboot box", box_shown, 20)
    unit.screenshot("reboot-box")
    buttons = unit.box_buttons(p)
    expect(len(buttons) == 1, "the reboot box has %d buttons, not Ok alone" % len(buttons))
    unit.touch(*buttons[0], hold=0.25)
    unit.log.wait(r"^Main end", 20)
    unit.log.wait(r"^Main begin", 20)
    figure("process", "%d before, %d after; starts in the log %d -> %d" % (
        pid, unit.program.pid, starts, len(unit.log.has(r"^Main begin"))))
    expect(unit.program.poll() is None, "the program ended (status %s) instead of starting again" % unit.program.poll())
    expect(len(unit.log.has(r"^Main begin")) == starts + 1, "the log shows no second start of the process")
    unit.panel = unit.wait_panel()
    unit.wait_box("the touch screen needs calibrating, after the restart")
    unit.answer(1, "touch screen calibration (No)")
    p = unit.wait_main()
    _, path = unit.screenshot("restarted")
    figure("ink of the readout's Z row", "%d before the change, %d after" % (z_before, z_row_ink(p)))
    expect(z_before < 5 and z_row_ink(p) > 20, "the readout shows no Z row after the restart with the Z axis enabled: %s" % path)

if __name__ == "__main__":
    run(scenario, "setup_restart", machine="video")
