"""A soak of the video unit in its real window (under Xvfb): a fresh unit folder made by
scripts/machine, then random touches of the panel, bezel keys and stage drags for the given
minutes, drawn from a seeded generator so that a run can be repeated. The program's resident size
(/proc, with the part of it in the block heap's area) is sampled every minute, and setup's Memory
page (reached with the OEM code on the Supervisor page) is read off the screen at the start and at
the end; the program is then ended as the window's close ends it.

    TARVO_BIN_DIR=build/release/bin /usr/bin/python3 bench/soak.py [minutes] [seed]

Prints a line a minute (minutes, actions, resident MiB, heap area MiB, rest MiB), the Memory page's
figures at the start and the end and the largest resident parts outside the heap. Not a test: its
figures are for reading; the screenshots and the unit folder stay under
TARVO_ACCEPTANCE_DIR/soak.
"""
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "acceptance"))
from driver import (KEYS, Failure, Unit, box_shown, countdown_box_shown, figure, folder_view_shown,  # noqa: E402
                    full_view_shown, help_box_shown, image_view_shown, in_setup, keyboard_shown, main_shown, step,
                    video_view_shown)
from setup_restart import PAGE_DOWN, PASSWORD, open_setup, password_ink  # noqa: E402
from video_steps import first_start  # noqa: E402

OEM_CODE = "614392"  # adds the Memory page
SUPERVISOR_ROW = (64, 132)  # the page list scrolled to its end
VIDEO_VIEW = (66, 73)  # the first view-mode button
# The bezel keys a user presses; the WIDE keys are left out as the old soak left them.
SOAK_KEYS = [k for k in KEYS if k not in ("WIDE 1", "WIDE 2")]
HEAP_MIB = 256  # the release tree's block heap (TARVO_HEAP_MB)
SAMPLE_SECONDS = 60

# The Memory page's figures: (name, left, top, right) of each value box in screen pixels, as
# setup/MemoryPage.cpp lays them out on the page at 165, 95.
PAGE_LEFT, PAGE_RIGHT = 165, 799
MEMORY_FIGURES = (
    [("static " + n, PAGE_LEFT + 286, 180 + 35 * i, PAGE_RIGHT - 20) for i, n in enumerate(
        ("size", "used", "free", "% free"))] +
    [("heap " + n, PAGE_LEFT + 186, 390 + 35 * i, PAGE_LEFT + 305) for i, n in enumerate(
        ("size", "used", "free", "% free"))] +
    [("heap " + n, PAGE_LEFT + 457, 390 + 35 * i, PAGE_RIGHT - 20) for i, n in enumerate(
        ("used lists", "used nodes", "free lists", "free nodes"))])
INK = 150  # darkness (765 for black) from which a pixel counts as a glyph's
# The figures' glyphs at size 16, each column's ink as a bit mask of the box's 35 rows.
GLYPHS = {
    ".": "400000 e00000 e00000",
    "0": "1ff000 7ffc00 f01e00 c00600 c00600 c00600 e00e00 7ffc00 3ff800 fe000",
    "1": "1800 1c00 c00 fffe00 fffe00 fffe00",
    "2": "c00c00 e00c00 f80600 dc0600 ce0600 c70600 c3de00 c1fc00 c07800 800000",
    "3": "e00c00 c00e00 c18600 c18600 c18600 c1c600 e3ee00 7f7c00 3e3c00 80000",
    "4": "180000 1e0000 1f0000 1bc000 18f000 187800 181e00 fffe00 fffe00 180000 180000",
    "5": "e08000 c1fe00 c1fe00 c18600 c18600 c18600 e38600 7f8600 7f0200 1c0000",
    "6": "1fe000 7ff800 f37c00 c18e00 c18600 c18600 c18600 ff8600 7f0600 1e0000",
    "7": "600 600 c00600 f00600 7e0600 1f8600 3e600 fe00 3e00 600",
    "8": "3c1800 7e7c00 e7fe00 c1c600 c18600 c1c600 c3c600 ff7e00 7e3c00 180000",
    "9": "f800 c1fc00 c38e00 c30600 c30600 c30600 730e00 7ffc00 1ff800 7e000",
}
BY_MASK = {tuple(int(c, 16) for c in mask.split()): ch for ch, mask in GLYPHS.items()}


def read_figure(p, left, top, right):
    """The text of a value box: its glyphs, split at columns without ink; "?" for one not known."""
    text, glyph = "", []
    for x in range(left, right + 1):
        column = sum(1 << i for i in range(35) if x < right and 765 - sum(p.pixel(x, top + i)) > INK)
        if column:
            glyph.append(column)
        elif glyph:
            text += BY_MASK.get(tuple(glyph), "?")
            glyph = []
    return text


def memory(pid):
    """(resident, resident in the block heap's area, the rest) in KiB. The heap's area is the one
    anonymous mapping of the heap's size (with its reserve phase, rounded to pages)."""
    total = heap = 0
    size = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                start, end = (int(v, 16) for v in line.split()[0].split("-"))
                size = (end - start) // 1024
            elif line.startswith("Rss:"):
                kib = int(line.split()[1])
                total += kib
                if size is not None and HEAP_MIB * 1024 <= size <= HEAP_MIB * 1024 + 4096:
                    heap += kib
    return total, heap, total - heap


def breakdown(pid, top=6):
    """The largest resident parts outside the heap's area: (KiB, name) by mapping name, anonymous
    mappings as "anonymous", the C library's break area as "[heap]"."""
    parts, name, size = {}, None, None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                start, end = (int(v, 16) for v in fields[0].split("-"))
                size = (end - start) // 1024
                name = os.path.basename(fields[5]) if len(fields) > 5 else "anonymous"
            elif line.startswith("Rss:") and not HEAP_MIB * 1024 <= size <= HEAP_MIB * 1024 + 4096:
                parts[name] = parts.get(name, 0) + int(fields[1])
    return sorted(((kib, n) for n, kib in parts.items()), reverse=True)[:top]


def mib(kib):
    return "%.1f" % (kib / 1024)


# What leaves each window the random hands may open, looked at in this order: (look, what it is,
# the ways out, each a bezel key or a touch of the screen, taken in turn while the window stays).
HELP_EXIT, MEASURE_TAB, ARCHIVE_TAB, FOLDER = (526, 467), (718, 495), (497, 495), (257, 553)
WAYS_OUT = (
    (in_setup, "setup", ("QUIT",)),
    (keyboard_shown, "the on-screen keyboard", ("QUIT",)),  # emptied and closed, its text not taken
    (help_box_shown, "the About box", (HELP_EXIT,)),
    (box_shown, "a message box", ("last button",)),  # No, Cancel or Ok
    (countdown_box_shown, "the power key's countdown", ("QUIT",)),
    (full_view_shown, "the full view", ("QUIT",)),
    (folder_view_shown, "the archive's folder view", ("QUIT",)),  # FINISH and QUIT leave it; CANCEL deletes
    # The folder view's QUIT leaves the archived image; on the Measure tab a tool's button starts
    # a measurement of the live picture.
    (image_view_shown, "an archived image", ("QUIT", ARCHIVE_TAB, FOLDER)),
    # The DRO, VIEW and TOL panes have the video view's button; the program list has none, the
    # Measure tab brings the video view back.
    (main_shown, "another view of the main screen", (VIDEO_VIEW, MEASURE_TAB, "QUIT")),
    # Windows with no look of their own (number pads, menus, choosers, the archive's editors).
    (lambda p: True, "a window without a look", ("QUIT", MEASURE_TAB, "CANCEL", VIDEO_VIEW)),
)


def back_to_main(unit, tries=60):
    """Whatever the random hands left open closed, until the main screen shows its live video view:
    each window left its own way, each way awaited until the screen changes (a loaded unit may
    drop a touch or a key); the windows passed, by name."""
    passed, turns = [], {}
    for attempt in range(tries):
        p = unit.screen()
        if video_view_shown(p):
            if passed:
                figure("left on the way to the video view", ", ".join(passed))
            return p
        _, name, ways = next(way for way in WAYS_OUT if way[0](p))
        if name not in turns and name == WAYS_OUT[-1][1]:
            unit.screenshot("window-without-a-look")
        turn = turns[name] = turns.get(name, -1) + 1
        out = ways[turn % len(ways)]
        if out == "last button":
            buttons = unit.box_buttons(p)
            out = buttons[-1] if buttons else "QUIT"
        passed.append(name)
        if isinstance(out, str):
            unit.key(out)
        else:
            unit.touch(*out, hold=0.25)
        try:
            unit.wait_screen("the screen to change after leaving %s" % name, lambda q: q.data != p.data, 5, slack=False)
        except Failure:
            pass
        time.sleep(0.5)
    raise Failure("the video view did not come back (%s): %s" % (", ".join(passed[-8:]), unit.screenshot("not-main")[1]))


def memory_page(unit, label):
    """Setup's Memory page opened with the OEM code, its figures read off the screen once two
    looks agree, then setup left; the figures by name."""
    step("the Memory page, %s" % label)
    back_to_main(unit)
    open_setup(unit)
    for _ in range(12):
        unit.touch(*PAGE_DOWN)
    unit.touch(*SUPERVISOR_ROW)
    time.sleep(1)
    unit.touch(*PASSWORD)
    unit.type_number(OEM_CODE)
    unit.wait_screen("the typed code in the field", lambda p: password_ink(p) > 20, 10)
    unit.key("ENTER")
    time.sleep(1)
    # The list's arrows move to the next page; the Memory page is the last.
    read = lambda p: tuple(read_figure(p, *box[1:]) for box in MEMORY_FIGURES)
    for _ in range(40):
        if read(unit.screen())[4].isdigit():
            break
        unit.touch(*PAGE_DOWN)
        time.sleep(0.5)
    page = unit.steady("the Memory page", read, timeout=20, apart=1)
    _, path = unit.screenshot("memory-page-%s" % label)
    figures = dict(zip((box[0] for box in MEMORY_FIGURES), page))
    # Read right, each section's used and free add up to its size.
    unread = [n for n, v in figures.items() if not re.fullmatch(r"\d+(\.\d\d)?", v)]
    if unread or any(int(figures[s + " used"]) + int(figures[s + " free"]) != int(figures[s + " size"])
                     for s in ("static", "heap")):
        raise Failure("the Memory page's figures were not read: %s (%s)" % (figures, path))
    figure("Memory page, %s" % label, ", ".join("%s %s" % kv for kv in figures.items()))
    unit.key("QUIT")
    unit.wait_screen("setup closed", lambda p: not in_setup(p), 20)
    return figures


def press(unit, x, y, hold):
    """A press and release at a point of the screen (X pixels), as quick as a hand taps."""
    d = unit.display
    d.move(x, y)
    d.button(True)
    time.sleep(hold)
    d.button(False)


def act(unit, rng, stage):
    """One random action: a touch of the panel's screen, a bezel key or a short stage drag."""
    left, top, _, _ = unit.panel
    kind = rng.random()
    if kind < 0.7:
        press(unit, left + 66 + rng.randrange(800), top + 168 + rng.randrange(600), 0.01)
    elif kind < 0.9:
        x, y = KEYS[rng.choice(SOAK_KEYS)]
        press(unit, left + x, top + y, 0.01)
    else:
        sx, sy, width, height = stage
        d = unit.display
        x0, y0 = sx + rng.randrange(width), sy + rng.randrange(height)
        d.move(x0, y0)
        d.button(True)
        for i in range(1, 6):
            d.move(min(sx + width - 1, max(sx, x0 + rng.randrange(-40, 41) * i // 5)),
                   min(sy + height - 1, max(sy, y0 + rng.randrange(-40, 41) * i // 5)))
            time.sleep(0.01)
        d.button(False)


def soak(unit, minutes, seed):
    first_start(unit)
    pid = unit.program.pid
    stage = unit.stage_window()
    before = memory_page(unit, "start")
    figure("outside the heap at the start", ", ".join("%s %s MiB" % (n, mib(kib)) for kib, n in breakdown(pid)))
    rng = random.Random(seed)
    step("random touches, keys and stage drags for %g minutes (seed %d)" % (minutes, seed))
    print("   %5s %8s %8s %8s %8s" % ("min", "actions", "RSS", "heap", "other"), flush=True)
    start = time.monotonic()
    end, next_sample, actions, samples = start + 60 * minutes, start, 0, []
    while True:
        now = time.monotonic()
        if now >= next_sample:
            rss, heap, other = memory(pid)
            samples.append(rss)
            print("   %5.0f %8d %8s %8s %8s" % ((now - start) / 60, actions, mib(rss), mib(heap), mib(other)), flush=True)
            next_sample += SAMPLE_SECONDS
        if now >= end:
            break
        if unit.program.poll() is not None:
            raise Failure("the program ended with status %s after %d actions" % (unit.program.returncode, actions))
        act(unit, rng, stage)
        actions += 1
    figure("soak", "%d actions in %.0f s, seed %d" % (actions, time.monotonic() - start, seed))
    unit.screenshot("soak-end")
    after = memory_page(unit, "end")
    rss, heap, other = memory(pid)
    figure("resident", "%s MiB at the start of the touches, %s at their end, %s now (heap area %s, other %s)" % (
        mib(samples[0]), mib(samples[-1]), mib(rss), mib(heap), mib(other)))
    figure("outside the heap at the end", ", ".join("%s %s MiB" % (n, mib(kib)) for kib, n in breakdown(pid)))
    for name in ("heap used", "heap used nodes", "heap free nodes", "static used"):
        if before[name].isdigit() and after[name].isdigit():
            figure(name, "%s -> %s (%+d)" % (before[name], after[name], int(after[name]) - int(before[name])))
    status = unit.stop()
    figure("status", status)
    if status != 0:
        raise Failure("the program ended with status %s" % status)


if __name__ == "__main__":
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 60
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    unit = Unit("soak", machine="video")
    try:
        soak(unit, minutes, seed)
    except Failure as failure:
        print("FAILED: %s" % failure, flush=True)
        unit.screenshot("at-failure")
        sys.exit(1)
    finally:
        unit.close()
