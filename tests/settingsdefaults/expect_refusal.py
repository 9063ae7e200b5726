#!/usr/bin/env python3
"""Runs tools/settingsdefaults on a copy of the source tree: as it is, each key has one default and
is read and written only through its record; with each fault below planted, the check refuses it
with the lines named (and passes again once it is taken out).

    expect_refusal.py TOOL SOURCE TABLE defaults|records
"""
import os
import shutil
import subprocess
import sys
import tempfile

tool, source, table, kind = sys.argv[1:5]
# (file, text there, text planted, lines the refusal must hold (each the start of a line, then a
# part of that line)[, a helper planted at the top of the file]); a fault over several files has a
# list of (file, text there, text planted) in place of the first three.
plants = {
    'defaults': [
        # The auto focus's own threshold back at 15 against the record's 5.
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()',
         'sramRead(vedKeys::kSection, "focusThreshold", int32_t(15))',
         [('"focusThreshold" is read with 2 defaults: ', '15 at video/core/AutoFocus.cpp:'),
          ('"focusThreshold" is read with 2 defaults: ', '5 at video/core/VideoKeys.h:')]),
        # A second record of a key, with another default.
        ('archive/VideoArchiveImageStore.cpp', 'VedKeys::kCrosshairThickness.read()',
         'SettingKey<int32_t>{14, "crosshairThickness", 2}.read()',
         [('"crosshairThickness" is read with 2 defaults: ', '2 at archive/VideoArchiveImageStore.cpp:'),
          ('"crosshairThickness" is declared by 2 records: ', 'video/core/VideoKeys.h:')]),
        # A generated setting read by hand with a default of its own.
        ('tarvo/MachineSettings.cpp', 'if (!choice.isStored() || choice.read() < 0)',
         'if (sramRead(12, "OeProbe", int32_t{-1}) < 0)',
         [('"OeProbe" is read with 2 defaults: ', '3 at setup.tsv:')]),
        # A private helper that takes the key and fixes its own default.
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()', 'storedSetting("focusThreshold")',
         [('"focusThreshold" is read with 2 defaults: ', '15 at video/core/AutoFocus.cpp:'),
          ('"focusThreshold" is read with 2 defaults: ', '5 at video/core/VideoKeys.h:')],
         'static int32_t storedSetting(const char* key) { return sramRead(vedKeys::kSection, key, int32_t(15)); }\n'),
        # The key handed on through a second helper, which gives the first its default.
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()', 'storedThreshold("focusThreshold")',
         [('"focusThreshold" is read with 2 defaults: ', '15 at video/core/AutoFocus.cpp:')],
         'static int32_t storedOf(const char* key, int32_t byDefault) { return sramRead(12, key, byDefault); }\n'
         'static int32_t storedThreshold(const char* name) { return storedOf(name, 15); }\n'),
        # A text read through a helper that takes the key, with a default of its own.
        ('geometry/core/ProbeTip.cpp', 'TipKeys::kName.readAt(tipIndex, name)', 'storedText("PiName", name)',
         [('"PiName" is read with 2 defaults: ', '"Nameless" at geometry/core/ProbeTip.cpp:'),
          ('"PiName" is read with 2 defaults: ', '"No Name Found" at geometry/core/ProbeTip.cpp:')],
         'static bool storedText(const char* key, String& text)\n'
         '{ return sramRead(12, key, text, String("Nameless")); }\n'),
    ],
    'records': [
        # A literal key read outside its record.
        ('programs/core/ProgramManager.cpp', 'ProgramKeys::kLocked.read()',
         'sramRead(ProgramKeys::kSection, "someKey", int32_t(0))',
         [('programs/core/ProgramManager.cpp:', 'key "someKey" read or written outside its record')]),
        # A key composed by hand.
        ('screens/core/ExtraMenu.cpp', 'ExtraMenuKeys::kIconCount.readAt(int32_t(i))',
         'sramRead(12, IndexedKeyText("EM_nIcons", int32_t(i)).text, uint32_t{0})',
         [('screens/core/ExtraMenu.cpp:', 'read or written outside its record')]),
        # A key constant written raw.
        ('devices/Keypad.cpp', 'kKeySettings[index].write(function)',
         'sramWrite(kKeySection, kFootswitchKey, function)',
         [('devices/Keypad.cpp:', 'key kFootswitchKey read or written outside its record')]),
        # A key no record declares, read through a helper that takes the key: with a default of its
        # own, with none (a block), handed on through a second helper, and written.
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()', 'storedSetting("focusLevel")',
         [('video/core/AutoFocus.cpp:', '"focusLevel" is read or written through storedSetting, and no record')],
         'static int32_t storedSetting(const char* key) { return sramRead(vedKeys::kSection, key, int32_t(5)); }\n'),
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()', 'storedLevel("FocusLevels", 4)',
         [('video/core/AutoFocus.cpp:', '"FocusLevels" is read or written through storedLevel, and no record')],
         'static int32_t storedLevel(const char* key, uint32_t length)\n'
         '{\n    int32_t level = 0;\n    return sramRead(vedKeys::kSection, key, &level, length) ? level : 5;\n}\n'),
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()', 'storedThreshold("focusLevel")',
         [('video/core/AutoFocus.cpp:', '"focusLevel" is read or written through storedThreshold, and no record')],
         'static int32_t storedOf(const char* key, int32_t byDefault) { return sramRead(12, key, byDefault); }\n'
         'static int32_t storedThreshold(const char* name) { return storedOf(name, 5); }\n'),
        ('video/core/AutoFocus.cpp', 'VedKeys::kFocusThreshold.read()',
         '(storeSetting("focusLevel", 5) ? 5 : VedKeys::kFocusThreshold.read())',
         [('video/core/AutoFocus.cpp:', '"focusLevel" is read or written through storeSetting, and no record')],
         'static bool storeSetting(const char* key, int32_t value) { return sramWrite(12, key, value); }\n'),
        # A member that takes the key, defined in the source and called in its header.
        ([('errorcomp/Nlec.cpp', 'bool T_nlec::saveToSram3d() const { return save(kNlec3dKey); }',
           'bool T_nlec::saveAs(const char* key) const { return sramWrite(kSection, key, this, 1); }'),
          ('errorcomp/Nlec.h', 'bool saveToSram3d() const;',
           'bool saveToSram3d() const { return saveAs("nlecSpare"); }\n    bool saveAs(const char* key) const;')],
         [('errorcomp/Nlec.h:', '"nlecSpare" is read or written through saveAs, and no record declares it')]),
        # Another module's helper called by its qualified name.
        ('errorcomp/Nlec.cpp', 'storedBlock::read(key, block, kBlockBytes)',
         'storedBlock::read(kSection, "nlecSpare", block, kBlockBytes)',
         [('errorcomp/Nlec.cpp:', '"nlecSpare" is read or written through storedBlock::read, and no record')]),
    ],
}[kind]
failures = []
with tempfile.TemporaryDirectory() as top:
    tree = os.path.join(top, 'src')
    shutil.copytree(source, tree)

    def run():
        r = subprocess.run([sys.executable, tool, '--root', tree, '--table', table], capture_output=True, text=True)
        return r.returncode, r.stdout
    status, out = run()
    if status != 0:
        failures.append('the tree as it is refused (%d): %s' % (status, out))
    for plant in plants:
        edits, lines, helper = (plant[0], plant[1], plant[2:]) if isinstance(plant[0], list) else \
            ([plant[:3]], plant[3], plant[4:])
        planted = ' and '.join(edit[2] for edit in edits)
        texts = {}
        for n, (path, was, text) in enumerate(edits):
            if path not in texts:
                with open(os.path.join(tree, path)) as f:
                    texts[path] = f.read()
            with open(os.path.join(tree, path)) as f:
                now = f.read()
            if was not in now:
                failures.append('%s no longer holds %s' % (path, was))
            with open(os.path.join(tree, path), 'w') as f:
                f.write((''.join(helper) if n == 0 else '') + now.replace(was, text, 1))
        status, out = run()
        for start, part in lines:
            if not any(l.startswith(start) and part in l for l in out.splitlines()):
                failures.append('planted %s: no line "%s...%s" (status %d): %s' % (planted, start, part, status, out))
        if status != 1:
            failures.append('planted %s: status %d' % (planted, status))
        for path, text in texts.items():
            with open(os.path.join(tree, path), 'w') as f:
                f.write(text)
for f in failures:
    print('FAIL:', f)
sys.exit(1 if failures else 0)
