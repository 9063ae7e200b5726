"""Video machine, the camera's pictures written to files lie as the panel shows the camera: first
the plate, then, the program started again, with the README's "[CameraSim]" block appended (the
straight edge, its normal from dark to light at 180 degrees: light on the left). For each scene the
panel's picture is the scene's truth at the stage's place; the saved camera frame "live.bmp" (read
here byte by byte), the picture archived with the Archive tab's camera button and copied to the
USB drive (its "N.vqf" picture item, read here, and its JPEG, read by djpeg) are the scene's truth
too and the panel's picture the same way round: pixel for pixel through the screen's colours where
the file holds the camera's own frame, within the JPEG's loss, and within the half pixel the saved
plate's frame is sampled beside the camera's. The archive's viewer shows the drive's copy as the
panel showed it. The shares the files would have mirrored or turned are figured beside."""
import os
import re
import struct

from archive_export import (CHOSEN_TAB, COPY, IMAGE_TAB, OPEN, PICTURE_HEIGHT, PICTURE_LEFT, PICTURE_TOP,
                            PICTURE_WIDTH, USB_DRIVE, Ppm, archive_to_folder, like_the_scene, tool_button,
                            under_panes)
from driver import SOURCE, expect, figure, image_view_shown, run, set_unit_settings, step
from video_steps import first_start

# The video layer's place on the screen (640 x 480 from 140, 63): the saved frame's pixel (x, y)
# shows where screen pixel (140 + x, 63 + y) does; the archived picture is its 640 x 408 from the
# screen's (141, 100).
LAYER_LEFT, LAYER_TOP = 140, 63
FRAME_WIDTH, FRAME_HEIGHT = 640, 480
CROSSING = (459, 302)  # the crosshair's lines on the screen, over the camera's centre pixel
PICTURE_ITEM, PICTURE_BYTES = 0, PICTURE_WIDTH * PICTURE_HEIGHT * 2
EXACT = 7  # grey levels: the camera's own greys through the screen's five bits a colour
JPEG_LOSS = 24  # grey levels a JPEG at the archive's quality may move a pixel, edges aside
FIRST_ROW, ROW_PITCH = 152, 31  # the folder view's rows on the screen
AGREE = 0.995  # share of the compared pixels that must agree


def readme_camera_block():
    """The README's "[CameraSim]" block: its keys and the values it means (before a " ;" comment)."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        blocks = re.findall(r"```ini\n(.*?)```", f.read(), re.S)
    block = next((b for b in blocks if b.startswith("[CameraSim]\n")), None)
    expect(block, "the README shows no [CameraSim] block")
    values = {}
    for line in block.splitlines()[1:]:
        m = re.match(r"^(\w+)=(\S+)", line)
        if m:
            values[m.group(1)] = m.group(2)
    return values


class Bmp:
    """A 24-bit BMP file as its header lays it out: rows bottom-up for a positive height."""

    def __init__(self, path):
        data = open(path, "rb").read()
        expect(data[:2] == b"BM", "%s is no BMP file" % path)
        offset, = struct.unpack_from("<I", data, 10)
        self.width, height = struct.unpack_from("<ii", data, 18)
        bits, = struct.unpack_from("<H", data, 28)
        expect(bits == 24, "%s has %d bits a pixel, not 24" % (path, bits))
        self.height = abs(height)
        self.bottom_up = height > 0
        self.stride = (self.width * 3 + 3) & ~3
        self.data, self.offset = data, offset

    def pixel(self, x, y):
        row = self.height - 1 - y if self.bottom_up else y
        i = self.offset + row * self.stride + 3 * x
        return self.data[i + 2], self.data[i + 1], self.data[i]


class VqfPicture:
    """The picture item of an archived image's file: its items one after the other (type, length,
    data), the picture 640 x 408 screen colours, rows top-down."""

    def __init__(self, path):
        data = open(path, "rb").read()
        self.width, self.height = PICTURE_WIDTH, PICTURE_HEIGHT
        at, self.words = 0, None
        while at + 8 <= len(data):
            kind, length = struct.unpack_from("<iI", data, at)
            size = 4 if kind in (1, 3, 8) else length
            if kind == PICTURE_ITEM and length == PICTURE_BYTES and at + 8 + size <= len(data):
                self.words = struct.unpack_from("<%dH" % (PICTURE_BYTES // 2), data, at + 8)
            at += 8 + size
        expect(self.words is not None, "%s holds no picture item" % path)

    def pixel(self, x, y):
        c = self.words[y * PICTURE_WIDTH + x]

        def fill(v):
            return v | 7 if v else 0

        # The screen's colour (the panel's colorToRgb): bits 7-3, bits 2-0 and 15-14, bits 12-8.
        return fill(c & 0xF8), fill((c & 7) << 5 | (c >> 14 & 3) << 3), fill((c >> 8 & 0x1F) << 3)


def grey(c):
    return max(c) - min(c) <= 8


def covered(sx, sy):
    """Screen pixels of the picture that show something over the camera: the readout box, the tab
    strip, the focus bar, the crosshair's lines and the marks at the picture's top left."""
    return (under_panes(sx - PICTURE_LEFT, sy - PICTURE_TOP) or abs(sx - CROSSING[0]) <= 1
            or abs(sy - CROSSING[1]) <= 1 or (sx < 230 and sy < 170))


def screen_points(step_=2):
    """The screen's pixels of the archived picture's place that show the camera alone."""
    return [(sx, sy) for sy in range(PICTURE_TOP, PICTURE_TOP + PICTURE_HEIGHT - 30, step_)
            for sx in range(PICTURE_LEFT, PICTURE_LEFT + PICTURE_WIDTH, step_) if not covered(sx, sy)]


def turns(width, height, left, top):
    """Ways a picture whose pixel (x, y) lies at screen (left + x, top + y) could lie: as the screen
    shows it, mirrored left to right, top to bottom, and turned by a half turn."""
    return {
        "as shown": lambda sx, sy: (sx - left, sy - top),
        "mirrored": lambda sx, sy: (width - 1 - (sx - left), sy - top),
        "upside down": lambda sx, sy: (sx - left, height - 1 - (sy - top)),
        "turned": lambda sx, sy: (width - 1 - (sx - left), height - 1 - (sy - top)),
    }


def agreement(screen, picture, where, tolerance, reach=0):
    """Share of the screen's camera pixels that the picture (placed by where) shows within the
    tolerance, or between the greys of its pixels within reach (a picture sampled half a pixel
    off); pixels of a colour in either (the camera's overlay points) are passed over."""
    good = samples = 0
    for sx, sy in screen_points():
        a = screen.pixel(sx, sy)
        x, y = where(sx, sy)
        b = picture.pixel(x, y)
        if not grey(a) or not grey(b):
            continue
        samples += 1
        near = [picture.pixel(x + dx, y + dy)[0] for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)
                if 0 <= x + dx < picture.width and 0 <= y + dy < picture.height]
        good += min(near) - tolerance <= a[0] <= max(near) + tolerance
    return (good / samples if samples else 0.0), samples


def same_way_round(label, screen, picture, left, top, tolerance, reach=0):
    """The picture shows the screen's camera pixels as the screen lies; the other ways figured."""
    shares = {}
    for name, where in turns(picture.width, picture.height, left, top).items():
        shares[name], samples = agreement(screen, picture, where, tolerance, reach)
    figure(label + " against the panel", ", ".join("%s %.1f %%" % (n, 100 * s) for n, s in shares.items()) +
           " of %d pixels" % samples)
    expect(samples > 1000 and shares["as shown"] >= AGREE,
           "the %s is not the panel's picture: %.1f %% of %d pixels agree as the panel lies, %s" % (
               label, 100 * shares["as shown"], samples, shares))


class Edge:
    """The straight edge's truth at stage 0, 0 (one scene pixel a picture pixel): screen column c
    shows scene x 500 + c - 459, light where the normal from dark to light points."""

    def __init__(self, values):
        self.x, self.angle = float(values["EdgeX"]), float(values["EdgeAngle"])
        self.dark, self.light = int(values["Dark"]), int(values["Light"])
        expect(self.angle == 180 and values["Scene"] == "2", "the README's block is not the edge of 180 degrees: %s" % values)

    def check(self, label, pixel):
        """The screen's columns (pixel of a screen point) light left of the edge, dark right of it."""
        wrong = samples = 0
        for sx, sy in screen_points(3):
            scene_x = 500 + sx - CROSSING[0]
            if abs(scene_x - self.x) < 2:
                continue  # the edge's own pixels are mixed
            want = self.light if scene_x < self.x else self.dark
            c = pixel(sx, sy)
            if not grey(c):
                continue
            samples += 1
            wrong += abs(c[0] - want) > JPEG_LOSS
        figure(label + " like the edge", "%d of %d pixels off the scene's grey" % (wrong, samples))
        expect(samples > 1000 and wrong <= samples * (1 - AGREE),
               "the %s is not the edge lit from the left: %d of %d pixels wrong" % (label, wrong, samples))


def at_screen(picture, left, top):
    return lambda sx, sy: picture.pixel(sx - left, sy - top)


def archive_and_copy(unit, before):
    """The Archive tab's camera button, then the folder's copy to the USB drive: the new image's
    JPEG and item file."""
    step("the Archive tab, its camera button, the folder, the copy to the USB drive")
    archive_to_folder(unit, "archived")
    tool_button(unit, COPY)
    unit.wait_screen("the copy's report", lambda p: len(unit.box_buttons(p)) == 1, 20)
    unit.screenshot("copied")
    unit.answer(0, "the copy's report (Ok)")
    folder = os.path.join(unit.env["TARVO_USB"], "images")
    new = sorted(set(os.listdir(folder)) - before)
    figure("new files on the drive", ", ".join(new))
    jpegs = [f for f in new if f.endswith(".jpg")]
    items = [f for f in new if f.endswith(".vqf")]
    expect(len(jpegs) == 1 and len(items) == 1, "the copy left %s on the drive, not one JPEG and one item file" % new)
    return os.path.join(folder, jpegs[0]), os.path.join(folder, items[0]), set(os.listdir(folder))


def viewer_of_the_copy(unit, row):
    """The A: folder, the image of the row (in name order) opened, its IMAGE tab: the archive's
    viewer of the drive's copy."""
    step("the A: folder, row %d opened, the IMAGE tab" % row)
    tool_button(unit, USB_DRIVE)
    unit.wait_screen("the A: drive chosen", lambda p: p.pixel(160, 535) == CHOSEN_TAB, 10)
    y = FIRST_ROW + ROW_PITCH * row
    unit.touch(400, y)
    # The row's yellow beside the separators, clear of the name's and the time's glyphs.
    unit.wait_screen("row %d chosen" % row, lambda p: p.pixel(250, y) == CHOSEN_TAB and p.pixel(525, y) == CHOSEN_TAB, 10)
    tool_button(unit, OPEN)
    unit.wait_screen("the image's feature pages", image_view_shown, 10)
    # The feature's pages open on the IMAGE tab unless another was chosen last (a touch on the
    # chosen tab would show the picture full-screen).
    if unit.screenshot("opened")[0].pixel(30, 74) != CHOSEN_TAB:
        unit.touch(*IMAGE_TAB)
    unit.wait_screen("the IMAGE tab chosen", lambda p: p.pixel(30, 74) == CHOSEN_TAB, 10)
    unit.wait_picture_still()
    return unit.screenshot("viewer")


def the_pictures(unit, label, tolerance, reach, truth, before):
    """The panel against the scene, then every picture written from it against the panel."""
    unit.wait_picture_still()
    panel, path = unit.screenshot(label + "-panel")
    figure(label + " panel", path)
    truth("panel", lambda sx, sy: panel.pixel(sx, sy))
    live = Bmp(unit.path("live.bmp"))
    expect((live.width, live.height) == (FRAME_WIDTH, FRAME_HEIGHT), "live.bmp is %d x %d" % (live.width, live.height))
    truth("live.bmp", at_screen(live, LAYER_LEFT, LAYER_TOP))
    same_way_round(label + " live.bmp", panel, live, LAYER_LEFT, LAYER_TOP, tolerance, reach)

    jpeg_path, item_path, before = archive_and_copy(unit, before)
    item = VqfPicture(item_path)
    truth(os.path.basename(item_path), at_screen(item, PICTURE_LEFT, PICTURE_TOP))
    same_way_round(label + " " + os.path.basename(item_path), panel, item, PICTURE_LEFT, PICTURE_TOP, EXACT)
    jpeg = Ppm(jpeg_path)
    expect((jpeg.width, jpeg.height) == (PICTURE_WIDTH, PICTURE_HEIGHT), "the JPEG is %d x %d" % (jpeg.width, jpeg.height))
    truth(os.path.basename(jpeg_path), at_screen(jpeg, PICTURE_LEFT, PICTURE_TOP))
    same_way_round(label + " " + os.path.basename(jpeg_path), panel, jpeg, PICTURE_LEFT, PICTURE_TOP, JPEG_LOSS, 1)

    viewer, path = viewer_of_the_copy(unit, len([f for f in before if f.endswith(".vqf")]) - 1)
    figure(label + " viewer", path)
    shares = agreement(panel, viewer, lambda sx, sy: (sx, sy), EXACT)
    figure(label + " viewer against the panel", "%.1f %% of %d pixels" % (100 * shares[0], shares[1]))
    expect(shares[0] >= AGREE, "the viewer does not show the drive's copy as the panel showed it: %.1f %%: %s" % (
        100 * shares[0], path))
    unit.key("QUIT")
    unit.wait_main()
    return before


def plate_truth(label, pixel):
    """The plate's truth at stage 0, 0 (platform/camera/DemoScene.h) for the picture's place."""
    match, samples = like_the_scene(lambda px, py: pixel(px + PICTURE_LEFT, py + PICTURE_TOP), (0.0, 0.0),
                                    lambda px, py: covered(px + PICTURE_LEFT, py + PICTURE_TOP))
    figure(label + " like the plate", "%.1f %% of %d samples" % (100 * match, samples))
    expect(samples > 1000 and match >= 0.99, "the %s is not the plate at the stage's place: %.1f %%" % (label, 100 * match))


def scenario(unit):
    first_start(unit)
    folder = os.path.join(unit.env["TARVO_USB"], "images")
    before = set(os.listdir(folder)) if os.path.isdir(folder) else set()
    # The plate's saved frame samples the scene half a pixel beside the camera's: at an edge a
    # pixel lies between the greys of its neighbours.
    before = the_pictures(unit, "plate", EXACT, 1, plate_truth, before)

    values = readme_camera_block()
    step("the README's [CameraSim] appended to tarvo.ini, the program started again")
    figure("the README's [CameraSim]", ", ".join("%s=%s" % kv for kv in values.items()))
    edge = Edge(values)
    expect(unit.stop() == 0, "tarvo did not end cleanly")
    set_unit_settings(unit, "CameraSim", values)
    unit.start()
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    unit.wait_main()
    the_pictures(unit, "edge", EXACT, 0, edge.check, before)


if __name__ == "__main__":
    # The drive is a folder of the unit's own, kept with it when the scenario fails.
    drive = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "saved_frame", "drive")
    run(scenario, "saved_frame", machine="video", env={"TARVO_USB": drive})
