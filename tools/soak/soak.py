"""A soak of the built program: random touches of the panel, bezel keys and stage drags on a fresh
video unit for a given time, with the process's resident memory, and the part of it that lies in the
block heap's area, sampled as it runs. At the end the heap's own figures are read from the running
program (gdb, batch mode) before it is ended as the window's close ends it:

    TARVO_BIN_DIR=build/release/bin python3 tools/soak/soak.py [minutes] [seed]

It prints one line a sample (seconds, actions, RSS, heap-area RSS, other RSS, in MiB) and the
heap's figures: size, used, free, the largest free run, allocations, free runs. Not a test: its
figures are for reading, and the unit folder stays under TARVO_ACCEPTANCE_DIR/soak.
"""
import os
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "acceptance"))

from driver import KEYS, SOURCE, Failure, Unit, figure, step  # noqa: E402
from video_steps import first_start  # noqa: E402

# The bezel keys a user presses; POWER and the WIDE keys are not among the driver's.
SOAK_KEYS = [k for k in KEYS if k not in ("WIDE 1", "WIDE 2")]
HEAP_MIB = 256  # the release tree's block heap (TARVO_HEAP_MB)


def memory(pid):
    """(RSS, RSS of the block heap's area, RSS of the rest) in KiB. The heap's area is the one
    anonymous mapping of the heap's size."""
    total = heap = 0
    mapping_kib = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            m = re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line)
            if m:
                start, end = (int(v, 16) for v in line.split()[0].split("-"))
                mapping_kib = (end - start) // 1024
                continue
            if line.startswith("Rss:"):
                kib = int(line.split()[1])
                total += kib
                # The reserved area is the heap plus its reserve phase, rounded to pages.
                if mapping_kib is not None and HEAP_MIB * 1024 <= mapping_kib <= HEAP_MIB * 1024 + 4096:
                    heap += kib
    return total, heap, total - heap


# A build with CI=true carries line tables only: the heap's type comes from an object of its own.
TYPE_SOURCE = '#include "containers/MemoryAllocator.h"\nMemoryAllocator* soakHeapType;\n'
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


GDB_SCRIPT = r"""
add-symbol-file %(types)s 0
python
import gdb
h = gdb.parse_and_eval("*(MemoryAllocator**)&gHeap").dereference()
base = int(h["mBase"])
nil = 0xFFFFFFFF
inferior = gdb.selected_inferior()
def word(offset, index):
    return int.from_bytes(bytes(inferior.read_memory(base + offset + 4 * index, 4)), "little")
blocks, free_blocks, allocations = int(h["mBlockCount"]), int(h["mFreeBlocks"]), int(h["mAllocationCount"])
largest = runs = 0
rep = int(h["mFreeHead"])
while rep != nil:
    largest = word(rep, 0)
    run = rep
    while run != nil:
        runs += 1
        run = word(run, 1)
    rep = word(rep, 2)
print("HEAP size=%d used=%d free=%d largest=%d allocations=%d runs=%d" % (
    16 * blocks, 16 * (blocks - free_blocks), 16 * free_blocks, 16 * largest, allocations, runs))
end
"""


def heap_figures(pid):
    """The heap's figures read from the stopped process; None when gdb cannot tell."""
    stem = os.path.join(os.environ.get("TMPDIR", "/tmp"), "soak-heap-%d" % os.getpid())
    script, source, types = stem + ".gdb", stem + ".cpp", stem + ".o"
    with open(source, "w") as f:
        f.write(TYPE_SOURCE)
    subprocess.run(["c++", "-std=c++20", "-g", "-c", "-I", os.path.join(SOURCE, "src"), "-o", types, source], check=True)
    with open(script, "w") as f:
        f.write(GDB_SCRIPT.replace("%(types)s", types))
    try:
        done = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-x", script], capture_output=True, text=True,
                              timeout=300)
    finally:
        for name in (script, source, types):
            os.remove(name)
    m = re.search(r"HEAP (.*)", done.stdout)
    if not m:
        print(done.stdout[-2000:], done.stderr[-2000:], flush=True)
    return dict(kv.split("=") for kv in m.group(1).split()) if m else None


def mib(kib):
    return "%.1f" % (kib / 1024)


def soak(unit, minutes, seed):
    first_start(unit)
    rng = random.Random(seed)
    left, top, width, height = unit.stage_window()
    pid = unit.program.pid
    end = time.monotonic() + 60 * minutes
    start = time.monotonic()
    actions = 0
    next_sample = 0.0
    figure("outside the heap at the start", ", ".join("%s %s MiB" % (n, mib(kib)) for kib, n in breakdown(pid)))
    step("random touches, keys and stage drags for %g minutes (seed %d)" % (minutes, seed))
    print("   %7s %8s %8s %8s %8s" % ("s", "actions", "RSS", "heap", "other"), flush=True)
    peak = 0
    samples = []
    while time.monotonic() < end:
        if unit.program.poll() is not None:
            raise Failure("the program ended with status %s after %d actions" % (unit.program.returncode, actions))
        kind = rng.random()
        if kind < 0.7:
            unit.touch(rng.randrange(800), rng.randrange(600), hold=0.03)
        elif kind < 0.9:
            unit.key(rng.choice(SOAK_KEYS))
        else:
            d = unit.display
            x0, y0 = left + rng.randrange(width), top + rng.randrange(height)
            d.move(x0, y0)
            d.button(True)
            for i in range(1, 6):
                d.move(min(left + width - 1, max(left, x0 + rng.randrange(-40, 41) * i // 5)),
                       min(top + height - 1, max(top, y0 + rng.randrange(-40, 41) * i // 5)))
                time.sleep(0.01)
            d.button(False)
        actions += 1
        now = time.monotonic() - start
        if now >= next_sample:
            rss, heap, other = memory(pid)
            peak = max(peak, rss)
            samples.append((now, rss))
            print("   %7.0f %8d %8s %8s %8s" % (now, actions, mib(rss), mib(heap), mib(other)), flush=True)
            next_sample += 15
    rss, heap, other = memory(pid)
    figure("soak", "%d actions in %.0f s" % (actions, time.monotonic() - start))
    figure("resident", "%s MiB (heap area %s, other %s), peak %s MiB" % (mib(rss), mib(heap), mib(other), mib(peak)))
    figure("outside the heap at the end", ", ".join("%s %s MiB" % (n, mib(kib)) for kib, n in breakdown(pid)))
    figures = heap_figures(pid)
    if figures:
        figure("heap", ", ".join("%s %s" % (k, v) for k, v in figures.items()))
    else:
        figure("heap", "gdb gave no figures")
    status = unit.stop()
    figure("status", status)


if __name__ == "__main__":
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 10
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
