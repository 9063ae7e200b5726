"""Video machine, the image archive's copy to a USB drive that fills up: the drive is a small tmpfs
(in a mount namespace of the scenario's own). The first archived picture is copied whole (its JPEG
and its item file); the drive is then made just too small for the next copy, once so that its JPEG
does not fit and once so that the JPEG fits and its item file does not. Each time the report is the
failure box and no file of that copy is on the drive (no JPEG, no item file, no temporary); the
first copy stays as it was."""
import os
import subprocess
import sys

from archive_export import ARCHIVE_TAB, CAMERA, COPY, FOLDER, FOLDER_YELLOW, tool_button
from driver import expect, figure, folder_view_shown, image_view_shown, run, step
from video_steps import first_start

NAMESPACE = "TARVO_DRIVE_NAMESPACE"
SKIP = 77  # ctest's skip: no mount namespace here
PAGE = 4096


def drive_files(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def size_drive(drive, pages):
    subprocess.run(["mount", "-o", "remount,size=%d" % (pages * PAGE), drive], check=True)


def used_pages(drive):
    s = os.statvfs(drive)
    return s.f_blocks - s.f_bfree


def pages(path):
    return (os.path.getsize(path) + PAGE - 1) // PAGE


def archive_to_folder(unit, first):
    """The camera picture archived from the Archive tab, then the archive's folder view with it."""
    if not first:
        unit.key("QUIT")
        unit.wait_main()
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, CAMERA)
    unit.wait_screen("the image feature's tabs", image_view_shown, 10)
    tool_button(unit, FOLDER)
    unit.wait_screen("the folder view", folder_view_shown, 10)


def archive_and_copy(unit, first):
    """The picture archived and copied to the drive: the copy's report box, and its screenshot."""
    archive_to_folder(unit, first)
    tool_button(unit, COPY)
    p = unit.wait_screen("the copy's report", lambda p: len(unit.box_buttons(p)) == 1, 20)
    _, shot = unit.screenshot("copy-report")
    unit.answer(0, "the copy's report (Ok)")
    return p, shot


def scenario(unit):
    drive = unit.env["TARVO_USB"]
    images = os.path.join(drive, "images")
    first_start(unit)

    step("the first picture archived and copied to the drive: whole")
    ok_box, _ = archive_and_copy(unit, True)
    kept = drive_files(images)
    figure("the drive after the first copy", ", ".join(kept))
    expect(kept == ["1.vqf", "I1.jpg"], "the drive holds %s, not 1.vqf and I1.jpg" % kept)
    contents = {name: open(os.path.join(images, name), "rb").read() for name in kept}
    jpeg, item = pages(os.path.join(images, "I1.jpg")), pages(os.path.join(images, "1.vqf"))
    figure("the first copy's pages", "JPEG %d, item file %d" % (jpeg, item))

    # The next picture is the same scene: its files take about as many pages as the first's.
    cases = (("its JPEG does not fit", jpeg // 2), ("its JPEG fits, its item file does not", jpeg + 2 + item // 2))
    for number, (name, room) in enumerate(cases, start=2):
        step("the drive made too small for the next copy: %s (%d pages free)" % (name, room))
        size_drive(drive, used_pages(drive) + room)
        box, shot = archive_and_copy(unit, False)
        files = drive_files(images)
        figure("the drive after the copy where %s" % name, ", ".join(files))
        expect(files == kept, "the copy where %s left %s (the drive held %s before)" % (name, files, kept))
        expect(box.crop(150, 200, 500, 200).data != ok_box.crop(150, 200, 500, 200).data,
               "the failed copy's report is the same box as a copy that arrived: %s" % shot)
        for f in kept:
            expect(open(os.path.join(images, f), "rb").read() == contents[f], "%s changed" % f)
    expect(unit.stop() == 0, "tarvo did not end cleanly")


def in_namespace(drive):
    """This scenario again in a mount namespace of its own, with the drive a small tmpfs there."""
    if os.environ.get(NAMESPACE) == "1":
        os.makedirs(drive, exist_ok=True)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=0700" % (16 << 20), "tarvo-drive", drive]).returncode:
            print("no small drive can be mounted here: skipped", flush=True)
            sys.exit(SKIP)
        return
    env = dict(os.environ, **{NAMESPACE: "1"})
    command = [sys.executable] + sys.argv
    # As root a mount namespace alone; else one inside a user namespace of its own.
    for prefix in (["unshare", "--mount", "--propagation", "private"],
                   ["unshare", "--user", "--map-root-user", "--mount", "--propagation", "private"]):
        if subprocess.run(prefix + ["true"], stderr=subprocess.DEVNULL).returncode == 0:
            sys.exit(subprocess.run(prefix + command, env=env).returncode)
    print("no mount namespace here: skipped", flush=True)
    sys.exit(SKIP)


if __name__ == "__main__":
    folder = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "archive_full_drive")
    drive = os.path.join(os.path.dirname(folder), "archive_full_drive-drive")
    in_namespace(drive)
    run(scenario, "archive_full_drive", machine="video", env={"TARVO_USB": drive})
