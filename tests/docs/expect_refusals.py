#!/usr/bin/env python3
"""Runs docnames.py over a planted document it writes, held to the repository: each name the tree
does not hold is refused by name (a path, a file name, a global, a member, a wildcard global that
matches nothing), and the names it does hold, the quoted texts and what the build makes are not."""
import os
import subprocess
import sys

tool, root, work = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(work, exist_ok=True)
document = os.path.join(work, "PLANTED.md")
with open(document, "w") as f:
    f.write("""# Planted
Held: src/tarvo/Wiring.cpp, `screens/core`, probes/core/ProbeUse.h, `src/tarvo/*Wiring.cpp`,
tests/support/checks/<module>.cpp, FeatureArt.cpp, `tarvo-camsim.so`, `<Class>Keys.inc`,
`gUnitState`, `g*VideoGeometry`, `Serial::closeSerialPorts`, `VqfImage::fault`; quoted texts are the
program's own: "sram.bin", "gNotAGlobal", "Nobody::there".
Refused: src/nowhere/Gone.cpp, `screens/ToolBarCommands.cpp`, Vanished.cpp, `gNobodyDeclares`,
gNoSuch*Window, `Datum::neverDeclared`, `NoSuchClass::run`, `tarvo-nowhere.so`.
""")
expected = ["path src/nowhere/Gone.cpp", "path screens/ToolBarCommands.cpp", "path Vanished.cpp",
            "global gNobodyDeclares", "global gNoSuch*Window", "member Datum::neverDeclared",
            "member NoSuchClass::run", "path tarvo-nowhere.so"]
run = subprocess.run([sys.executable, tool, "--root", root, document], capture_output=True, text=True)
refused = [line.split(": names ", 1)[1].rsplit(", which", 1)[0] for line in run.stderr.splitlines()
           if ": names " in line]
failures = []
if run.returncode != 1:
    failures.append("the check ended with %d, not 1" % run.returncode)
for name in expected:
    if name not in refused:
        failures.append("not refused: " + name)
for name in refused:
    if name not in expected:
        failures.append("refused, though the tree holds it: " + name)
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
