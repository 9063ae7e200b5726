#!/usr/bin/env python3
"""Runs tools/settingsdefaults on a copy of the source tree: as it is, each key has one default; with
the auto focus's threshold default planted back at 15 against the setup page's 5, and with a literal
second default for a key read through a helper, each such key is refused by name and read."""
import os
import shutil
import subprocess
import sys
import tempfile

tool, source = sys.argv[1], sys.argv[2]
plants = [
    ('video/core/AutoFocus.h', 'kDefaultThreshold = VedSetupRecord().mFocusThreshold;', 'kDefaultThreshold = 15;',
     '"focusThreshold" is read with 2 defaults: 15 at video/core/AutoFocus.cpp:', '5 at video/core/VideoSettings.cpp:'),
    ('video/core/VideoSettings.cpp', 'readInt("crosshairThickness", 1)', 'readInt("crosshairThickness", 2)',
     '"crosshairThickness" is read with 2 defaults:', '2 at video/core/VideoSettings.cpp:'),
]
failures = []
with tempfile.TemporaryDirectory() as top:
    tree = os.path.join(top, 'src')
    shutil.copytree(source, tree)

    def run():
        r = subprocess.run([sys.executable, tool, '--root', tree], capture_output=True, text=True)
        return r.returncode, r.stdout
    status, out = run()
    if status != 0:
        failures.append('the tree as it is refused (%d): %s' % (status, out))
    for path, was, planted, line, read in plants:
        with open(os.path.join(tree, path)) as f:
            text = f.read()
        if was not in text:
            failures.append('%s no longer holds %s' % (path, was))
            continue
        with open(os.path.join(tree, path), 'w') as f:
            f.write(text.replace(was, planted))
        status, out = run()
        refused = [l for l in out.splitlines() if l.startswith(line)]
        if status != 1 or len(refused) != 1 or read not in refused[0] or len(out.splitlines()) != 2:
            failures.append('planted %s: status %d, %s' % (planted, status, out))
        with open(os.path.join(tree, path), 'w') as f:
            f.write(text)
for f in failures:
    print('FAIL:', f)
sys.exit(1 if failures else 0)
