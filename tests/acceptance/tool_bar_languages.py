"""Probe-3d machine in English and then German, which names a plane and a level both "Ebene": the
operator begins a plane on the measure tab's 3D set, and in both languages the tool bar shows a
plane's buttons, as its type offers them: create at place 0, a plane at 2, an offset plane at 4 and
multiple planes at 7, with places 1 and 3 blank (a level's buttons would be skew and level there,
and neither create nor multiple). The pictures stay in <acceptance>/tool_bar_languages-shots."""

import os
import shutil
import time

from driver import expect, figure, run, step
from probe_texts import choose_language, first_screen

MEASURE_TAB, PLANE_TOOL = (715, 495), (258, 553)
# The tool bar's eight places: each button's left edge in the bar at (136, 509), 76 x 51 from y 20.
PLACE_LEFTS = (8, 84, 163, 245, 315, 404, 480, 573)
# A plane's face: which places carry a picture.
PLANE_FACE = {0: True, 1: False, 2: True, 3: False, 4: True, 7: True}
SHOTS = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "tool_bar_languages-shots")


def keep(path, name):
    os.makedirs(SHOTS, exist_ok=True)
    shutil.copyfile(path, os.path.join(SHOTS, name))


def ink(p, place):
    """Dark pixels inside a place's face, clear of its frame."""
    left = 136 + PLACE_LEFTS[place]
    return p.count(lambda c: sum(c) < 300, (left + 6, 509 + 26, 64, 39))


def plane_face(unit, language):
    step("a plane begun in %s" % language)
    unit.touch(*MEASURE_TAB)
    time.sleep(0.5)
    unit.touch(*PLANE_TOOL)
    unit.wait_screen("the points counter", unit.counter_shown, 10)
    p = unit.wait_screen("the plane's tool bar", lambda q: ink(q, 0) > 20 and ink(q, 7) > 20, 10)
    time.sleep(0.5)
    p, path = unit.screenshot("plane-%s" % language)
    keep(path, "plane-%s.png" % language)
    for place, shown in sorted(PLANE_FACE.items()):
        figure("ink at place %d while a plane is measured (%s)" % (place, language), ink(p, place))
        expect((ink(p, place) > 20) == shown,
               "place %d %s a picture in %s: %s" % (place, "lacks" if shown else "shows", language, path))
    unit.key("QUIT")
    time.sleep(1)


def scenario(unit):
    first_screen(unit)
    plane_face(unit, "en")
    choose_language(unit, "de")
    plane_face(unit, "de")


if __name__ == "__main__":
    run(scenario, "tool_bar_languages", machine="probe-3d")
