#!/usr/bin/env python3
"""What scripts/test reports of a tree's test run.

  testcount.py <results folder>     the tests GoogleTest ran, summed over the programs' reports
  testcount.py --failures <log>     each failing test of a ctest log, as "program: test"
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET


def count(folder):
    ran = skipped = 0
    programs = set()
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError:
            continue
        # The shards of one program (<program>.<i>.xml) count as that program.
        programs.add(re.sub(r"\.\d+$", "", os.path.basename(path)[: -len(".xml")]))
        for case in root.iter("testcase"):
            if case.get("status", "run") != "run":
                continue
            if case.get("result") == "skipped" or case.find("skipped") is not None:
                skipped += 1
            else:
                ran += 1
    text = f"{ran} GoogleTest tests run in {len(programs)} programs"
    if skipped:
        text += f", {skipped} skipped"
    return text


STATUS = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.+.*?(Passed|\*\*\*|Failed|Not Run|Exception|Timeout)")
FAILED = re.compile(r"^\[  FAILED  \] ([^ ,]+)")
RUN = re.compile(r"^\[ RUN      \] (\S+)")


def failures(log):
    """The failing tests of each failing ctest entry; a program that ended inside a test names it."""
    blocks = []  # (entry, passed, lines)
    with open(log, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = STATUS.match(line)
            if m:
                blocks.append((m.group(1), m.group(2) == "Passed", []))
            elif blocks:
                blocks[-1][2].append(line)
    out = []
    for entry, passed, lines in blocks:
        if passed:
            continue
        names = []
        last_run = None
        finished = set()
        for line in lines:
            m = RUN.match(line)
            if m:
                last_run = m.group(1)
                continue
            m = FAILED.match(line)
            if m and re.match(r"^\w+(/\w+)?\.\w+(/\w+)?$", m.group(1)):
                finished.add(m.group(1))
                if m.group(1) not in names:
                    names.append(m.group(1))
            elif line.startswith("[       OK ] ") and last_run:
                finished.add(last_run)
        if last_run and last_run not in finished:
            names.append(last_run + " (ended inside it)")
        if not names:
            names.append("(no GoogleTest output)")
        out.extend(f"{entry}: {n}" for n in names)
    return out


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--failures":
        found = failures(sys.argv[2])
        if found:
            print("\n".join(found))
    elif len(sys.argv) == 2:
        print(count(sys.argv[1]))
    else:
        sys.exit(__doc__)
