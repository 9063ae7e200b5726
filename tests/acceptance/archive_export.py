"""Video machine, the image archive: with the Ved page's Archive Crosshair on, a circle of the
plate's largest hole is measured with the single edge tool and, the stage left at its last point,
the camera picture is archived with the Archive tab's camera button, its probed points with it. The
operator types the image's title on the keyboard of its METADATA page, opens the archive's folder
and copies the image to the USB drive. exiftool reads the JPEG's title and software text; the frozen
picture, the JPEG's pixels and the drive's copy opened from the A: folder in the viewer are the
scene at that stage position (bright holes and back light, the dark plate), the four probed points
red on the hole's rim, and the JPEG has the crosshair's black lines. With Archive Crosshair turned
back off, the same picture archived and copied again is the scene alone: no lines, no points.
Damaged item files put on the drive beside the two copies (the first copy's item file cut to half,
random bytes of its size, an empty file, an id alone, a picture item of 1,000 bytes, no time item)
are not listed: A: lists the two copies only, a box says
that some files are not listed, the log names each damaged file with the check it failed and
counts the empty one, and every file of the drive is left byte for byte as it was."""
import os
import random
import re
import struct
import subprocess

from driver import SCENE, Failure, expect, figure, folder_view_shown, image_view_shown, run, step
from setup_restart import supervisor_code
from video_steps import circle_by_edge_tool, first_start, hole_edge_points, keyboard_shown

PAGE_UP = (50, 553)
VED_PAGE, ARCHIVE_CROSSHAIR = (34, 318), (446, 433)
ARCHIVE_TAB = (497, 495)
IMAGE_TAB, METADATA_TAB = (66, 74), (441, 74)
TITLE_ROW = (500, 125)
SPACE_KEY = (398, 459)
TOOL_BUTTONS = (182, 257, 337, 418, 492, 577, 653, 745)  # the tool bar's buttons 0-7, at y 553
CAMERA, FOLDER, USB_DRIVE, OPEN, COPY = 0, 1, 0, 3, 6
TITLE = "hole plate"
# The live picture on the screen: its top-left pixel, and the crosshair's crossing, which shows the
# scene at the stage's position.
PICTURE_LEFT, PICTURE_TOP = 141, 100
CROSSING = (459 - PICTURE_LEFT, 302 - PICTURE_TOP)
PICTURE_WIDTH, PICTURE_HEIGHT = 640, 408
FOLDER_YELLOW, CHOSEN_TAB = (247, 207, 23), (255, 255, 143)
BOX_BLUE = (151, 175, 207)  # a box without buttons, over the folder view's white list
LIKE_THE_SCENE = 0.97  # share of the settled samples whose brightness is the scene's
CROSSHAIR_DARK = 0.9  # share of a crosshair line's samples over the bright scene that are dark


def on_screen(p):
    """The picture's pixels as the screen shows them."""
    return lambda x, y: p.pixel(x + PICTURE_LEFT, y + PICTURE_TOP)


def under_panes(px, py):
    """Picture pixels the screen covers: the readout box, the tab strip and the focus bar."""
    x, y = px + PICTURE_LEFT, py + PICTURE_TOP
    return (x >= 550 and y < 205) or y >= 478 or x >= 772


def uncovered(px, py):
    return False


def tool_button(unit, index):
    unit.touch(TOOL_BUTTONS[index], 553)


def archive_to_folder(unit, label):
    """The Archive tab's camera button (the image feature shown, kept as the screenshot label),
    then the folder view."""
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, CAMERA)
    unit.wait_screen("the image feature's tabs", image_view_shown, 10)
    unit.screenshot(label)
    tool_button(unit, FOLDER)
    unit.wait_screen("the folder view", folder_view_shown, 10)


def archive_crosshair_on(unit, listed=0, turn="No -> Yes"):
    """The Ved page's Archive Crosshair touched (it turns over), back on the main screen with its
    list of the features listed."""
    step("setup: the supervisor code, then the Ved page's Archive Crosshair %s" % turn)
    supervisor_code(unit)
    for _ in range(12):
        unit.touch(*PAGE_UP)
    unit.touch(*VED_PAGE)
    unit.touch(*ARCHIVE_CROSSHAIR)
    unit.screenshot("archive-crosshair")
    unit.key("QUIT")
    # Back on the main screen once its feature list stands where the setup's page list was.
    unit.wait_screen("the main screen's list of %d features" % listed,
                     lambda p: p.pixel(5, 590) == (151, 175, 207) and unit.features_listed(p) == listed, 20)


class Flat:
    """The flat scene's truth (platform/camera/DemoScene.h): bright back light and holes, the dark
    plate with its chamfer."""

    def __init__(self):
        self.plate = SCENE.plate
        self.holes = SCENE.HOLES
        self.chamfer = SCENE._numbers(r"kChamferSum = ([^;]*);")[0]
        self.disc = SCENE._numbers(r"kDisc = \{([^}]*)\}")

    def bright(self, x, y):
        if (x - self.disc[0]) ** 2 + (y - self.disc[1]) ** 2 < self.disc[2] ** 2:
            return False
        left, top, right, bottom = self.plate
        if not (left <= x < right and top <= y < bottom) or x + y >= self.chamfer:
            return True
        return any((x - hx) ** 2 + (y - hy) ** 2 < r * r for hx, hy, r in self.holes)

    def settled(self, x, y, margin=3):
        """The scene the same all round the point: no edge within the margin."""
        b = self.bright(x, y)
        return all(self.bright(x + dx, y + dy) == b for dx in (-margin, 0, margin) for dy in (-margin, 0, margin))


def scene_of_picture(stage_mm):
    """Scene pixel of a picture pixel with the stage at stage_mm."""
    k = SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
    sx, sy = 500 + stage_mm[0] / k, 400 - stage_mm[1] / k
    return lambda px, py: (sx + px - CROSSING[0] + 0.5, sy + py - CROSSING[1] + 0.5)


def like_the_scene(pixel, stage_mm, covered):
    """Share of the picture's settled grey samples whose brightness is the scene's there, and the
    samples taken; pixels covered by the screen's panes are passed over."""
    flat = Flat()
    to_scene = scene_of_picture(stage_mm)
    good = samples = 0
    for py in range(4, PICTURE_HEIGHT - 4, 6):
        for px in range(4, PICTURE_WIDTH - 4, 6):
            if abs(px - CROSSING[0]) < 4 or abs(py - CROSSING[1]) < 4 or covered(px, py):
                continue  # the archived crosshair's lines, the screen's panes
            r, g, b = pixel(px, py)
            if max(r, g, b) - min(r, g, b) > 40:
                continue  # a marker's colour
            x, y = to_scene(px, py)
            if not flat.settled(x, y):
                continue
            samples += 1
            good += (r > 128) == flat.bright(x, y)
    return (good / samples if samples else 0.0), samples


def crosshair_lines(pixel, stage):
    """Share of the picture's pixels on the crosshair's row and column, where the scene is settled
    bright, that are dark: the archived crosshair's black lines (the darkest row and column within
    three pixels of the crossing, the calibration's offset aside)."""
    flat = Flat()
    to_scene = scene_of_picture(stage)

    def dark_share(points):
        samples = [(x, y) for x, y in points if flat.settled(*to_scene(x, y))
                   and flat.bright(*to_scene(x, y))]
        dark = sum(1 for x, y in samples if pixel(x, y)[0] < 128)
        return dark / len(samples) if samples else 0.0

    rows = [dark_share([(x, CROSSING[1] + d) for x in range(4, PICTURE_WIDTH - 4, 3)]) for d in range(-3, 4)]
    columns = [dark_share([(CROSSING[0] + d, y) for y in range(4, PICTURE_HEIGHT - 4, 3)]) for d in range(-3, 4)]
    return max(rows), max(columns)


def red(c):
    r, g, b = c
    return r > 150 and g < 100 and b < 100


def points_shown(pixel, points, reach=4):
    """The expected points (picture pixels) with red within the reach."""
    return [p for p in points
            if any(red(pixel(p[0] + dx, p[1] + dy)) for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1))]


def stage_after_circle(hole):
    """Where the circle's last point left the stage (the stage window's clicks are whole scene pixels)."""
    k = SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
    x, y = hole_edge_points(hole, 4, hole.r - 5 * k)[-1]
    return round(x / k) * k, round(y / k) * k


def rim_points(hole, count, stage):
    """Where the edge tool found the hole's edge, in picture pixels with the stage at stage: the
    scene's rim at the angles the points were taken at."""
    k = SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT
    return [(CROSSING[0] + round((x - stage[0]) / k), CROSSING[1] - round((y - stage[1]) / k))
            for x, y in hole_edge_points(hole, count)]


class Ppm:
    def __init__(self, path):
        data = subprocess.run(["djpeg", "-pnm", path], capture_output=True, check=True).stdout
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        expect(m, "djpeg gave no colour picture of %s" % path)
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self.rgb = data[m.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]


def check_picture(label, pixel, stage, points, where, covered=under_panes, crosshair=None):
    """The picture is the scene with the probed points on the rim; with crosshair given (True or
    False) the archived crosshair's lines are there or not, and the points only with them."""
    match, samples = like_the_scene(pixel, stage, covered)
    figure(label + " like the scene", "%.1f %% of %d samples" % (100 * match, samples))
    shown = points_shown(pixel, points)
    figure(label + " probed points shown", "%d of %d" % (len(shown), len(points)))
    expect(match >= LIKE_THE_SCENE, "the %s is not the scene at the stage's position: %.1f %% of its samples agree: %s" % (
        label, 100 * match, where))
    wanted = len(points) if crosshair is not False else 0
    expect(len(shown) == wanted, "the %s shows %d probed points in red on the rim, not %d: %s" % (
        label, len(shown), wanted, where))
    if crosshair is None:
        return
    row, column = crosshair_lines(pixel, stage)
    figure(label + " crosshair lines", "%.0f %% of the row, %.0f %% of the column dark over the bright scene" % (
        100 * row, 100 * column))
    if crosshair:
        expect(row >= CROSSHAIR_DARK and column >= CROSSHAIR_DARK,
               "the %s has no crosshair lines, Archive Crosshair on: %s" % (label, where))
    else:
        expect(row <= 1 - CROSSHAIR_DARK and column <= 1 - CROSSHAIR_DARK,
               "the %s has crosshair lines, Archive Crosshair off: %s" % (label, where))


def scenario(unit):
    first_start(unit)
    archive_crosshair_on(unit)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, radius %.4f mm" % (hole.x, hole.y, hole.r))
    step("a circle with the single edge tool; the picture keeps its points while the stage stays")
    circle_by_edge_tool(unit, hole)
    stage = stage_after_circle(hole)
    figure("the stage", "%.4f, %.4f mm" % stage)
    unit.screenshot("circle")
    points = rim_points(hole, 4, stage)

    step("the Archive tab, its camera button: the picture archived")
    unit.touch(*ARCHIVE_TAB)
    unit.wait_screen("the Archive tab's folder button", lambda p: p.pixel(257, 553) == FOLDER_YELLOW, 10)
    tool_button(unit, CAMERA)
    unit.wait_screen("the image feature's tabs", image_view_shown, 10)
    p, path = unit.screenshot("archived")
    check_picture("frozen picture", on_screen(p), stage, points, path)

    step("METADATA: the title typed on the keyboard, FINISH")
    unit.touch(*METADATA_TAB)
    unit.wait_screen("the METADATA tab chosen", lambda p: p.pixel(400, 74) == CHOSEN_TAB, 10)
    unit.screenshot("metadata")
    unit.touch(*TITLE_ROW)
    unit.wait_screen("the keyboard", keyboard_shown, 10)
    for i, word in enumerate(TITLE.split(" ")):
        if i:
            unit.touch(*SPACE_KEY)
        unit.type_text(word)
    unit.screenshot("title-typed")
    unit.key("FINISH")
    unit.wait_screen("the keyboard closed", lambda p: not keyboard_shown(p), 10)
    unit.screenshot("titled")

    step("the archive's folder, the copy to the USB drive")
    tool_button(unit, FOLDER)
    unit.wait_screen("the folder view", folder_view_shown, 10)
    unit.screenshot("folder")
    tool_button(unit, COPY)
    # Over the folder's white list the box shows by its button.
    unit.wait_screen("the copy's report", lambda p: len(unit.box_buttons(p)) == 1, 20)
    unit.screenshot("copied")
    unit.answer(0, "the copy's report (Ok)")

    folder = os.path.join(unit.env["TARVO_USB"], "images")
    files = sorted(os.listdir(folder))
    figure("files on the drive", ", ".join(files))
    jpegs = [f for f in files if f.endswith(".jpg")]
    expect(jpegs == ["I1.jpg"] and "1.vqf" in files, "the drive holds %s, not I1.jpg and 1.vqf" % files)
    jpeg = os.path.join(folder, jpegs[0])
    exif = subprocess.run(["exiftool", "-s", "-ImageDescription", "-Software", "-ImageWidth", "-ImageHeight", jpeg],
                          capture_output=True, text=True).stdout
    figure("exiftool", "\n" + exif)
    tags = dict(re.findall(r"^(\w+)\s*:\s*(.*)$", exif, re.M))
    expect(tags.get("ImageDescription") == TITLE, "the JPEG's title is %r, not %r" % (tags.get("ImageDescription"), TITLE))
    software = "Tarvo v" + software_version()
    expect(tags.get("Software") == software, "the JPEG's software text is %r, not %r" % (tags.get("Software"), software))
    expect((tags.get("ImageWidth"), tags.get("ImageHeight")) == ("640", "408"),
           "the JPEG is %s x %s, not 640 x 408" % (tags.get("ImageWidth"), tags.get("ImageHeight")))
    check_picture("JPEG", Ppm(jpeg).pixel, stage, points, jpeg, uncovered, crosshair=True)

    step("the A: folder, the image opened, the IMAGE tab: the viewer shows the drive's copy")
    tool_button(unit, USB_DRIVE)
    unit.wait_screen("the A: drive chosen", lambda p: p.pixel(160, 535) == CHOSEN_TAB, 10)
    unit.screenshot("usb-folder")
    tool_button(unit, OPEN)
    unit.wait_screen("the image's feature pages", image_view_shown, 10)
    unit.touch(*IMAGE_TAB)
    unit.wait_screen("the IMAGE tab chosen", lambda p: p.pixel(30, 74) == CHOSEN_TAB, 10)
    # The viewer paints the picture and then its points after the tab: a loaded machine can show
    # the screen half way. A picture that never comes whole fails in the check below.
    try:
        unit.wait_screen("the viewer's picture and its points", lambda p: (
            like_the_scene(on_screen(p), stage, under_panes)[0] >= LIKE_THE_SCENE
            and len(points_shown(on_screen(p), points)) == len(points)), 10)
    except Failure:
        pass
    p, path = unit.screenshot("viewer")
    check_picture("viewer's picture", on_screen(p), stage, points, path)

    step("Archive Crosshair back to No: the same picture archived again, and copied")
    # The main screen, with the circle and the opened image in its list, the stage unmoved.
    unit.key("QUIT")
    unit.wait_screen("the main screen and its two features", lambda p: unit.features_listed(p) == 2, 20)
    unit.screenshot("main-again")
    archive_crosshair_on(unit, 2, "Yes -> No")
    archive_to_folder(unit, "archived-plain")
    unit.screenshot("folder-two")
    tool_button(unit, COPY)
    unit.wait_screen("the copy's report", lambda p: len(unit.box_buttons(p)) == 1, 20)
    unit.answer(0, "the copy's report (Ok)")
    later = sorted(f for f in os.listdir(folder) if f.endswith(".jpg") and f not in jpegs)
    figure("files on the drive", ", ".join(sorted(os.listdir(folder))))
    expect(len(later) == 1, "the second copy left %s on the drive, not one more JPEG" % later)
    plain = os.path.join(folder, later[0])
    check_picture("JPEG without the crosshair", Ppm(plain).pixel, stage, points, plain, uncovered, crosshair=False)
    damaged_files_left_out(unit, folder)


def listed_rows(p):
    """The folder view's rows that show a file name: ink in the name column."""
    return [row for row in range(10) if p.count(lambda c: sum(c) < 300, (40, 140 + 31 * row, 200, 26)) > 0]


def items_of(data):
    """The items of an item file: (type, its bytes), in file order."""
    items, at = [], 0
    while at < len(data):
        kind, length = struct.unpack_from("<iI", data, at)
        size = 12 if kind in (1, 3, 8) else 8 + length
        items.append((kind, data[at:at + size]))
        at += size
    return items


def another_image(items, image_id, picture=None, time=True):
    """The items again under another id, with the picture item given (its bytes) and without the
    time item when time is False."""
    out = b""
    for kind, data in items:
        if kind == 1:
            data = struct.pack("<iiI", 1, 4, image_id)
        elif kind == 0 and picture is not None:
            data = picture
        elif kind == 2 and not time:
            continue
        out += data
    return out


def damaged_files_left_out(unit, folder):
    step("damaged item files beside the copies: 3.vqf the first cut to half, 4.vqf random bytes, 5.vqf empty, "
         "6.vqf an id alone, 7.vqf a picture item of 1,000 bytes, 8.vqf no time item")
    first = open(os.path.join(folder, "1.vqf"), "rb").read()
    items = items_of(first)
    damaged = {"3.vqf": first[:len(first) // 2], "4.vqf": random.Random(157).randbytes(len(first)), "5.vqf": b"",
               "6.vqf": struct.pack("<iiI", 1, 4, 6),
               "7.vqf": another_image(items, 7, picture=struct.pack("<iI", 0, 1000) + bytes(1000)),
               "8.vqf": another_image(items, 8, time=False)}
    for name, data in damaged.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    kept = {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)}
    figure("the drive", ", ".join("%s (%d bytes)" % (n, len(kept[n])) for n in sorted(kept)))
    # C:, then A:: the drive read afresh.
    tool_button(unit, USB_DRIVE + 1)
    unit.wait_screen("the C: drive chosen", lambda p: p.pixel(240, 535) == CHOSEN_TAB, 10)
    mark = unit.log.mark()
    tool_button(unit, USB_DRIVE)
    unit.wait_screen("the box of files not listed", lambda p: p.pixel(400, 370) == BOX_BLUE, 20)
    unit.screenshot("damaged-box")
    for pattern in (r"ReadingDir: 3\.vqf not listed, it is damaged: an item reaches past the end of the file",
                    r"ReadingDir: 4\.vqf not listed, it is damaged: \w",
                    r"ReadingDir: 6\.vqf not listed, it is damaged: it holds no whole picture",
                    r"ReadingDir: 7\.vqf not listed, it is damaged: it holds no whole picture",
                    r"ReadingDir: 8\.vqf not listed, it is damaged: it holds no archive time",
                    r"ReadingDir: 1 image files not listed, they cannot be read whole"):
        unit.log.wait(pattern, 10, since=mark)
    told = [line for line in unit.log.lines()[mark:] if "ReadingDir" in line]
    figure("the log", "\n" + "\n".join(told))
    unit.touch(400, 300)
    p = unit.wait_screen("the A: folder's list", lambda p: p.pixel(160, 535) == CHOSEN_TAB and p.pixel(400, 370) != BOX_BLUE,
                         10)
    _, path = unit.screenshot("damaged-listed")
    expect(listed_rows(p) == [0, 1], "the A: folder lists rows %s, not the two copies alone: %s" % (listed_rows(p), path))
    now = {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)}
    expect(sorted(now) == sorted(kept), "the drive holds %s, not %s" % (sorted(now), sorted(kept)))
    changed = [name for name in kept if now.get(name) != kept[name]]
    expect(not changed, "the listing changed %s" % changed)


def software_version():
    """The software version the program is built with (src/misc/SystemConfig.cpp)."""
    from driver import SOURCE
    with open(os.path.join(SOURCE, "src", "misc", "SystemConfig.cpp")) as f:
        m = re.search(r'kSoftwareVersion = "([^"]+)"', f.read())
    expect(m, "SystemConfig.cpp names no software version")
    return m.group(1)


if __name__ == "__main__":
    # The drive is a folder of the unit's own, kept with it when the scenario fails.
    drive = os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR", "/tmp"), "archive_export", "drive")
    run(scenario, "archive_export", machine="video", env={"TARVO_USB": drive})
