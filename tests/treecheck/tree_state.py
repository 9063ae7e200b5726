"""The state of a build tree that its own tests must leave as they found it: its configuration
(CMakeCache.txt, build.ninja: content and time), what was built (the ninja log, which every
build step appends to, and the programs in bin/).

    tree_state.py record TREE STATE    writes the state to STATE
    tree_state.py compare TREE STATE   names every change since, status 1 when there is one
"""
import hashlib
import json
import os
import sys


def state(tree):
    found = {}
    for name in ("CMakeCache.txt", "build.ninja"):
        path = os.path.join(tree, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                found[name] = [hashlib.sha256(f.read()).hexdigest(), os.stat(path).st_mtime_ns]
    log = os.path.join(tree, ".ninja_log")
    if os.path.exists(log):
        found[".ninja_log"] = [os.stat(log).st_size, os.stat(log).st_mtime_ns]
    bin_dir = os.path.join(tree, "bin")
    if os.path.isdir(bin_dir):
        for name in sorted(os.listdir(bin_dir)):
            path = os.path.join(bin_dir, name)
            if os.path.isfile(path):
                found["bin/" + name] = [os.stat(path).st_size, os.stat(path).st_mtime_ns]
    return found


def main(argv):
    if len(argv) != 4 or argv[1] not in ("record", "compare"):
        print(__doc__, file=sys.stderr)
        return 2
    _, what, tree, kept = argv
    now = state(tree)
    if what == "record":
        with open(kept, "w") as f:
            json.dump(now, f)
        print("recorded %d files of %s" % (len(now), tree))
        return 0
    with open(kept) as f:
        before = json.load(f)
    changed = []
    for name in sorted(set(before) | set(now)):
        if name not in now:
            changed.append("%s is gone" % name)
        elif name not in before:
            changed.append("%s was made" % name)
        elif before[name] != now[name]:
            what = "configured again" if name in ("CMakeCache.txt", "build.ninja") else "built again"
            if name == "CMakeCache.txt" and before[name][0] == now[name][0]:
                what = "written again"
            if name == ".ninja_log":
                what = "changed (%d bytes, then %d): ninja ran in the tree" % (before[name][0], now[name][0])
            changed.append("%s %s" % (name, what))
    for line in changed:
        print("the tests changed the tree they ran from: %s" % line)
    if not changed:
        print("the tree's configuration and build are as they were (%d files)" % len(now))
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
