"""Video machine, the USB light controller switched on as a service engineer does it: the supervisor
code, the OEM page's "Bottom Light Enabled" and "Lorun USB Controller" ticked, the page left, the
unit restarting by itself. The lamp head starts on the running unit: the "[SimulatedLamp] Trace=1"
of the README writes the register blocks of its power-on to "SimulatedLamp.txt", each a line of
eight numbers; and a program recorded now holds the light step, with its icon in the program list."""
import os
import re
import time

from driver import expect, figure, run, set_unit_settings, step, wait_until
import setup_restart as setup
from screens import RECORD, program_list_rows, program_tab

BOTTOM_LIGHT, LORUN = (442, 339), (442, 429)


def restarted(unit):
    """The machine configuration changed: the reboot box's Ok, the same process starting again."""
    p = unit.wait_screen("the reboot box", setup.box_shown, 20)
    unit.touch(*unit.box_buttons(p)[0], hold=0.25)
    unit.log.wait(r"^Main end", 20)
    unit.log.wait(r"^Main begin", 20)
    unit.panel = unit.wait_panel()
    unit.wait_box("the touch screen needs calibrating, after the restart")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()


def scenario(unit):
    setup.first_start(unit)
    unit.wait_main()
    set_unit_settings(unit, "SimulatedLamp", {"Trace": "1"})
    trace = unit.path("SimulatedLamp.txt")
    expect(not os.path.exists(trace), "a trace before the lamp head is switched on")
    setup.open_setup(unit)
    unit.touch(*setup.SUPERVISOR_PAGE)
    time.sleep(1)
    setup.enter_code(unit)
    unit.wait_screen("Save Settings enabled", lambda p: setup.save_settings_dark(p) > 20, 10)
    step("the OEM page: Bottom Light Enabled and Lorun USB Controller ticked")
    for _ in range(24):
        unit.touch(*setup.PAGE_DOWN)
        time.sleep(0.3)
    unit.touch(*setup.OEM_ROW)
    unit.wait_screen("the OEM page", lambda p: sum(p.pixel(*setup.DUMP_SRAM)) > 600, 10)
    for box in (BOTTOM_LIGHT, LORUN):
        unit.touch(*box)
        unit.wait_screen("ticked", lambda p: setup.ticked(p, box), 10)
    unit.screenshot("oem-lights")
    unit.touch(*setup.HOT_KEYS_ROW)
    restarted(unit)

    step("the lamp head's trace")
    lines = wait_until("the lamp head's blocks in %s" % trace,
                       lambda: os.path.exists(trace) and open(trace).read().splitlines(), 20)
    figure("trace lines", "%d, first %r" % (len(lines), lines[0]))
    expect(all(re.fullmatch(r"\s*\d+(\s+\d+){7}\s*", line) for line in lines),
           "the trace holds lines that are not eight numbers: %s" % lines[:3])

    step("a new program: its light step's row has an icon")
    program_tab(unit)
    with unit.asked("the keyboard"):
        unit.touch(*RECORD)
        unit.wait_screen("the keyboard", lambda q: q.count(lambda c: sum(c) < 200, (130, 455, 150, 10)) > 5, 10)
        unit.type_text("lit")
        unit.key("FINISH")
        unit.wait_main()
    rows, path = program_list_rows(unit, 3)
    expect(all(ink > 20 for ink in rows[:3]), "a step of settings, magnification and lights has no icon: %s" % path)


if __name__ == "__main__":
    run(scenario, "lamps", machine="video")
