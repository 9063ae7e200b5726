#!/usr/bin/env python3
"""Runs tools/selfcontained over a tiny tree of its own: a unity unit of two files, the second
calling a function whose header only the first includes. The unit compiles; the check must name
the second file, and only it."""
import json
import os
import subprocess
import sys
import tempfile

tool, compiler = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory() as root:
    src, build = os.path.join(root, "src"), os.path.join(root, "build")
    os.makedirs(os.path.join(build, "Unity"))
    os.makedirs(src)
    files = {
        "Answer.h": "#pragma once\nint answer();\n",
        "Answer.cpp": '#include "Answer.h"\nint answer() { return 42; }\n',
        "Asks.cpp": "int twice() { return 2 * answer(); }\n",
    }
    for name, text in files.items():
        with open(os.path.join(src, name), "w") as f:
            f.write(text)
    unit = os.path.join(build, "Unity", "unity_0_cxx.cxx")
    with open(unit, "w") as f:
        f.write('#include "%s/Answer.cpp"\n#include "%s/Asks.cpp"\n' % (src, src))
    compiled = subprocess.run([compiler, "-std=c++20", "-I" + src, "-fsyntax-only", unit])
    with open(os.path.join(build, "compile_commands.json"), "w") as f:
        json.dump([{"directory": build, "file": unit,
                    "command": "%s -std=c++20 -I%s -O2 -g -o unity.o -c %s" % (compiler, src, unit)}], f)
    run = subprocess.run([sys.executable, tool, "--build", build, "--root", src, "-j", "2"],
                         capture_output=True, text=True)
    print(run.stdout, run.stderr)
    failures = []
    if compiled.returncode != 0:
        failures.append("the planted unit does not compile as a whole")
    if run.returncode != 1:
        failures.append("exit status %d, not 1" % run.returncode)
    if "Asks.cpp does not compile on its own" not in run.stdout:
        failures.append("the file that uses a name it does not include is not named")
    if "Answer.cpp does not" in run.stdout:
        failures.append("the file that includes what it uses is named")
    if "1 of 2 files compile on their own" not in run.stdout:
        failures.append("the count of files is not 1 of 2")
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)
