"""Compares the screenshots of two trees' acceptance runs, scenario by scenario and screen by screen.

    shotcompare.py BEFORE AFTER [--before-again RUN]... [--after-again RUN]...

BEFORE and AFTER are acceptance folders (build/<tree>/acceptance) of the two trees: each scenario's
folder holds its screens as NN-label.png. A screen is equal when every pixel of it in one of the
AFTER runs equals one of the BEFORE runs. Further runs of either tree tell which rectangle of a
screen changes from run to run on its own (the clock, the live video, a frame caught mid-move): a
screen whose nearest pair of runs differs only inside the rectangle that the runs of one tree
differ in among themselves is counted as that noise, not as a change. Exit status 1 when a screen
changed, or a screen of one tree's first run is missing from the other's."""

import argparse
import os
import struct
import sys
import zlib

import driver


def pixels(path):
    """The screenshot as the driver reads it; None when it is no PNG the driver writes."""
    try:
        return driver.Picture.load_png(path)
    except (OSError, ValueError, zlib.error, struct.error, driver.Failure):
        return None


def size(picture):
    return picture.width, picture.height


def difference(a, b):
    """(pixels that differ, their bounding box (x0, y0, x1, y1)) of two pictures of one size."""
    count, box, stride = 0, None, a.width * 4
    for y in range(a.height):
        ra, rb = a.data[y * stride:(y + 1) * stride], b.data[y * stride:(y + 1) * stride]
        if ra == rb:
            continue
        for x in range(a.width):
            if ra[4 * x:4 * x + 3] != rb[4 * x:4 * x + 3]:
                count += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x),
                                                        max(box[3], y))
    return count, box


def screens(root):
    """{scenario/NN-label.png: path} of an acceptance folder."""
    found = {}
    for scenario in sorted(os.listdir(root)):
        folder = os.path.join(root, scenario)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith(".png") and name[:2].isdigit():
                found[scenario + "/" + name] = os.path.join(folder, name)
    return found


def inside(box, outer):
    return outer is not None and box[0] >= outer[0] and box[1] >= outer[1] and box[2] <= outer[2] and box[3] <= outer[3]


def union(boxes):
    boxes = [b for b in boxes if b is not None]
    if not boxes:
        return None
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


def judge(befores, afters):
    """("equal" | "noise" | "changed", words) of one screen's pictures in each tree's runs."""
    pairs = [(difference(a, b), i, j) for i, b in enumerate(befores) for j, a in enumerate(afters)]
    (count, box), i, j = min(pairs, key=lambda p: p[0][0])
    if count == 0:
        return "equal", "pixel-equal" if i == j == 0 else "pixel-equal to another run"
    quiet = union([difference(x, y)[1] for runs in (befores, afters) for k, x in enumerate(runs)
                   for y in runs[k + 1:]])
    words = "%d pixels differ in %s" % (count, box)
    if inside(box, quiet):
        return "noise", words + ", inside the run-to-run change %s" % (quiet,)
    return "changed", words + ("" if quiet is None else ", outside the run-to-run change %s" % (quiet,))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--before-again", action="append", default=[], help="another run of the BEFORE tree")
    parser.add_argument("--after-again", action="append", default=[], help="another run of the AFTER tree")
    options = parser.parse_args()

    before, after = screens(options.before), screens(options.after)
    before_again = [screens(r) for r in options.before_again]
    after_again = [screens(r) for r in options.after_again]
    tally = {"equal": 0, "noise": 0, "changed": 0}
    for name in sorted(set(before) | set(after)):
        if name not in before or name not in after:
            print("%s: only in %s" % (name, "the first tree" if name in before else "the second tree"))
            tally["changed"] += 1
            continue
        befores = [p for p in [pixels(before[name])] + [pixels(r[name]) for r in before_again if name in r]
                   if p is not None]
        afters = [p for p in [pixels(after[name])] + [pixels(r[name]) for r in after_again if name in r]
                  if p is not None]
        if not befores or not afters or len({size(p) for p in befores + afters}) != 1:
            print("%s: not comparable (unreadable or of another size)" % name)
            tally["changed"] += 1
            continue
        verdict, words = judge(befores, afters)
        tally[verdict] += 1
        if words != "pixel-equal":
            print("%s: %s" % (name, words))
    print("%d screens: %d pixel-equal, %d differing only where runs of one tree differ, %d changed"
          % (sum(tally.values()), tally["equal"], tally["noise"], tally["changed"]))
    return 1 if tally["changed"] else 0


if __name__ == "__main__":
    sys.exit(main())
