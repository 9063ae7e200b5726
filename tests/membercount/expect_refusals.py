#!/usr/bin/env python3
"""Runs tools/membercount on a planted tree it writes: the classes one member over the limit are
refused by name, and those at the limit or whose members a generated include declares are not."""
import os
import shutil
import subprocess
import sys

tool, planted = sys.argv[1], sys.argv[2]
shutil.rmtree(planted, ignore_errors=True)
os.makedirs(os.path.join(planted, "module"))


def write(name, text):
    with open(os.path.join(planted, "module", name), "w") as f:
        f.write(text)


def fields(n, prefix="m"):
    return "".join(f"    int {prefix}{i};\n" for i in range(n))


# 81 data members, each on its own line.
write("Over.h", "class OverByOne {\n" + fields(81) + "};\n")
# 80 members: 40 functions (an overload each, a constructor among them) and 40 declarators two a line.
write("AtLimit.h", "struct AtTheLimit {\n    AtTheLimit();\n" + "".join(f"    void f(int{'*' * i} a);\n" for i in range(39))
      + "".join(f"    int a{i}, b{i};\n" for i in range(20)) + "};\n")
# 41 functions defined in the body and 40 data members with braced initialisers: 81.
write("Mixed.cpp", "namespace {\nclass MixedOverByOne final : public Base {\npublic:\n"
      + "".join(f"    int g{i}() const {{ return {i}; }}\n" for i in range(41))
      + "private:\n" + "".join(f"    int d{i}{{0}};\n" for i in range(40)) + "};\n}\n")
# A generated record: its include declares the members, its own are many but data.
write("Record.h", '#pragma once\nclass GeneratedRecord {\npublic:\n#include "GeneratedRecordAccessors.inc"\n'
      + fields(90, "r") + "};\n")

run = subprocess.run([sys.executable, tool, planted], capture_output=True, text=True)
lines = run.stdout.splitlines()
failures = []
for name in ("OverByOne", "MixedOverByOne"):
    if not any(name in line.split() for line in lines):
        failures.append(f"{name} was not refused")
for name in ("AtTheLimit", "GeneratedRecord"):
    if any(name in line.split() for line in lines):
        failures.append(f"{name} was refused")
if run.returncode != 1:
    failures.append(f"exit status {run.returncode}, not 1")
listed = subprocess.run([sys.executable, tool, "--all", planted], capture_output=True, text=True).stdout
if not any("GeneratedRecord" in line and "(generated record)" in line for line in listed.splitlines()):
    failures.append("the generated record is not listed as one")
if not any(line.split()[:2] == ["80", "AtTheLimit"] for line in listed.splitlines()):
    failures.append("AtTheLimit is not counted at 80")
for f in failures:
    print("FAIL:", f)
print(run.stdout, run.stderr)
sys.exit(1 if failures else 0)
