"""Video machine, a loaded program's features paged: a part program of 1,000 point features (the
unit's own file of two grown, its list's row count 12 as that file gives it) loaded from the drive,
then the feature list paged down with its down key held (the key repeats once held, and each repeat
is a page). After every page, once the title names the feature the page reached, the list's lit row
is one of the 9 rows it shows: the list's own rows, whatever the file said."""
import time

from driver import SCREEN_LEFT, SCREEN_TOP, expect, figure, run, step
from long_print import load_for_editing
from video_steps import first_start

POINTS = 1000
PAGES = 8
MEASURE_TAB = (715, 495)
LIST_DOWN = (95, 555)  # the list's down key under it
# The feature list's 9 rows on the screen: their tops, 36 pixels apart, and their columns.
ROW_TOPS = [117 + 36 * i for i in range(9)]
ROW_LEFT, ROW_WIDTH, ROW_HEIGHT = 16, 100, 35
LIST_BOX = (16, 110, 104, 330)
TITLE = (0, 0, 470, 59)


def lit(c):
    """The lit row's light yellow."""
    return c[0] > 230 and c[1] > 230 and c[2] < 190


def lit_rows(p):
    return [i for i, top in enumerate(ROW_TOPS) if p.count(lit, (ROW_LEFT, top, ROW_WIDTH, ROW_HEIGHT)) > 400]


def hold_and_slide(unit, at, hold=0.8, slide=14):
    """The key pressed and held past its repeat delay, then the finger slid along it by more than
    the panel's drag step (the slide is what a held key repeats on), then lifted."""
    left, top, _, _ = unit.panel
    x, y = left + SCREEN_LEFT + at[0], top + SCREEN_TOP + at[1]
    d = unit.display
    d.move(x, y)
    d.button(True)
    time.sleep(hold)
    d.move(x + slide, y)
    time.sleep(0.2)
    d.button(False)
    time.sleep(0.1)


def scenario(unit):
    first_start(unit)
    step("a program of %d point features on the drive, loaded from the program list" % POINTS)
    load_for_editing(unit, POINTS)
    figure("loaded", "Q%d.prg" % POINTS)
    list_before = unit.steady("the feature list", lambda p: p.crop(*LIST_BOX).data)
    unit.touch(*MEASURE_TAB)
    unit.wait_screen("the measure tab's tools", lambda p: p.crop(*LIST_BOX).data != list_before or
                     unit.features_listed(p) >= 9, 10)
    p = unit.screenshot("loaded")[0]
    expect(unit.features_listed(p) >= 9, "the list shows %d rows of the program's features" % unit.features_listed(p))

    step("the feature list paged down %d times, the down key held and slid along" % PAGES)
    # The title names the selected feature: its change tells that the page was taken.
    title = unit.steady("the title", lambda q: q.crop(*TITLE).data)
    seen = []
    for page in range(1, PAGES + 1):
        hold_and_slide(unit, LIST_DOWN)
        unit.wait_screen("the title after page %d" % page, lambda q: q.crop(*TITLE).data != title, 10)
        title = unit.steady("the title after page %d" % page, lambda q: q.crop(*TITLE).data)
        unit.steady("the list after page %d" % page, lambda q: q.crop(*LIST_BOX).data)
        p, path = unit.screenshot("page-%d" % page)
        rows = lit_rows(p)
        seen.append(rows)
        expect(len(rows) == 1, "after page %d the list shows %d lit rows among its 9: %s" % (page, len(rows), path))
    figure("the lit row after each page (0 the top row)", seen)


if __name__ == "__main__":
    run(scenario, "feature_list_paging", machine="video")
