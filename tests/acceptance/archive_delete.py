"""Video machine, the image archive of a USB drive of 6,000 small pictures, more than a listing
takes: A: lists the first 5,000 by name and says under the list, with no box in the way, that
1,000 more are not shown. The check-all key checks them, CANCEL and Yes delete them, and a touch a
second into the deletion (the preview's key) is answered within a second, while files are still
going, as the panel answers during a long print. The deletion lists the next files: the other
1,000, the list no longer cut; checked and deleted in turn, the drive keeps no item file. The drive
is a slow one, each file's removal 2 ms longer (the library in front of the C library that also
cuts saves, which the unit knows nothing of), so that the deletion outlasts the touch on any
machine."""
import os
import struct
import time

from driver import BIN, expect, figure, folder_view_shown, run, step, wait_until
from archive_export import ARCHIVE_TAB, FOLDER, FOLDER_YELLOW, tool_button
from archive_listing import CHECK_ALL, PICTURE_BYTES, PREVIEW_ON, TIME_ITEM, YES_BUTTON, Drive
from video_steps import first_start

LISTED = 5000  # what a listing takes (src/archive/VideoArchiveImageStore.h)
PICTURES = LISTED + 1000
SLOW_DRIVE = {"LD_PRELOAD": os.path.join(BIN, "tarvo-savecut.so"), "TARVO_SLOW_REMOVE_MS": "2",
              "TARVO_SLOW_REMOVE_NAME": ".vqf"}
# The folder view's first two column headers: the preview hides the second, a deletion touches
# neither, and a panel left unpainted shows neither.
HEADERS = (30, 108, 450, 24)
LIST_ON = (190, 486)  # the list's key beside the preview's
# Under the list, right of its keys: the line that tells of a cut listing; the check marks'
# column of the list's rows.
CUT_LINE = (232, 489, 560, 18)
CHECKS = (30, 140, 22, 310)


def write_pictures(folder, count):
    """Item files of an id, a black picture (all a hole of the file) and an archive time."""
    for image_id in range(1, count + 1):
        with open(os.path.join(folder, "%d.vqf" % image_id), "wb") as f:
            f.write(struct.pack("<iiI", 1, 4, image_id))
            f.write(struct.pack("<iI", 0, PICTURE_BYTES))
            f.seek(20 + PICTURE_BYTES)
            f.write(TIME_ITEM)


def item_files(folder):
    return [n for n in os.listdir(folder) if n.endswith(".vqf")]


def dark(p, box):
    """The pixels of the box darker than the list's white: text drawn there."""
    return p.count(lambda c: sum(c) < 300, box)


def check_all_and_delete(unit, label):
    """The check-all key, its check marks seen, then CANCEL: the deletion's question (its
    screenshot taken), Yes touched."""
    unchecked = unit.screen().crop(*CHECKS).data
    unit.touch(*CHECK_ALL)
    unit.wait_screen("the check marks", lambda p: p.crop(*CHECKS).data != unchecked, 6)
    before = unit.screenshot(label + "-checked")[0].crop(*YES_BUTTON).data
    unit.key("CANCEL")
    unit.wait_screen("the deletion's question", lambda p: p.crop(*YES_BUTTON).data != before, 20)
    time.sleep(0.5)
    unit.screenshot(label + "-question")
    unit.touch(YES_BUTTON[0] + YES_BUTTON[2] // 2, YES_BUTTON[1] + YES_BUTTON[3] // 2)


def scenario(unit):
    first_start(unit)
    folder = os.path.join(unit.env["TARVO_USB"], "images")
    os.makedirs(folder, exist_ok=True)
    step("the drive: %d pictures, listed on A:" % PICTURES)
    write_pictures(folder, PICTURES)
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, FOLDER)
    unit.wait_screen("the folder view", folder_view_shown, 10)
    Drive(unit).list_a()
    unit.log.wait(r"ReadingDir: %d image files not listed, a listing takes %d" % (PICTURES - LISTED, LISTED), 20)
    p = unit.wait_screen("the line that tells of the cut listing", lambda p: dark(p, CUT_LINE) > 100, 10)
    _, path = unit.screenshot("cut")
    figure("the cut listing's line", "%d dark pixels under the list: %s" % (dark(p, CUT_LINE), path))

    step("the preview's key: the look of its answer, then the list's again")
    listed = unit.screen().crop(*HEADERS).data
    unit.touch(*PREVIEW_ON)
    last = [None]

    def settled(p):
        now = p.crop(*HEADERS).data
        same, last[0] = now != listed and now == last[0], now
        return same

    previewed = unit.wait_screen("the preview shown", settled, 10).crop(*HEADERS).data
    unit.touch(*LIST_ON)
    unit.wait_screen("the list again", lambda p: p.crop(*HEADERS).data == listed, 10)

    step("all checked, CANCEL, Yes; the preview's key touched a second into the deletion")
    check_all_and_delete(unit, "first")
    wait_until("the deletion begun", lambda: len(item_files(folder)) < PICTURES, 20)
    begun = time.monotonic()
    time.sleep(1)
    touched = time.monotonic()
    unit.touch(*PREVIEW_ON)
    left = [None]

    def answered():
        shown = unit.screen().crop(*HEADERS).data == previewed
        if shown and left[0] is None:
            left[0] = len(item_files(folder))
        return shown

    wait_until("the preview's key answered", answered, 1.0)
    figure("the touch answered", "%.2f s after it, %d item files still on the drive" % (
        time.monotonic() - touched, left[0]))
    expect(left[0] > 0, "the touch was answered only once the last file had gone")
    unit.screenshot("answered")
    wait_until("the listed item files deleted", lambda: len(item_files(folder)) <= PICTURES - LISTED, 60)
    figure("the deletion", "%d pictures in %.1f s from its first file" % (LISTED, time.monotonic() - begun))
    left = sorted(item_files(folder))
    first = sorted("%d.vqf" % i for i in range(1, PICTURES + 1))[LISTED:]
    expect(left == sorted(first), "the drive holds %d item files, not the %d past the first %d names" % (
        len(left), len(first), LISTED))

    step("the next files listed, the listing no longer cut; checked and deleted in turn")
    # The preview shown again by the touch: the list's key, then the rows of the next files.
    unit.touch(*LIST_ON)
    unit.wait_screen("the list of the next files, no line under it",
                     lambda p: p.crop(*HEADERS).data == listed and dark(p, CUT_LINE) == 0 and dark(p, CHECKS) == 0
                     and dark(p, (40, 140, 200, 30)) > 0, 20)
    unit.screenshot("next")
    check_all_and_delete(unit, "next")
    wait_until("the drive's item files deleted", lambda: not item_files(folder), 60)
    expect(not item_files(folder), "%d item files stayed on the drive" % len(item_files(folder)))


if __name__ == "__main__":
    drive = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "archive_delete", "drive")
    run(scenario, "archive_delete", machine="video", env=dict(SLOW_DRIVE, TARVO_USB=drive))
