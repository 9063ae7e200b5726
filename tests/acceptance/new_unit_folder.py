"""No machine made first: the program started directly on a new, empty unit folder (as the README's
start line reads) greets as a new unit, its first box the touch screen's calibration question
(Yes and No), no memory-corruption notice; closed, it leaves its settings image. That image
damaged (a power cut's short file), the next start tells of the corruption first (its OK box),
then asks for the calibration."""
import os

from driver import expect, figure, run, step


def first_box(unit, what):
    """The first box of a start and the number of its buttons, once drawn whole."""
    p = unit.wait_box(what, timeout=60)
    buttons = len(unit.box_buttons(p))
    unit.screenshot(what.replace(" ", "-"))
    figure("buttons of the first box", buttons)
    return buttons


def scenario(unit):
    image = unit.path("sram.bin")
    expect(not os.path.exists(image), "the unit folder held a settings image before the first start")
    step("the first start on the empty folder: the calibration question, no corruption notice")
    expect(first_box(unit, "first start") == 2,
           "the first box of a new unit is not the calibration question (Yes and No)")
    unit.answer(1, "the calibration question")
    unit.wait_main()
    step("closed: the new unit's settings image is written")
    expect(unit.stop() == 0, "tarvo did not end cleanly")
    expect(os.path.getsize(image) == 2097152, "the settings image is not whole after the first run")

    step("the image cut short, as a power cut during its writing leaves it: the next start")
    with open(image, "r+b") as f:
        f.truncate(4096)
    unit.start()
    expect(first_box(unit, "damaged image") == 1, "the first box on a damaged image is not the corruption notice")
    unit.answer(0, "the corruption notice")
    expect(first_box(unit, "after the notice") == 2, "the calibration question does not follow the notice")
    unit.answer(1, "the calibration question")
    unit.wait_main()


if __name__ == "__main__":
    run(scenario, "new_unit_folder")
