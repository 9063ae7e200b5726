"""Video machine, the image archive of a full USB drive: the drive's image folder holds first 200
archived pictures of nearly 4 MiB each, then 1,000 small ones, written in a shuffled order. Each
picture shows its own id as white blocks, so the folder view's preview names the image a row
lists. The A: folder lists them in name order (1, 10, 100, 1000, 101 ... 108, 109, 11 ...): its first
rows step by step, and its last row, reached by pressing the list's down key, is the last name. All
are listed: checked all and deleted with CANCEL, the drive keeps no item file. The block heap's
resident pages grow by less than a few of the large images while the drive is listed, paged and
emptied, and no box tells of images left out."""
import os
import random
import re
import struct
import time

from driver import SCREEN_LEFT, SCREEN_TOP, expect, figure, folder_view_shown, run, step, wait_until
from archive_export import ARCHIVE_TAB, CHOSEN_TAB, FOLDER, FOLDER_YELLOW, USB_DRIVE, tool_button
from video_steps import first_start

# The item file: {type, length, value or data}, little-endian; the picture is 640 x 408 pixels of
# 16 bits (src/archive/VqfImage.h).
PICTURE_WIDTH, PICTURE_HEIGHT = 640, 408
PICTURE_BYTES = PICTURE_WIDTH * PICTURE_HEIGHT * 2
# The archive time item every image file holds: 7 March 2009, 14:00 (seconds, minutes, hours, day,
# month 0-11, years since 1900, week day, year day, daylight flag).
TIME_ITEM = struct.pack("<iI9i", 2, 36, 0, 0, 14, 7, 2, 109, 6, 65, 0)
MAX_FILE = 4 << 20  # what a file of the drive may hold to be read
LARGE_FILE = MAX_FILE - 4096
# The id's bits as white blocks on black: bits 0-5 in one band of rows, 6-11 in the next, below a
# white band that tells a shown picture from the view's grey.
MARK_ROWS, BIT_ROWS = (160, 168), ((192, 200), (224, 232))
BIT_LEFT, BIT_STEP, BIT_WIDTH = 16, 56, 40
# The folder view: the preview's picture starts at screen 284, 145, one screen pixel a picture
# pixel; the list's down key, the check-all and the preview buttons.
PREVIEW_LEFT, PREVIEW_TOP = 284, 145
UP_KEY, DOWN_KEY = (35, 555), (100, 555)
CHECK_ALL, PREVIEW_ON = (50, 486), (127, 486)
YES_BUTTON = (304, 332, 80, 34)  # the deletion box's Yes: left, top, width, height
HEAP_MIB = 256  # the release tree's block heap (TARVO_HEAP_MB)
HEAP_GROWTH_MIB = 64  # 16 large images; the drive holds 200


def picture_rows(image_id):
    """The picture's non-black rows: (first row, last row + 1, one row's bytes)."""
    mark = b"\xff" * (PICTURE_WIDTH * 2)
    rows = [(MARK_ROWS[0], MARK_ROWS[1], mark)]
    for band, (top, bottom) in enumerate(BIT_ROWS):
        row = bytearray(PICTURE_WIDTH * 2)
        for k in range(6):
            if image_id >> (6 * band + k) & 1:
                left = BIT_LEFT + BIT_STEP * k
                row[2 * left:2 * (left + BIT_WIDTH)] = b"\xff" * (2 * BIT_WIDTH)
        rows.append((top, bottom, bytes(row)))
    return rows


def write_image(folder, image_id, size):
    """An item file of the id, its picture and its archive time, padded to size by a block the
    lookups pass over (a feature data item of the wrong length); black rows are the file's holes."""
    with open(os.path.join(folder, "%d.vqf" % image_id), "wb") as f:
        f.write(struct.pack("<iiI", 1, 4, image_id))
        f.write(struct.pack("<iI", 0, PICTURE_BYTES))
        start = f.tell()
        for top, bottom, row in picture_rows(image_id):
            f.seek(start + top * PICTURE_WIDTH * 2)
            f.write(row * (bottom - top))
        f.seek(start + PICTURE_BYTES)
        f.write(TIME_ITEM)
        end = f.tell()
        if size > end + 8:
            f.seek(end)
            f.write(struct.pack("<iI", 6, size - end - 8))
        f.truncate(max(size, end))


def fill_drive(folder, count, size, seed):
    ids = list(range(1, count + 1))
    random.Random(seed).shuffle(ids)  # the folder's order is not the names'
    for image_id in ids:
        write_image(folder, image_id, size)


def shown_id(p):
    """The id the preview's picture shows; None while it shows none."""
    def white(px, py):
        return p.pixel(PREVIEW_LEFT + px, PREVIEW_TOP + py) == (255, 255, 255)

    if not all(white(x, (MARK_ROWS[0] + MARK_ROWS[1]) // 2) for x in (8, 200, 400)):
        return None
    image_id = 0
    for band, (top, bottom) in enumerate(BIT_ROWS):
        for k in range(6):
            if white(BIT_LEFT + BIT_STEP * k + BIT_WIDTH // 2, (top + bottom) // 2):
                image_id |= 1 << (6 * band + k)
    return image_id


def heap_pages(pid):
    """Resident KiB of the block heap's area: the one anonymous mapping of the heap's size."""
    kib, size = 0, None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                start, end = (int(v, 16) for v in line.split()[0].split("-"))
                size = (end - start) // 1024
            elif line.startswith("Rss:") and size is not None and HEAP_MIB * 1024 <= size <= HEAP_MIB * 1024 + 4096:
                kib += int(line.split()[1])
    return kib


class Drive:
    def __init__(self, unit):
        self.unit = unit
        self.folder = os.path.join(unit.env["TARVO_USB"], "images")
        self.base = heap_pages(unit.program.pid)
        self.peak = self.base

    def look(self):
        self.peak = max(self.peak, heap_pages(self.unit.program.pid))

    def wait_id(self, what, want=None, timeout=10):
        """The id the preview shows once it stands (the same on two looks), or is the one wanted."""
        last = [None]

        def settled(p):
            now = shown_id(p)
            same, last[0] = now is not None and now == last[0], now
            return now == want if want is not None else same

        try:
            self.unit.wait_screen(what, settled, timeout)
        finally:
            self.look()
        return last[0]

    def list_a(self):
        """The C: drive, then A:: the drive is read afresh."""
        unit = self.unit
        tool_button(unit, USB_DRIVE + 1)
        unit.wait_screen("the C: drive chosen", lambda p: p.pixel(240, 535) == CHOSEN_TAB, 10)
        tool_button(unit, USB_DRIVE)
        unit.wait_screen("the A: drive chosen", lambda p: p.pixel(160, 535) == CHOSEN_TAB, 30)
        self.look()

    def press_to_end(self, key, rows):
        """The key pressed in runs until the picture stands: a press lost on a loaded machine
        only asks for one more run, and at the list's end the key moves nothing. The id shown
        and the runs taken."""
        unit = self.unit
        left, top, _, _ = unit.panel
        unit.display.move(left + SCREEN_LEFT + key[0], top + SCREEN_TOP + key[1])
        shown, runs = None, 0
        while True:
            for _ in range(25):
                unit.display.button(True)
                time.sleep(0.015)
                unit.display.button(False)
                time.sleep(0.025)
            now = self.wait_id("the picture after a run of presses")
            runs += 1
            if now == shown:
                return shown, runs
            shown = now
            expect(runs < 3 * rows // 25 + 3, "the list's key never reaches its end")

    def check(self, label, names):
        """The first rows row by row, then the last by the down key, against the names'
        order; then every image checked and deleted."""
        unit = self.unit
        step("%s: the A: folder read, its first rows one by one" % label)
        self.list_a()
        unit.screenshot(label + "-listed")
        order = [int(n.split(".")[0]) for n in sorted(names)]
        # The view keeps the row it stood on: the up key to the first row (a list with no row
        # chosen takes one at the first press of the down key).
        if shown_id(unit.screen()) is None:
            unit.touch(*DOWN_KEY)
        self.press_to_end(UP_KEY, len(order))
        first = [self.wait_id("the first row's picture (I%d)" % order[0], order[0])]
        for position in range(1, 12):
            unit.touch(*DOWN_KEY)
            first.append(self.wait_id("row %d's picture (I%d)" % (position, order[position]), order[position]))
        figure(label + " first rows", " ".join("I%d" % i for i in first))
        step("%s: the down key pressed to the last row" % label)
        shown, runs = self.press_to_end(DOWN_KEY, len(order))
        figure(label + " last row", "I%d after %d runs of presses (the last name: I%d)" % (shown, runs, order[-1]))
        unit.screenshot(label + "-last")
        expect(shown == order[-1], "the last row shows I%d, not I%d, the last of the %d names" % (
            shown, order[-1], len(order)))

        step("%s: every image checked, CANCEL deletes them" % label)
        unit.touch(*CHECK_ALL)
        time.sleep(1)
        before = unit.screenshot(label + "-checked")[0].crop(*YES_BUTTON).data
        unit.key("CANCEL")
        # The box stands over the list and the preview: its Yes button where the preview was.
        unit.wait_screen("the deletion's question", lambda p: p.crop(*YES_BUTTON).data != before, 20)
        time.sleep(0.5)
        unit.screenshot(label + "-delete")
        unit.touch(YES_BUTTON[0] + YES_BUTTON[2] // 2, YES_BUTTON[1] + YES_BUTTON[3] // 2)
        wait_until("the drive's item files deleted",
                   lambda: not [f for f in os.listdir(self.folder) if f.endswith(".vqf")], 60)
        self.look()
        left = sorted(f for f in os.listdir(self.folder) if f.endswith(".vqf"))
        expect(not left, "%d of the %d item files stayed on the drive: %s" % (len(left), len(names), left[:10]))
        figure(label + " heap pages", "%.1f MiB at the start, %.1f MiB at most" % (self.base / 1024, self.peak / 1024))


def scenario(unit):
    first_start(unit)
    folder = os.path.join(unit.env["TARVO_USB"], "images")
    os.makedirs(folder, exist_ok=True)
    step("the drive: 200 pictures of %d bytes" % LARGE_FILE)
    fill_drive(folder, 200, LARGE_FILE, 1)
    large = sorted(os.listdir(folder))
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, FOLDER)
    unit.wait_screen("the folder view", folder_view_shown, 10)
    unit.touch(*PREVIEW_ON)
    drive = Drive(unit)
    drive.check("large", large)

    step("the drive: 1,000 small pictures")
    fill_drive(folder, 1000, PICTURE_BYTES + 16, 2)
    drive.check("small", sorted(os.listdir(folder)))
    grown = (drive.peak - drive.base) / 1024
    expect(grown < HEAP_GROWTH_MIB, "the block heap's resident pages grew by %.1f MiB (bound %d MiB)" % (
        grown, HEAP_GROWTH_MIB))
    out_of_memory = [line for line in unit.log.lines() if "Heap out of memory" in line or "not listed" in line]
    expect(not out_of_memory, "the log tells: %s" % out_of_memory[:3])


if __name__ == "__main__":
    drive = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "archive_listing", "drive")
    run(scenario, "archive_listing", machine="video", env={"TARVO_USB": drive})
