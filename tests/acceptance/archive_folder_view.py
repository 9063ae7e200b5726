"""Video machine, the archive's folder view reached three ways with its preview on: from an archived image's METADATA page by the folder
button, through the A: and C: drive buttons, and from the live video by the Archive tab and its
folder button. Each way draws the same view pixel for pixel: the folder view's own frame down to
the bottom bar, no main tab drawn across it, the preview's red border whole, and in it the
archived picture's top-left 495 x 317 pixels one screen pixel each (the reduced drawing's blocks
of trunc(640 / 496) x trunc(408 / 317) = 1 x 1 picture pixel): the scene at the stage's zero and
the picture the screen showed frozen when it was archived. A touch where
the tabs would lie leaves the Archive tab's tool bar as it was."""
import time

from driver import expect, figure, run, step
from archive_export import (ARCHIVE_TAB, CAMERA, CHOSEN_TAB, FOLDER, FOLDER_YELLOW, METADATA_TAB, USB_DRIVE,
                            like_the_scene, red, tool_button, under_panes)
from archive_listing import PREVIEW_ON
from video_steps import first_start

FOLDER_BOX = (10, 95, 790, 414)  # the folder view's pane on the screen: left, top, width, height
# The preview's area with its border, on the screen (window-relative (273, 25)-(770, 393)), and
# where its picture starts: one column in, 25 rows down.
BORDER = (283, 120, 780, 488)
PICTURE_AT = (284, 145)
SHOWN = (495, 317)  # the picture pixels the preview shows
# Rows of the tab strip's place (136-799, 484-508) below the preview and its border: the folder
# view's white background when no tab is drawn there.
STRIP = (300, 491, 480, 16)
FILL = (231, 231, 231)  # the preview area's light grey (7399)
WHITE = (255, 255, 255)
LIKE_THE_SCENE = 0.97
VIDEO_VIEW = (66, 73)  # the first view-mode button


def folder_shown(p):
    return p.pixel(5, 590) == (151, 175, 207) and p.pixel(118, 118) != p.pixel(5, 590)


def preview_shown(p):
    """The preview's border at its sides and top (its bottom lies in the tab strip's rows)."""
    left, top, right, _ = BORDER
    return all(red(p.pixel(x, y)) for x, y in ((left, 300), (right, 300), (500, top)))


def settled_folder(unit, label):
    """The folder view with its preview once two looks agree: its screenshot."""
    unit.wait_screen("the folder view's preview (%s)" % label, lambda p: folder_shown(p) and preview_shown(p), 20)
    unit.steady("the folder view (%s)" % label, lambda p: p.crop(*FOLDER_BOX).data, 10)
    time.sleep(0.5)
    return unit.screenshot("folder-" + label)


def like_the_frozen(p, frozen):
    """Share of the preview's samples that are the frozen picture's pixel there (the screen's
    panes and the live crosshair's lines over it passed over)."""
    good = samples = 0
    for py in range(2, SHOWN[1], 5):
        for px in range(2, SHOWN[0], 5):
            if under_panes(px, py) or abs(px - 318) < 3 or abs(py - 202) < 3:
                continue
            samples += 1
            good += p.pixel(PICTURE_AT[0] + px, PICTURE_AT[1] + py) == frozen.pixel(141 + px, 100 + py)
    return good / samples if samples else 0.0, samples


def check_drawing(p, path, label, frozen):
    left, top, right, bottom = BORDER
    border = [(x, top) for x in range(left, right + 1)] + [(x, bottom) for x in range(left, right + 1)] + \
             [(left, y) for y in range(top, bottom + 1)] + [(right, y) for y in range(top, bottom + 1)]
    broken = [xy for xy in border if not red(p.pixel(*xy))]
    figure(label + " preview border", "%d of %d pixels not red" % (len(broken), len(border)))
    expect(not broken, "the preview's red border is broken at %s (%s): %s" % (broken[:4], label, path))
    tabbed = p.count(lambda c: c != WHITE, STRIP)
    expect(tabbed == 0, "%d pixels of the tab strip's rows are not the folder view's white (%s): %s" % (
        tabbed, label, path))
    # The picture's top-left 495 x 317 pixels, then the area's grey to its right and below.
    match, samples = like_the_scene(lambda px, py: p.pixel(PICTURE_AT[0] + px, PICTURE_AT[1] + py), (0.0, 0.0),
                                    lambda px, py: px >= SHOWN[0] or py >= SHOWN[1])
    figure(label + " preview like the scene", "%.1f %% of %d samples" % (100 * match, samples))
    expect(match >= LIKE_THE_SCENE and samples > 500, "the preview is not the scene's picture (%s): %s" % (label, path))
    match, samples = like_the_frozen(p, frozen)
    figure(label + " preview like the frozen picture", "%.1f %% of %d samples" % (100 * match, samples))
    expect(match >= LIKE_THE_SCENE and samples > 500, "the preview is not the archived picture (%s): %s" % (label, path))
    beyond = [(PICTURE_AT[0] + SHOWN[0], y) for y in range(top + 1, bottom, 7)] + \
             [(x, PICTURE_AT[1] + SHOWN[1]) for x in range(left + 1, right, 7)]
    expect(all(p.pixel(*xy) == FILL for xy in beyond),
           "the preview draws past the picture's first %d x %d pixels (%s): %s" % (SHOWN[0], SHOWN[1], label, path))


def scenario(unit):
    first_start(unit)
    step("the Archive tab's camera button: the live picture archived, the image shown")
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, CAMERA)
    unit.wait_screen("the image feature's tabs", lambda p: sum(p.pixel(400, 60)) < 100, 10)
    frozen, path = unit.screenshot("archived")
    match, samples = like_the_scene(lambda px, py: frozen.pixel(141 + px, 100 + py), (0.0, 0.0), under_panes)
    figure("frozen picture like the scene", "%.1f %% of %d samples" % (100 * match, samples))
    expect(match >= LIKE_THE_SCENE, "the frozen picture is not the scene at the stage's zero: %s" % path)

    step("the image's METADATA page, its folder button, the preview's key")
    unit.touch(*METADATA_TAB)
    unit.wait_screen("the METADATA tab chosen", lambda p: p.pixel(400, 74) == CHOSEN_TAB, 10)
    tool_button(unit, FOLDER)
    unit.wait_screen("the folder view", folder_shown, 10)
    unit.touch(*PREVIEW_ON)
    shots = {"metadata": settled_folder(unit, "metadata")}

    step("the A: drive, then the C: drive")
    tool_button(unit, USB_DRIVE)
    unit.wait_screen("the A: drive chosen", lambda p: p.pixel(160, 535) == CHOSEN_TAB, 20)
    tool_button(unit, USB_DRIVE + 1)
    unit.wait_screen("the C: drive chosen", lambda p: p.pixel(240, 535) == CHOSEN_TAB, 20)
    shots["drives"] = settled_folder(unit, "drives")

    step("QUIT to the live video, the Archive tab and its folder button: the view opens with its preview")
    unit.key("QUIT")
    unit.wait_screen("the main screen", lambda p: p.pixel(5, 590) == (151, 175, 207) and not preview_shown(p), 10)
    unit.touch(*VIDEO_VIEW)
    unit.wait_screen("the live video", lambda p: p.pixel(25, 73) == CHOSEN_TAB, 10)
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, FOLDER)
    shots["live"] = settled_folder(unit, "live")

    for label, (p, path) in shots.items():
        check_drawing(p, path, label, frozen)
    first = shots["metadata"][0].crop(*FOLDER_BOX).data
    for label in ("drives", "live"):
        p, path = shots[label]
        differ = sum(1 for a, b in zip(first, p.crop(*FOLDER_BOX).data) if a != b)
        figure("the view from %s against from METADATA" % label, "%d bytes differ" % differ)
        expect(differ == 0, "the folder view drawn from %s differs from the one from METADATA: %s, %s" % (
            label, path, shots["metadata"][1]))

    step("a touch where the Measure tab would lie: the Archive tab's tool bar stays")
    unit.touch(720, 496)
    time.sleep(1)
    p, path = unit.screenshot("strip-touched")
    expect(p.pixel(240, 535) == CHOSEN_TAB and p.pixel(160, 535) != CHOSEN_TAB,
           "a touch on the hidden tab strip changed the bottom bar: %s" % path)
    expect(p.crop(*FOLDER_BOX).data == first, "a touch on the hidden tab strip changed the folder view: %s" % path)


if __name__ == "__main__":
    run(scenario, "archive_folder_view", machine="video")
