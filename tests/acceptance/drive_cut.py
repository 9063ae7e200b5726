"""Video machine, power cuts during part-program saves on the USB drive: the unit is killed (SIGKILL)
at each point of a save (the temporary just opened, part way through its bytes, before the rename, after
it) as the operator ends a recording. A cut save leaves its temporary and never a part of the
program under its own name; the next start removes the temporary, and so does the next save of a
running unit, here on a drive that comes from a unit cut before; the program whose rename was made
is whole, and loads and runs without an error line. A copy of an archived picture cut once its
JPEG is written and its item file's temporary opened leaves the two temporaries alone, neither of
them in place, until the next start; one cut between its two renames leaves its JPEG in place beside
the item file's temporary, and the next start removes both. The cut comes from a library put in front of the C library (tarvo-savecut), which the
unit itself knows nothing of."""
import os
import re
import shutil
import signal
import struct

from archive_full_drive import archive_to_folder
from archive_export import COPY, tool_button
from driver import BIN, expect, figure, run, step, wait_until
from program_moved_part import (PROGRAM_TAB, RECORD, RUN, STOP, choose_drive, end_box_shown, open_program_list)
from video_steps import first_start, keyboard_shown

CUT_LIBRARY = os.path.join(BIN, "tarvo-savecut.so")
CUT_ENV = ("LD_PRELOAD", "TARVO_CUT_AT", "TARVO_CUT_NAME")
# The token stream's marks (u16 little-endian): a token opens with 0xFFF1 and closes with 0xFFF2.
TOKEN_START, TOKEN_END = struct.pack("<H", 0xFFF1), struct.pack("<H", 0xFFF2)


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if re.search(r"\.tmp\d+$", n))


def cut_env(at):
    return {"LD_PRELOAD": CUT_LIBRARY, "TARVO_CUT_AT": at, "TARVO_CUT_NAME": ".prg.tmp"}


def record_and_stop(unit, name, printed=False):
    """A recording on the drive, ended with the program tab's stop: its save. printed: PRINT in
    the recording, a report step of no features."""
    step("the program list, the drive as the store, record %s%s, stop" % (name, ", PRINT" if printed else ""))
    open_program_list(unit)
    choose_drive(unit)
    unit.touch(*RECORD)
    unit.wait_screen("the keyboard", keyboard_shown)
    unit.type_text(name)
    unit.key("ENTER")
    unit.wait_main()
    if printed:
        mark = unit.log.mark()
        unit.key("PRINT")
        unit.log.wait(r"Printout completed", 20, since=mark)
    unit.touch(*PROGRAM_TAB)
    unit.touch(*STOP)


def cut_save(unit, drive, at, name, printed=False):
    """The recording's save cut at the point; the unit ends by SIGKILL there."""
    record_and_stop(unit, name, printed)
    wait_until("the unit cut %s" % at, lambda: unit.program.poll() is not None, 30)
    expect(unit.program.returncode == -signal.SIGKILL,
           "the unit did not end by the cut %s: status %s" % (at, unit.program.returncode))
    left = temporaries(drive)
    figure("the drive after the cut %s" % at, ", ".join(sorted(os.listdir(drive))) or "empty")
    return left


def cut_copy(unit, images, at, name):
    """A start whose copy of a new archived picture to the drive is cut at the point of the save
    whose temporary's name holds name: the unit's process id and the drive's images after the cut."""
    restart(unit, dict(cut_env(at), TARVO_CUT_NAME=name))
    pid = unit.program.pid
    archive_to_folder(unit, True)
    tool_button(unit, COPY)
    wait_until("the unit cut in the copy", lambda: unit.program.poll() is not None, 30)
    expect(unit.program.returncode == -signal.SIGKILL, "the copy was not cut: status %s" % unit.program.returncode)
    held = sorted(os.listdir(images))
    figure("the drive's images after the cut %s %s" % (at, name), ", ".join(held))
    return pid, held


def restart(unit, env=None):
    for key in CUT_ENV:
        unit.env.pop(key, None)
    unit.env.update(env or {})
    unit.start()
    first_start(unit)


def whole_program(path):
    with open(path, "rb") as f:
        data = f.read()
    return len(data) > 4 and data.startswith(TOKEN_START) and data.endswith(TOKEN_END)


def scenario(unit):
    drive = unit.env["TARVO_USB"]
    aside = drive + "-cut"
    pid = unit.program.pid
    first_start(unit)

    step("cut after the temporary's open: it stays, and no cuta.prg")
    left = cut_save(unit, drive, "opened", "cuta")
    expect(left == ["cuta.prg.tmp%d" % pid], "the drive holds %s" % left)
    expect(not os.path.exists(os.path.join(drive, "cuta.prg")), "a cut save made cuta.prg")

    step("the next start removes it; cut part way through the bytes")
    restart(unit, cut_env("half"))
    pid = unit.program.pid
    expect(temporaries(drive) == [], "the start left %s" % temporaries(drive))
    left = cut_save(unit, drive, "half", "cutb")
    expect(left == ["cutb.prg.tmp%d" % pid], "the drive holds %s" % left)
    expect(not os.path.exists(os.path.join(drive, "cutb.prg")), "a cut save made cutb.prg")

    step("that drive put aside; a unit started on an empty one, then given it: its save (cut before the rename) "
         "removes the temporary the drive came with")
    os.rename(drive, aside)
    restart(unit, cut_env("rename"))
    cutb, pid = pid, unit.program.pid
    shutil.rmtree(drive, ignore_errors=True)
    os.rename(aside, drive)
    expect(temporaries(drive) == ["cutb.prg.tmp%d" % cutb], "the drive holds %s" % temporaries(drive))
    left = cut_save(unit, drive, "rename", "cutc")
    expect(left == ["cutc.prg.tmp%d" % pid], "the save left %s" % left)
    expect(not os.path.exists(os.path.join(drive, "cutc.prg")), "a cut save made cutc.prg")

    step("the next start removes it; cut after the rename: the program is whole, nothing else left")
    restart(unit, cut_env("renamed"))
    expect(temporaries(drive) == [], "the start left %s" % temporaries(drive))
    left = cut_save(unit, drive, "renamed", "cutd", printed=True)
    expect(left == [], "the save left %s" % left)
    expect(whole_program(os.path.join(drive, "cutd.prg")), "cutd.prg is not a whole token stream")

    step("an archived picture's copy to the drive cut after its item file's temporary was opened")
    images = os.path.join(drive, "images")
    pid, held = cut_copy(unit, images, "opened", ".vqf.tmp")
    # The JPEG is written by then, but goes into place only with its item file.
    expect(held == ["1.vqf.tmp%d" % pid, "I1.jpg.tmp%d" % pid], "the images hold %s, not the temporaries alone" % held)

    step("the copy cut again, between its renames: the JPEG whole in place, the item file's temporary beside it")
    pid, held = cut_copy(unit, images, "renamed", ".jpg.tmp")
    item = [n for n in held if re.match(r"^\d+\.vqf\.tmp%d$" % pid, n)]
    expect(len(item) == 1 and held == sorted(item + ["I%s.jpg" % item[0].split(".")[0]]),
           "the images hold %s, not a JPEG beside its item file's temporary" % held)

    step("a start without cuts: the program of the renamed save is listed on the drive, loads without an error "
         "line and runs to its end")
    restart(unit)
    left = temporaries(drive) + temporaries(images)
    expect(left == [], "the start left %s" % left)
    orphans = [n for n in os.listdir(images) if n.endswith(".jpg") and
               not os.path.exists(os.path.join(images, n[1:-len(".jpg")] + ".vqf"))]
    expect(not orphans, "the start left %s without an item file" % orphans)
    expect(any(re.search(r"Removed I\d+\.jpg: its copy was cut before its item file", line)
               for line in unit.log.lines()), "the start did not tell of the JPEG it removed")
    mark = unit.log.mark()
    open_program_list(unit)
    choose_drive(unit)
    unit.wait_screen("the program on the drive listed", lambda p: p.count(lambda c: sum(c) < 200, (20, 120, 220, 30)) > 20,
                     10)
    unit.touch(*RUN)
    unit.log.wait(r"Printout completed", 20, since=mark)
    unit.wait_screen("the program's end", end_box_shown, 20)
    unit.touch(400, 300)
    unit.wait_screen("the end message gone", lambda p: not end_box_shown(p), 10)
    expect(unit.stop() == 0, "tarvo did not end cleanly")
    errors = [line for line in unit.log.lines()[mark:] if "ERROR" in line]
    expect(not errors, "the load and run logged %s" % errors)
    expect(temporaries(drive) + temporaries(images) == [], "the drive holds %s" % temporaries(drive))
    figure("the drive at the end", ", ".join(sorted(os.listdir(drive))))

if __name__ == "__main__":
    folder = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "drive_cut")
    env = cut_env("opened")
    env["TARVO_USB"] = os.path.join(folder, "drive")
    run(scenario, "drive_cut", machine="video", env=env)
