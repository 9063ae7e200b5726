"""Serial host PC, video-cnc machine on the headless host (no window): a host PC on port 0 asks
VERSION and HELP, answers the start's boxes by key commands, reads with "s" the position the
homing left the stage at (its counts from the reference marks, in the simulated stage's trace),
then speaks the transfer protocol: a settings-image upload whose bytes are the unit's own
sram.bin, and a corrupted frame answered by the protocol's diagnostic."""
import os
import re
import threading

from driver import SOURCE, Failure, expect, figure, near, step, wait_until
from hostpc import make_frame, run_serial

STAGE_MARK = 5000  # the simulated stage's reference mark on each axis, in counts
STAGE_AT = r"^SimulatedStage: \d+ ms, X (-?\d+) Y (-?\d+) Z (-?\d+): "
MM_PER_COUNT = 0.0005  # a fresh unit's encoder resolution, the settings' default
SHOWN_DIGIT = 0.00005  # half the last digit of a position in millimetres
HELP_WORDS = ["BEEP", "ENABLE POE", "HELP", "OE START TEST", "OE TEACH", "S", "s", "VERSION"]


def built_version():
    """The software version the sources of this build declare."""
    with open(os.path.join(SOURCE, "src", "misc", "SystemConfig.cpp")) as f:
        return re.search(r'kSoftwareVersion = "([^"]+)"', f.read()).group(1)


def scenario(unit):
    port = unit.port
    figure("port 0", port.device)
    unit.log.wait(r"^Main begin", 30)
    unit.log.wait(r"^Zoom homing completed", 30)
    port.drain()

    step("VERSION")
    lines = port.command("VERSION", 2)
    figure("reply", lines)
    expect(lines == ["Tarvo", "v" + built_version()], "VERSION answered %r, the build is v%s" % (lines, built_version()))

    step("HELP")
    lines = port.command("HELP", 11)
    figure("reply", "%d lines, first %r" % (len(lines), lines[0]))
    expect(lines[0].startswith("@[0|1|2|3|4|5|6|7|8|9|+|-|.|ENTER|FINISH|QUIT"), "HELP's key line is %r" % lines[0])
    expect(lines[3:] == HELP_WORDS, "HELP listed the commands %r" % lines[3:])

    step("key commands answer the start's boxes: @CANCEL the touch calibration, @ENTER the homing")
    # A key command acts only if the next step takes it within 100 ms of its arrival; a loaded
    # machine may drop it. The calibration box is up from the first step after the start event;
    # it is gone once the homing window arms the first axis' marks on the stage, just before it
    # asks: until then CANCEL can only meet the calibration box.
    unit.log.wait(r"^Called Start Tarvo Event - OK", 30, since=0)
    mark = unit.log.mark()
    if not unit.log.repeat_until(lambda: port.command("@CANCEL", 0), r"^SimulatedStage: .*: marks armed: [XYZQ]", 10,
                                 4, "@CANCEL sent again, the calibration box still up"):
        raise Failure("the calibration box never went on @CANCEL")
    # ENTER until the homing runs; once it does the window takes no key.
    wait_until("the homing to start", lambda: port.send(b"@ENTER\r") or unit.log.has(r"^FTO occurred", mark), 30, 1.0)
    last = mark
    for axis in (0, 1, 2):
        found = unit.log.wait(r"^FTO occurred on axis %d count = (-?\d+)" % axis, 60, since=mark)
        last = max(last, unit.log.seen)
        figure("reference mark of axis %d" % axis, "at count %s (the stage's mark %d)" % (found.group(1), STAGE_MARK))
        expect(int(found.group(1)) == STAGE_MARK, "axis %d homed at count %s" % (axis, found.group(1)))

    step("s: the part position, against where the stage stands")
    # A fresh unit's part zero is the machine zero, the reference marks: the position is the
    # stage's counts from its marks. The last mark's report stops its axis: once the stage says
    # that move ended it stands still there, which is the place asked for.
    unit.log.wait(STAGE_AT + r"the move ends", 20, since=last)
    stands = unit.log.has(STAGE_AT)[-1]
    figure("the stage", stands)
    position = port.command("s", 1)[0]
    figure("reply", position)
    counts = [int(c) for c in re.match(STAGE_AT, stands).groups()]
    now = unit.log.has(STAGE_AT)[-1]
    expect([int(c) for c in re.match(STAGE_AT, now).groups()] == counts, "the stage moved on after its stop: %s" % now)
    reply = re.match(r"^D, +(-?[0-9.]+), +(-?[0-9.]+), +(-?[0-9.]+)$", position)
    expect(reply, "s answered %r, not D and three positions" % position)
    for axis, shown, count in zip("XYZ", reply.groups(), counts):
        near("s position %s (mm)" % axis, float(shown), (count - STAGE_MARK) * MM_PER_COUNT, SHOWN_DIGIT)

    step("a burst: 3,000 position requests in one write, each answered, and the next VERSION too")
    burst = b"s\r" * 3000
    writer = threading.Thread(target=port.send, args=(burst,))
    writer.start()
    replies = port.lines(3000, 120)
    writer.join()
    figure("replies", "%d, first %r, last %r" % (len(replies), replies[0], replies[-1]))
    expect(all(line.startswith("D, ") for line in replies), "a burst reply is not a position: %r" % [
        line for line in replies if not line.startswith("D, ")][:3])
    lines = port.command("VERSION", 2)
    expect(lines == ["Tarvo", "v" + built_version()], "VERSION after the burst answered %r" % lines)

    step("the transfer protocol: the settings image uploaded frame by frame")
    code, sequence, payload = port.request(20, 1, b"25")
    figure("begin upload reply", "code %d, size %r" % (code, payload))
    expect(code == 20, "the upload of the settings image was refused: code %d %r" % (code, payload))
    size = int(payload)
    image, sent_sum = b"", 0
    for n in range(2, 2 + size // 128 + 2):
        code, _, payload = port.request(21, n)
        if code == 22:
            sent_sum = int(payload)
            break
        expect(code == 21, "upload chunk %d: code %d %r" % (n, code, payload[:40]))
        image += payload
    figure("image uploaded", "%d bytes, checksum %d" % (len(image), sent_sum))
    expect(len(image) == size, "the upload sent %d of %d bytes" % (len(image), size))
    # The host sums the bytes it receives as signed bytes.
    signed = sum(b - 256 if b > 127 else b for b in image) & 0xFFFF
    expect(sent_sum == signed, "the closing checksum %d is not the bytes' %d" % (sent_sum, signed))

    step("a frame with a wrong checksum: the diagnostic reply")
    bad = bytearray(make_frame(20, 99, b"25"))
    bad[2] ^= 0x01
    port.send(bytes(bad))
    code, _, payload = port.frame()
    figure("reply", "code %d %r" % (code, payload))
    expect(code == 1 and payload.startswith(b"cs="), "a corrupted frame answered code %d %r" % (code, payload))

    step("the host's text commands still work after the frames")
    expect(port.command("VERSION", 2)[0] == "Tarvo", "VERSION after the frames")
    status = unit.stop()
    figure("exit status on SIGTERM", status)
    expect(status == 0, "the headless unit ended with status %s" % status)
    quiet_start(unit)

    step("the uploaded image against sram.bin, which the program saves as it ends")
    with open(unit.path("sram.bin"), "rb") as f:
        stored = f.read()
    differ = [i for i, (a, b) in enumerate(zip(image, stored)) if a != b]
    figure("sram.bin", "%d bytes, %d of the uploaded bytes differ" % (len(stored), len(differ)))
    expect(not differ, "the uploaded image differs from sram.bin at bytes %s" % differ[:16])
    expect(not any(stored[size:]), "sram.bin holds data past the image's used size %d" % size)


def quiet_start(unit):
    """The start's own lines: the video probe's line once, on the terminal while the unit starts
    (not held until its end), and no flood of the heap's null deletes in the log."""
    with open(os.path.join(unit.folder, "tarvo-output.txt"), errors="replace") as f:
        output = f.read().splitlines()
    probe = [i for i, line in enumerate(output) if line == "VideoProbeTix constructor"]
    started = [i for i, line in enumerate(output) if line.startswith("Called Start Tarvo Event")]
    figure("the video probe's line on the terminal", "lines %s, the start event's %s" % (probe, started))
    expect(len(probe) == 1 and started and probe[0] < started[0],
           "the video probe's line is not written once as the unit starts: lines %s" % probe)
    deletes = 0
    for line in unit.log.has(r"Attempting to delete (\[\] )?null pointer"):
        times = re.search(r"\((\d+) times\)", line)
        deletes += int(times.group(1)) if times else 1
    figure("null deletes logged", deletes)
    expect(deletes < 10, "the log tells of %d deletes of nothing" % deletes)


if __name__ == "__main__":
    run_serial(scenario, "serial_host", machine="video-cnc", host="headless")
