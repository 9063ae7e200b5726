#!/usr/bin/env python3
"""Runs tools/busnames on the planted tree: each planted fault is refused, by file and line, and the
file that names everything through its constants is not."""
import os
import subprocess
import sys

tool, planted = sys.argv[1], sys.argv[2]
run = subprocess.run([sys.executable, tool, '--root', os.path.join(planted, 'src'), '--exceptions', os.path.join(planted, 'exceptions.txt')],
                     capture_output=True, text=True)
lines = run.stdout.splitlines()
expected = [
    'kUnlisted is listed 0 times in kAllCommandNames',
    'screens/BusNames.h: CommandName kZeroAxis declared twice',
    'the CommandName "Zero Axis" is declared twice',
    'screens/Faults.cpp:4: "Zero Axis" handed to CMD_Execute as a literal',
    'screens/Faults.cpp:5: "Not A Name" handed to EVT_SetEventName as a literal',
    'screens/Faults.cpp:7: "Zero Axis" (at addButton#1) is a bus name',
    'screens/Faults.cpp:10: "Show FL Event" (at =kShowFl) is a bus name',
    'exceptions.txt:3: the exception screens/Sound.cpp "Show FL Event" at currentText#0 matches no literal',
]
failures = [e for e in expected if not any(e in line for line in lines)]
failures += ['refused a sound line: ' + line for line in lines if 'Sound.cpp:' in line]
if run.returncode != 1:
    failures.append('exit status %d, not 1' % run.returncode)
if len(lines) != len(expected) + 1:
    failures.append('%d lines, not %d' % (len(lines), len(expected) + 1))
for f in failures:
    print('FAIL:', f)
print(run.stdout, run.stderr)
sys.exit(1 if failures else 0)
