"""Drives the built program from outside, as its operator, service engineer or host PC does.

A Unit is one fresh unit folder with the program running on its own X display: the driver touches
the panel and presses the bezel keys through X input (XTEST), drags the demonstration stage, reads
the windows' pixels and waits on the log (tarvo-log --file) and on the screen, always with a
time-out. A scenario that fails leaves its screenshots, log and unit folder in its artefact folder
and names them.
"""

import contextlib
import html
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import traceback
import zlib

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

# Relative folders are the caller's: the program and its unit folder are started elsewhere.
BIN = os.path.abspath(os.environ["TARVO_BIN_DIR"]) if os.environ.get("TARVO_BIN_DIR") else ""
SOURCE = os.path.abspath(os.environ.get("TARVO_SOURCE_DIR") or
                         os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

# The panel window: the 800 x 600 screen at 66,168 and the bezel keys (platform/host/PanelLayout.h).
SCREEN_LEFT, SCREEN_TOP = 66, 168
KEYS = {
    "WIDE 1": (258, 66), "WIDE 2": (674, 66), "PRINT": (1203, 66),
    "0": (1145, 446), "1": (1076, 377), "2": (1145, 377), "3": (1214, 377),
    "4": (1076, 307), "5": (1145, 307), "6": (1214, 307),
    "7": (1076, 240), "8": (1145, 240), "9": (1214, 240),
    ".": (1076, 446), "+/-": (1214, 446),
    "ENTER": (1045, 612), "FINISH": (1182, 612), "CANCEL": (1045, 688), "QUIT": (1182, 688),
}
PANEL_TITLE = "Tarvo Emulator"


class Hole:
    def __init__(self, x, y, r):
        self.x, self.y, self.r = x, y, r


class Scene:
    """The flat demonstration scene (platform/camera/DemoScene.h) in stage millimetres: scene pixel
    (500, 400) is stage 0, 0, 10 stage counts a scene pixel, stage Y upwards."""
    MM_PER_COUNT = 0.001
    COUNTS_PER_PIXEL = 10

    def __init__(self):
        self.HOLES = self._circles("kHoles")
        self.plate = self._numbers(r"kPlate = \{([^}]*)\}")  # left, top, right, bottom
        # The scene's picture, in its pixels: the demonstration stage's travel.
        self.PICTURE = (self._numbers(r"kPictureWidth = (\d+)")[0], self._numbers(r"kPictureHeight = (\d+)")[0])

    @staticmethod
    def _numbers(pattern):
        """Numbers of the scene's definition (platform/camera/DemoScene.h)."""
        with open(os.path.join(SOURCE, "platform", "camera", "DemoScene.h")) as f:
            m = re.search(pattern, f.read())
        if not m:
            raise Failure("the scene's definition has no /%s/" % pattern)
        return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", m.group(1))]

    def _circles(self, name):
        values = self._numbers(name + r"\[\d+\] = \{(.*)\};")
        return [tuple(values[i:i + 3]) for i in range(0, len(values), 3)]

    def mm(self, px, py):
        k = self.COUNTS_PER_PIXEL * self.MM_PER_COUNT
        return (px - 500) * k, (400 - py) * k

    def read_encoder(self, log):
        """The machine's scale: millimetres a stage count, as the unit's encoder resolution says."""
        m = log.wait(r"encoder resolution ([0-9.e-]+) x ([0-9.e-]+) mm", 30, since=0)
        expect(m.group(1) == m.group(2), "the encoders of X and Y differ: %s" % m.group(0))
        self.MM_PER_COUNT = float(m.group(1))
        figure("stage scale", "%g mm a count, %d counts a scene pixel" % (self.MM_PER_COUNT, self.COUNTS_PER_PIXEL))

    def largest_hole(self):
        px, py, r = max(self.HOLES, key=lambda h: h[2])
        x, y = self.mm(px, py)
        return Hole(x, y, r * self.COUNTS_PER_PIXEL * self.MM_PER_COUNT)


SCENE = Scene()


class Failure(Exception):
    pass


STARTED = time.monotonic()


def step(text):
    """A step of the scenario, with the seconds since it started: the profile of where it waits."""
    print("-- %6.1f s  %s" % (time.monotonic() - STARTED, text), flush=True)


def figure(name, value):
    print("   %s: %s" % (name, value), flush=True)


def expect(condition, message):
    if not condition:
        raise Failure(message)


def near(name, got, want, tolerance):
    figure(name, "%.5f (scene %.5f, off %.5f, allowed %.4f)" % (got, want, got - want, tolerance))
    expect(abs(got - want) <= tolerance, "%s is %.5f, the scene's is %.5f (allowed %.4f)" % (name, got, want, tolerance))


# A loaded machine lets the program lag seconds behind the operator's hands (keys and touches
# queue, and are worked off late): every wait has this many times the time it names. A wait that
# ends at once costs nothing more.
WAIT_SLACK = 3


def wait_until(what, predicate, timeout, poll=0.1, slack=True):
    """The predicate's first true answer, polled until the time-out (times the slack, unless the
    time-out is itself an answer: a look for what may not come)."""
    timeout *= WAIT_SLACK if slack else 1
    end = time.monotonic() + timeout
    while True:
        answer = predicate()
        if answer:
            return answer
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(poll)


class Picture:
    """Pixels of a screenshot, (r, g, b) by x and y."""

    def __init__(self, width, height, bgrx):
        self.width, self.height, self.data = width, height, bgrx

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            i = (y * self.width + left) * 4
            rows.append(self.data[i:i + width * 4])
        return Picture(width, height, b"".join(rows))

    def count(self, test, box=None):
        left, top, width, height = box or (0, 0, self.width, self.height)
        return sum(1 for y in range(top, top + height) for x in range(left, left + width) if test(self.pixel(x, y)))

    def save_png(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            row = self.data[y * self.width * 4:(y + 1) * self.width * 4]
            rgb = bytearray(self.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
            raw += rgb

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


    @staticmethod
    def load_png(path):
        """A PNG as save_png writes it (8-bit RGB, rows unfiltered or filtered)."""
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise Failure("%s is no PNG" % path)
        at, packed, width, height = 8, b"", 0, 0
        while at + 8 <= len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            at += 12 + length
            if kind == b"IHDR":
                width, height, depth, colour = struct.unpack(">IIBB", body[:10])
                if (depth, colour) != (8, 2) or body[12] != 0:
                    raise Failure("%s is not 8-bit RGB without interlace" % path)
            elif kind == b"IDAT":
                packed += body
        raw, stride = zlib.decompress(packed), width * 3
        rgb, previous = bytearray(), bytearray(stride)
        for y in range(height):
            kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                left = row[i - 3] if i >= 3 else 0
                up, corner = previous[i], previous[i - 3] if i >= 3 else 0
                if kind == 1:
                    row[i] = (row[i] + left) & 0xFF
                elif kind == 2:
                    row[i] = (row[i] + up) & 0xFF
                elif kind == 3:
                    row[i] = (row[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    guess = left + up - corner
                    near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                    row[i] = (row[i] + near[2]) & 0xFF
            rgb += row
            previous = row
        bgrx = bytearray(width * height * 4)
        bgrx[0::4], bgrx[1::4], bgrx[2::4] = rgb[2::3], rgb[1::3], rgb[0::3]
        return Picture(width, height, bytes(bgrx))


# Looks: what a scenario waits for on the screen, each true only on the screens it names, so that a
# screen that resembles another is never taken for it (looks.py holds every one of them to the
# reference screens of data/looks/).
LOOKS = {}
PANEL_BLUE = (151, 175, 207)  # round the panes, and the face of an unchosen view-mode button
WHITE, BLACK, BOX_YELLOW = (255, 255, 255), (0, 0, 0), (255, 255, 160)
CHOSEN = (255, 255, 143)  # the chosen view-mode button's face
BUTTON_GREEN = (31, 159, 63)


def _light_blue(c):
    """The light blue of a box's or tool's button face."""
    r, g, b = c
    return b > 220 and 200 <= g < 245 and r < 235


def look(function):
    LOOKS[function.__name__] = function
    return function


def ink(p, box, below=300):
    return p.count(lambda c: sum(c) < below, box)


def centred_frame(p, rows=range(160, 460, 20)):
    """A window centred on the screen by its frame (black, a lighter line, black, black, the same
    mirrored on the right, a pixel either way), found on two rows at least: (its frame's left x, a
    row inside), or None."""
    found = {}
    for y in rows:
        for x in range(4, 396):
            if (p.pixel(x, y) == BLACK and p.pixel(x + 1, y) != BLACK and p.pixel(x + 2, y) == BLACK and
                    p.pixel(x + 3, y) == BLACK and p.pixel(x - 1, y) != BLACK and p.pixel(x + 4, y) != BLACK and
                    any(all(p.pixel(width - x - i, y) == p.pixel(x + i, y) for i in range(5)) for width in (799, 800))):
                found.setdefault(x, []).append(y)
                break
    for x, ys in sorted(found.items()):
        if len(ys) >= 2:
            return x, ys[0]
    return None


@look
def help_box_shown(p):
    """The About box or the setup warning after it, in any language: 600 by 450 with its frame at
    100, 75, a title and the two green buttons Setup and Exit."""
    frame = centred_frame(p)
    return (frame is not None and frame[0] == 100 and
            [p.pixel(400, y) == BLACK for y in range(75, 79)] == [True, False, True, True] and
            p.pixel(230, 450) == BUTTON_GREEN and p.pixel(480, 450) == BUTTON_GREEN and
            ink(p, (250, 100, 300, 40)) > 200)


@look
def about_shown(p):
    """The About box: its frame, title and buttons, and clear left of its centred version line."""
    return help_box_shown(p) and ink(p, (130, 150, 125, 55)) < 20


@look
def setup_warning_shown(p):
    """The warning that the About box's Setup brings: the About box's frame with a large word at
    the left of its text."""
    return help_box_shown(p) and ink(p, (130, 150, 125, 55)) > 200


@look
def box_shown(p):
    """A message box (a notice without buttons too): a window centred by its black frame, white or
    yellow inside, not the About box."""
    frame = centred_frame(p)
    if frame is None or help_box_shown(p):
        return False
    x, y = frame
    faces = (WHITE, BOX_YELLOW, CHOSEN)
    return p.pixel(x + 5, y) in faces and p.pixel(794 - x, y) in faces


@look
def countdown_box_shown(p):
    """The power key's countdown box: centred by its frame, the panel's blue inside."""
    frame = centred_frame(p)
    return frame is not None and p.pixel(frame[0] + 5, frame[1]) == PANEL_BLUE


@look
def in_setup(p):
    """The setup frame: the page list's arrows, the panel's blue between them and the page."""
    return (p.pixel(5, 590) == PANEL_BLUE and p.pixel(10, 555) == PANEL_BLUE and p.pixel(25, 555) == BUTTON_GREEN
            and p.pixel(156, 553) == PANEL_BLUE and p.pixel(165, 300) == BLACK)


@look
def keyboard_shown(p):
    """The on-screen keyboard with its prompt: the black rule under the prompt."""
    return all(p.pixel(x, 171) == BLACK for x in (200, 365, 550))


@look
def tool_box_shown(p):
    """The tool box: white inside its black left frame, its light blue tool buttons."""
    return (p.pixel(160, 440) == WHITE and any(p.pixel(x, 300) == BLACK for x in range(149, 157)) and
            _light_blue(p.pixel(180, 250)) and _light_blue(p.pixel(180, 330)))


def _folder_headers(p):
    """The archive's folder view's column headers, its frame reaching over the tabs' row: no
    view-mode buttons, ink in the first header's frame."""
    return (p.pixel(30, 74) == PANEL_BLUE and chosen_view(p) is None and ink(p, (40, 110, 180, 18)) > 50 and
            p.pixel(118, 118) == WHITE)


def _main_frame(p):
    """The main window's frame: its scroll arrows at the left edge and its tabs' labels, or the
    folder view, which covers the tabs."""
    return (p.pixel(5, 590) == PANEL_BLUE and p.pixel(10, 555) == BUTTON_GREEN and
            (ink(p, (340, 487, 430, 18)) > 100 or _folder_headers(p)))


@look
def main_shown(p):
    """A main screen (any view, the archive's folder view too) with nothing over it."""
    return (_main_frame(p) and centred_frame(p) is None and not keyboard_shown(p) and not tool_box_shown(p))


def chosen_view(p):
    """Which view-mode button is chosen (0 the first), None when none is."""
    return next((i for i in range(4) if p.pixel(30 + 125 * i, 74) == CHOSEN), None)


def image_buttons(p):
    """The view-mode buttons of an archived image (IMAGE, DATA, ...): the first label's first
    letter a thin I, not VIDEO's V."""
    columns = [any(sum(p.pixel(x, y)) < 300 for y in range(65, 83)) for x in range(14, 118)]
    if True not in columns:
        return False
    first = columns.index(True)
    width = columns[first:].index(False) if False in columns[first:] else len(columns) - first
    return width <= 4


@look
def video_view_shown(p):
    """The main screen in its live video view: VIDEO chosen."""
    return main_shown(p) and chosen_view(p) == 0 and not image_buttons(p)


@look
def image_view_shown(p):
    """The main screen showing an archived image: its IMAGE, DATA, VIEW and METADATA buttons."""
    return main_shown(p) and image_buttons(p) and chosen_view(p) is not None


@look
def dro_view_shown(p):
    return main_shown(p) and chosen_view(p) == 1


@look
def feature_view_shown(p):
    """VIEW chosen: the feature's picture and values."""
    return main_shown(p) and chosen_view(p) == 2


@look
def tolerance_view_shown(p):
    return main_shown(p) and chosen_view(p) == 3


@look
def folder_view_shown(p):
    """The archive's folder view: no view-mode buttons, its column headers' frames."""
    return main_shown(p) and _folder_headers(p)


@look
def full_view_shown(p):
    """The full-screen picture: black round it, no panel."""
    return (all(p.pixel(x, y) == BLACK for x, y in ((0, 0), (799, 0), (5, 590), (799, 599))) and
            Unit.camera_picture_box(p)[2] > 300)


@look
def program_list_shown(p):
    """The Program tab's list of programs: the tab chosen (its face the panel's blue, the others
    grey), no view-mode buttons, the list's white."""
    return (main_shown(p) and chosen_view(p) is None and not _folder_headers(p) and
            all(p.pixel(x, 500) == PANEL_BLUE for x in (562, 652)) and p.pixel(400, 110) == WHITE)


@look
def counter_shown(p):
    """The points counter's pane above the list: ink of its "Points" label under the number, the
    panel's blue under the pane."""
    return ink(p, (30, 155, 75, 25), 200) > 40 and p.pixel(60, 191) == PANEL_BLUE


class Log:
    """The log file that tarvo-log writes, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.seen = 0  # lines already matched past

    def lines(self):
        try:
            with open(self.path, errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait(self, pattern, timeout=20, since=None):
        """The match of the first line at or after the mark (default: the last wait's) matching the pattern."""
        regex = re.compile(pattern)
        start = self.seen if since is None else since

        def find():
            lines = self.lines()
            for i in range(start, len(lines)):
                m = regex.search(lines[i])
                if m:
                    self.seen = i + 1
                    return m
            return None

        return wait_until("the log line /%s/" % pattern, find, timeout)

    def mark(self):
        self.seen = len(self.lines())
        return self.seen

    def repeat_until(self, act, pattern, timeout, attempts, again):
        """Does act until a line after the first act matches the pattern, at most attempts times,
        each awaited for timeout s (again names a repeat among the figures): a touch or a key a
        loaded program may drop. The match, or None when no attempt brought the line."""
        mark = self.mark()
        for attempt in range(attempts):
            act()
            try:
                return self.wait(pattern, timeout, since=mark)
            except Failure:
                figure(again, attempt + 1)
        return None

    def has(self, pattern, since=0):
        regex = re.compile(pattern)
        return [line for line in self.lines()[since:] if regex.search(line)]


class ReportRow:
    """A row of the printed report: its kind and the numbers in its cells."""

    def __init__(self, text):
        self.text = text
        cells = [c.strip() for c in text.strip("|").split("|")]
        self.kind = "circle" if any("Circle" in c or c.startswith("Cir") for c in cells) else ""
        numbers = []
        for c in cells:
            try:
                numbers.append(float(c))
            except ValueError:
                pass
        self.numbers = numbers
        self.x, self.y, self.d = (numbers + [float("nan")] * 3)[:3]


class ReportFeature:
    """A feature of the printed report: its name ("Cir 1") and its values by label (X, Y, dia, f)."""

    def __init__(self, name):
        self.name, self.values, self.rows = name, {}, []

    def value(self, label):
        expect(label in self.values, "the report's %s has no %s: %s" % (self.name, label, " / ".join(self.rows)))
        return self.values[label]


def report_features(rows):
    """The features of the report's rows: a row with a name starts one, each row's first value
    cell ("X      -0.0001") adds a value."""
    features = []
    for row in rows:
        cells = [c.strip() for c in row.text.strip().strip("|").split("|")]
        if len(cells) < 3 or cells[1] == "Name":
            continue
        if cells[1]:
            features.append(ReportFeature(cells[1]))
        m = re.match(r"^(\S+)\s+(-?\d+(?:\.\d+)?)$", cells[2])
        if features and m:
            features[-1].values[m.group(1)] = float(m.group(2))
            features[-1].rows.append(row.text.strip())
    return features


def report_numbers_short_of_their_bars(pdf):
    """The numbers of a printed report that do not end at the bar closing their cell, as the page
    places them (the word boxes of the PDF, one font cell a character: pdftotext -layout moves
    words): (the row's words, the number, the gap in cells) for each."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
    rows = {}
    for m in re.finditer(r'<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>', out):
        text = html.unescape(m.group(4))
        rows.setdefault(round(float(m.group(2)), 1), []).append((float(m.group(1)), float(m.group(3)), text))
    short = []
    for words in rows.values():
        words.sort()
        # Each character's left edge on the row; a bar's edge closes a cell.
        chars = [(x0 + i * (x1 - x0) / len(t), c) for x0, x1, t in words for i, c in enumerate(t)]
        cell = (words[0][1] - words[0][0]) / len(words[0][2])
        for x0, x1, t in words:
            for n in re.finditer(r"-?\d+\.\d+(?:\.\d+)?", t):
                end = x0 + n.end() * cell
                bar = next((x for x, c in chars if c == "|" and x >= end - cell / 2), None)
                if bar is not None and abs(bar - end) > cell / 2:
                    short.append((" ".join(w[2] for w in words), n.group(0), round((bar - end) / cell)))
    return short


class Display:
    """An Xvfb server of its own (its number chosen by the server, so parallel scenarios never meet)."""

    def __init__(self, folder):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            # Room right of the panel for the stage window at its own size, 10 counts a pixel.
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "2560x1440x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "xvfb.txt"), "w"))
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    raise Failure("Xvfb did not start")
                number += c
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def close(self):
        try:
            self.x.close()
        except Exception:
            pass
        self.server.terminate()
        self.server.wait(10)

    def window(self, title):
        """The top-level window's (left, top, width, height) on the screen, None while there is none."""
        for w in self.root.query_tree().children:
            try:
                name = w.get_wm_name()
                attributes = w.get_attributes()
            except Exception:
                continue
            if name == title and attributes.map_state == X.IsViewable:
                g = w.get_geometry()
                at = w.translate_coords(self.root, 0, 0)
                return -at.x, -at.y, g.width, g.height
        return None

    def shot(self, box):
        left, top, width, height = box
        image = self.root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Picture(width, height, image.data)

    def resize(self, title, width, height):
        """The top-level window's client area sized, as a user's drag of its border does."""
        for w in self.root.query_tree().children:
            try:
                if w.get_wm_name() == title:
                    w.configure(width=width, height=height)
                    self.x.sync()
                    return True
            except Exception:
                continue
        return False

    def move(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

    def button(self, down):
        xtest.fake_input(self.x, X.ButtonPress if down else X.ButtonRelease, 1)
        self.x.sync()


class Unit:
    """A fresh unit folder with the built program running on it under its own X display."""

    def __init__(self, name, machine=None, artefacts=None, env=None, host=None):
        self.name = name
        self.folder = os.path.abspath(artefacts or os.path.join(os.environ.get("TARVO_ACCEPTANCE_DIR") or "/tmp", name))
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.home = os.path.join(self.folder, "unit")
        self.shots = 0
        self.asking, self.asked_turn = 0, 0
        self.machine = machine
        # On these classes the stage window's drags push the board's stage by their travel, from
        # where it stands (power-on at 0, 0), instead of a click putting it at the window's point.
        self.hand_stage = machine in ("optical-edge", "probe-3d")
        self.stage_mm = (0.0, 0.0)
        machine_script = os.path.join(SOURCE, "scripts", "machine")
        if machine and (machine != "video" or os.path.exists(machine_script)):
            self.make_unit(machine_script, machine)
        else:
            os.makedirs(self.home)
        self.log = Log(os.path.join(self.folder, "log.txt"))
        self.env = dict(os.environ)
        self.env.update({"TARVO_HOME": self.home, "TARVO_LOG_NAMESPACE": "accept-%s-%d" % (name, os.getpid()),
                         "TARVO_NO_REEXEC": "0"})
        self.env.pop("TARVO_NO_REEXEC")
        self.env.update(env or {})
        self.headless = host == "headless"
        self.display = None
        if self.headless:
            self.env["TARVO_HOST"] = "headless"
        else:
            self.display = Display(self.folder)
            self.env.update({"DISPLAY": self.display.name, "SDL_VIDEODRIVER": "x11"})
            self.env.pop("TARVO_HOST", None)
        self.viewer = self.program = None
        try:
            self.viewer = subprocess.Popen([os.path.join(BIN, "tarvo-log"), "--file", self.log.path], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
            wait_until("tarvo-log's shared block", lambda: self.viewer.poll() is not None or self._viewer_ready(), 10)
            expect(self.viewer.poll() is None, "tarvo-log ended at once")
            self.start()
        except BaseException:
            self.close()  # a unit that did not start leaves no display or log viewer behind
            raise

    def make_unit(self, script, machine):
        """The unit made by the program under test, not by whatever build/release holds: without
        TARVO_BIN the script takes (and may start building) the source tree's release program."""
        program = os.path.join(BIN, "tarvo") if BIN else os.path.join(SOURCE, "build", "release", "bin", "tarvo")
        env = dict(os.environ, TARVO_BIN=program)
        made = subprocess.run([script, machine, self.home], check=True, env=env, stdout=subprocess.PIPE,
                              text=True).stdout
        starts = re.findall(r"^\s*TARVO_HOME=\S+ (?:TARVO_HOST=headless )?(\S+)", made, re.M)
        if not starts or any(os.path.realpath(s) != os.path.realpath(program) for s in starts):
            raise Failure("the unit was not made by the program under test (%s): %s" % (program, made))
        figure("the unit made by", "%s --machine %s" % (program, machine))

    def _viewer_ready(self):
        return os.path.exists("/dev/shm") and any(self.env["TARVO_LOG_NAMESPACE"] in n for n in os.listdir("/dev/shm"))

    def start(self):
        step("tarvo starts on the unit folder %s" % self.home)
        self.output = open(os.path.join(self.folder, "tarvo-output.txt"), "a")
        self.program = subprocess.Popen([os.path.join(BIN, "tarvo")], env=self.env, cwd=self.folder,
                                        stdout=self.output, stderr=subprocess.STDOUT)
        if not self.headless:
            self.panel = self.wait_panel()

    def wait_panel(self):
        return wait_until("the panel window", lambda: self.display.window(PANEL_TITLE), 30)

    def stop(self, timeout=30, sig=signal.SIGTERM):
        """Ends the program as the window's close does (SIGHUP: as the terminal that started it
        closing does); its status."""
        if self.program is None or self.program.poll() is not None:
            return self.program.returncode if self.program else None
        self.program.send_signal(sig)
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            raise Failure("tarvo did not end within %d s of %s" % (timeout, signal.Signals(sig).name))

    def close(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        if self.viewer is not None:
            self.viewer.send_signal(signal.SIGINT)
            try:
                self.viewer.wait(5)
            except subprocess.TimeoutExpired:
                self.viewer.kill()
        if self.display:
            self.display.close()

    # The screen.

    def screen(self):
        left, top, _, _ = self.panel
        return self.display.shot((left + SCREEN_LEFT, top + SCREEN_TOP, 800, 600))

    def screenshot(self, label):
        self.shots += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.shots, label))
        picture = self.screen()
        picture.save_png(path)
        return picture, path

    def wait_screen(self, what, predicate, timeout=20, slack=True):
        """The screen picture once the predicate holds on it."""
        return wait_until(what, lambda: (lambda p: p if predicate(p) else None)(self.screen()), timeout, 0.2, slack)

    def steady(self, what, measure, timeout=10, apart=0.3):
        """What measure reads off the screen once two looks apart seconds give the same: the
        baseline of a change to come, not a look at a screen still drawing the last one."""
        last = [None]

        def same():
            time.sleep(apart)
            now = measure(self.screen())
            agreed, last[0] = now == last[0], now
            return agreed

        wait_until("%s to stand still" % what, same, timeout, poll=0)
        return last[0]

    # Message boxes: a white (or yellow) box with a black frame over the screen's centre, its
    # buttons light blue.

    box_shown = staticmethod(box_shown)

    def wait_box(self, what, timeout=20):
        """The box once drawn whole: a loaded machine may show its panel a step before its
        buttons, so its buttons must count the same on two looks in a row."""
        step("a box: %s" % what)
        seen = []

        def settled(p):
            if not self.box_shown(p):
                seen.clear()
                return False
            seen.append(len(self.box_buttons(p)))
            return len(seen) >= 2 and seen[-1] == seen[-2]

        return self.wait_screen("the box " + what, settled, timeout)

    @staticmethod
    def box_buttons(p, row_from=300, row_to=420):
        """Centres of the box's buttons, left to right: runs of the buttons' light blue along a row."""
        for y in range(row_from, row_to, 2):
            runs, start = [], None
            for x in range(150, 650):
                r, g, b = p.pixel(x, y)
                blue = b > 220 and 200 <= g < 245 and r < 235
                if blue and start is None:
                    start = x
                elif not blue and start is not None:
                    if x - start > 30:
                        runs.append(((start + x) // 2, y))
                    start = None
            if runs:
                return runs
        return []

    def answer(self, index, what):
        """Touches the box's button (0 the leftmost) until the box is gone."""
        # A loaded machine may show the box's panel a step before its buttons.
        try:
            p = self.wait_screen("the box %s's buttons" % what, lambda q: len(self.box_buttons(q)) > index, 5)
        except Failure:
            p = self.screen()
        buttons = self.box_buttons(p)
        expect(len(buttons) > index, "the box %s has %d buttons, not %d" % (what, len(buttons), index + 1))
        before = p.crop(150, 200, 500, 220).data
        for attempt in range(3):
            self.touch(*buttons[index], hold=0.25)
            # Gone, or another box in its place.
            try:
                self.wait_screen("the box %s to close" % what,
                                 lambda q: not self.box_shown(q) or q.crop(150, 200, 500, 220).data != before, 10)
                return
            except Failure:
                # A program still starting may not see the first touch; the operator touches again.
                figure("the box %s still open after touch" % what, attempt + 1)
        raise Failure("the box %s does not close when its button is touched: %s" % (what, self.screenshot("box-open")[1]))

    def wait_main(self, timeout=30):
        """The main screen drawn (the panel's blue around it) with no box over it."""
        return self.wait_screen("the main screen", main_shown, timeout)

    def watch_quiet(self, seconds):
        """From now on nothing may come up unasked for the seconds: watched beside the scenario's
        further steps (Quiet.end waits out the rest and names what came)."""
        step("%d s from now: no box unasked, no error or time-out in the log, none at all while idle" % seconds)
        return Quiet(self, seconds)

    @contextlib.contextmanager
    def asked(self, what):
        """A box the operator opens on purpose (a tool box, a view): the quiet watch passes it."""
        self.asking += 1
        self.asked_turn += 1
        try:
            yield
        finally:
            self.asking -= 1
            self.asked_turn += 1

    # The operator's hands.

    def touch(self, x, y, hold=0.15):
        """A touch of the screen at screen pixel (x, y)."""
        left, top, _, _ = self.panel
        d = self.display
        d.move(left + SCREEN_LEFT + x, top + SCREEN_TOP + y)
        d.button(True)
        time.sleep(hold)
        d.button(False)
        time.sleep(0.05)

    def key(self, name, times=1):
        left, top, _, _ = self.panel
        x, y = KEYS[name]
        for _ in range(times):
            self.display.move(left + x, top + y)
            self.display.button(True)
            time.sleep(0.06)
            self.display.button(False)
            time.sleep(0.06)

    def type_number(self, text):
        for c in text:
            self.key("+/-" if c == "-" else c)

    KEYBOARD_ROWS = (("qwertyuiop", 151, 295), ("asdfghjkl", 176, 350), ("zxcvbnm", 151, 405))

    def type_text(self, text):
        """Letters typed on the on-screen keyboard (lower case), 55 pixels a key."""
        for c in text:
            at = [(left + 55 * row.index(c), y) for row, left, y in self.KEYBOARD_ROWS if c in row]
            expect(at, "no key %r on the on-screen keyboard" % c)
            self.touch(*at[0])

    def stage_window(self, title="Demo Stage"):
        return wait_until("the stage window", lambda: self.display.window(title) or self._stage_by_size(), 20)

    def _stage_by_size(self):
        for w in self.display.root.query_tree().children:
            try:
                name = w.get_wm_name() or ""
            except Exception:
                continue
            if name and name != PANEL_TITLE and w.get_attributes().map_state == X.IsViewable:
                g = w.get_geometry()
                at = w.translate_coords(self.display.root, 0, 0)
                return -at.x, -at.y, g.width, g.height
        return None

    def drag_stage(self, dx, dy, steps=10):
        """A drag in the stage window from its centre by (dx, dy) window pixels."""
        left, top, width, height = self.stage_window()
        x0, y0 = left + width // 2, top + height // 2
        d = self.display
        d.move(x0, y0)
        d.button(True)
        for i in range(1, steps + 1):
            d.move(x0 + dx * i // steps, y0 + dy * i // steps)
            time.sleep(0.02)
        d.button(False)

    def stage_to_mm(self, x, y):
        """A click in the stage window that puts the stage at (x, y) mm (10 counts a window pixel
        from the window's centre); on a stage moved by hand, a drag from where it stands."""
        if self.hand_stage:
            self.drag_stage_mm(self.stage_mm, (x, y), pause=0.005)
            return
        wx, wy = self.stage_point(x, y)
        d = self.display
        readout = self.screen().crop(560, 105, 200, 50).data
        d.move(wx, wy)
        d.button(True)
        time.sleep(0.1)
        d.button(False)
        # The readout on the picture follows the stage; a press elsewhere before the stage window
        # has its release would still move the stage.
        try:
            self.wait_screen("the readout to follow the stage", lambda p: p.crop(560, 105, 200, 50).data != readout, 5,
                             slack=False)
        except Failure:
            pass  # already there, or no readout on the picture; the picture's stillness tells
        self.wait_picture_still()

    PICTURE = (140, 100, 640, 400)  # the camera picture of the main screen

    def wait_picture_still(self, timeout=10):
        """The camera picture and its readout caught up with the stage: the same on two looks
        0.3 s apart (a loaded machine shows the stage's new place some frames late)."""
        last = [None]

        def still():
            time.sleep(0.3)
            now = self.screen().crop(*self.PICTURE).data
            same, last[0] = now == last[0], now
            return same

        wait_until("the camera picture to stand still", still, timeout, poll=0)

    def stage_scale(self):
        """Counts a window pixel of the stage window: the demonstration stage's map holds its whole
        travel (the scene's picture, 10 counts a pixel of it, about 0, 0) in the window, the same
        scale on both axes; the hand on a CNC stage pushes it at the map's scale, which on
        optical-edge at the window's first size is 10 counts a pixel."""
        if self.hand_stage:
            return SCENE.COUNTS_PER_PIXEL
        _, _, width, height = self.stage_window()
        w, h = SCENE.PICTURE
        return max(w * SCENE.COUNTS_PER_PIXEL / width, h * SCENE.COUNTS_PER_PIXEL / height)

    def stage_point(self, x, y):
        """The stage window's point (screen pixels) that puts the stage at (x, y) mm, or nearest it."""
        left, top, width, height = self.stage_window()
        counts = 1 / (self.stage_scale() * SCENE.MM_PER_COUNT)
        return left + width // 2 + round(x * counts), top + height // 2 - round(y * counts)

    def stage_at(self, wx, wy):
        """Where a click at the stage window's point (screen pixels) puts the stage, (x, y) mm."""
        left, top, width, height = self.stage_window()
        scale = self.stage_scale() * SCENE.MM_PER_COUNT
        return (wx - left - width // 2) * scale, (top + height // 2 - wy) * scale

    def drag_stage_mm(self, start, end, pause=0.03):
        """A drag in the stage window from the stage at start to end ((x, y) mm), one window pixel a
        step, as a hand moves the stage slowly."""
        if self.hand_stage and tuple(start) != tuple(self.stage_mm):
            self.drag_stage_mm(self.stage_mm, start, pause=0.005)  # the hand first takes it to start
        (x0, y0), (x1, y1) = self.stage_point(*start), self.stage_point(*end)
        if self.hand_stage:
            # Only the travel counts: the drag about the window's centre stays inside it.
            left, top, width, height = self.stage_window()
            sx, sy = left + width // 2 - (x0 + x1) // 2, top + height // 2 - (y0 + y1) // 2
            x0, y0, x1, y1 = x0 + sx, y0 + sy, x1 + sx, y1 + sy
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        d = self.display
        d.move(x0, y0)
        d.button(True)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            d.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(pause)
        d.button(False)
        time.sleep(0.1)
        self.stage_mm = end

    def picture_points_around(self, hole, count):
        """Screen points just inside the hole's edge, the hole centred under the crosshair (one
        picture pixel a scene pixel at the first magnification), half a step off the crosshair's
        lines: a touch on them opens the tool box."""
        import math
        r = hole.r / (SCENE.COUNTS_PER_PIXEL * SCENE.MM_PER_COUNT) - 6
        angles = [2 * math.pi * (i + 0.5) / count for i in range(count)]
        return [(459 + round(r * math.cos(a)), 302 - round(r * math.sin(a))) for a in angles]

    counter_shown = staticmethod(counter_shown)

    @staticmethod
    def counter_digits(p):
        """The counter's number as pixels, to see it change."""
        return p.crop(15, 100, 105, 55).data

    def take_point(self, what, action, timeout=10):
        """An action that enters one point: the counter's number changes, or the counter goes
        for good when the point was a feature's last (a program's step finishes by itself and the
        next one or its end may come before a look at the changed number)."""
        before = self.counter_digits(self.wait_screen("the points counter", self.counter_shown, 10))
        action()

        def taken(p):
            if self.counter_shown(p):
                return self.counter_digits(p) != before
            time.sleep(0.3)
            q = self.screen()
            return not self.counter_shown(q) or self.counter_digits(q) != before

        self.wait_screen(what, taken, timeout)

    @staticmethod
    def features_listed(p):
        """Rows of the feature list with something drawn on them."""
        rows = 0
        for top in range(120, 450, 30):
            if p.count(lambda c: sum(c) < 200, (16, top, 100, 24)) > 10:
                rows += 1
        return rows

    def print_report(self):
        """PRINT, then the newest PDF's report rows."""
        folder = self.path("print")
        before = set(os.listdir(folder)) if os.path.isdir(folder) else set()
        mark = self.log.mark()
        self.key("PRINT")
        self.log.wait(r"Printout completed", 20, since=mark)
        pdfs = wait_until("PRINT's PDF in %s" % folder,
                          lambda: sorted(f for f in os.listdir(folder) if f.endswith(".pdf") and f not in before), 10)
        pdf = os.path.join(folder, pdfs[-1])
        # The log line comes with the job handed over; the document is whole once pdfinfo reads it.
        wait_until("a whole PDF in %s" % pdf,
                   lambda: subprocess.run(["pdfinfo", pdf], capture_output=True).returncode == 0, 20)
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
        self.last_report_text, self.last_report_pdf = text, pdf
        return [ReportRow(line) for line in text.splitlines() if line.startswith("|")]

    def print_to_file(self, timeout=20):
        """PRINT with the destination File: what it appended to otprint.txt on the drive."""
        path = self.path("usb", "otprint.txt")
        before = os.path.getsize(path) if os.path.exists(path) else 0
        self.key("PRINT")
        wait_until("the report on %s" % path, lambda: os.path.exists(path) and os.path.getsize(path) > before, timeout)
        # Whole once it stops growing.
        size = [-1]

        def settled():
            now = os.path.getsize(path)
            done, size[0] = now == size[0], now
            return done

        wait_until("%s to be whole" % path, settled, timeout, poll=0.5)
        with open(path, errors="replace") as f:
            f.seek(before)
            return f.read()

    @staticmethod
    def readout_breaks(p):
        """Rows of the readout box on the picture (top right) where a column of background cuts a
        number between digits that should touch: the erased strip."""
        broken = []
        for top in (108, 133):
            cols = [p.count(lambda c: sum(c) < 300, (x, top, 1, 20)) > 0 for x in range(600, 760)]
            runs = "".join("#" if c else "." for c in cols).strip(".")
            if "......." in runs:
                broken.append(top)
        return broken

    @staticmethod
    def camera_picture_box(p):
        """The full-screen view's picture: the box of what is not its black frame, along the
        screen's middle row and column."""
        row = [x for x in range(p.width) if p.pixel(x, p.height // 2 - 40) != (0, 0, 0)]
        column = [y for y in range(p.height) if p.pixel(p.width // 2 - 40, y) != (0, 0, 0)]
        if not row or not column:
            return 0, 0, 0, 0
        return row[0], column[0], row[-1] - row[0] + 1, column[-1] - column[0] + 1

    @staticmethod
    def camera_match(p):
        """Share of sampled pixels of the full-screen view's picture that are the scene's greys
        (neither the empty view's blue nor a colour)."""
        left, top, width, height = Unit.camera_picture_box(p)
        samples = [(x, y) for x in range(left + 4, left + width - 4, 24) for y in range(top + 4, top + height - 4, 24)]
        if not samples:
            return 0.0
        good = sum(1 for x, y in samples if len(set(p.pixel(x, y))) == 1 and p.pixel(x, y) != (0, 0, 0))
        return good / len(samples)

    # Files.

    def path(self, *parts):
        return os.path.join(self.home, *parts)


class Quiet:
    """A watch that nothing comes up unasked for a while, kept beside the scenario's steps: a thread
    with an X connection of its own looks at the screen twice a second, where no box may show but
    those the scenario opens on purpose (Unit.asked). The log may carry no error, failure or
    time-out in the whole while, and once the scenario's steps are done (end), no line at all:
    the program left alone says nothing."""

    UNASKED = re.compile(r"(?i)error|fail|time-?out|timed out")

    def __init__(self, unit, seconds):
        self.unit, self.seconds = unit, seconds
        self.start, self.log_from = time.monotonic(), len(unit.log.lines())
        self.found, self.looks = None, 0
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        x = xdisplay.Display(self.unit.display.name)
        try:
            left, top, _, _ = self.unit.panel
            box = (left + SCREEN_LEFT, top + SCREEN_TOP, 800, 600)
            while not self.done.is_set() and self.found is None:
                turn, asking = self.unit.asked_turn, self.unit.asking
                image = x.screen().root.get_image(*box, X.ZPixmap, 0xFFFFFFFF)
                p = Picture(box[2], box[3], image.data)
                # Judged only when no asked box was open at any time of the shot.
                if not asking and not self.unit.asking and turn == self.unit.asked_turn:
                    self.looks += 1
                    if Unit.box_shown(p):
                        at = time.monotonic() - self.start
                        path = os.path.join(self.unit.folder, "unasked-box.png")
                        p.save_png(path)
                        self.found = "a box came up by itself %.0f s into the quiet minute: %s" % (at, path)
                self.done.wait(0.5)
        except Exception as e:  # the display gone with a scenario that failed before the end
            if not self.done.is_set():
                self.found = "the quiet watch stopped: %s" % e
        finally:
            x.close()

    def end(self):
        """Waits out the rest of the while (the program left alone), then fails on what came."""
        idle_from = len(self.unit.log.lines())
        rest = self.seconds - (time.monotonic() - self.start)
        step("%.0f s more of the quiet watch, nothing touched" % max(rest, 0))
        while time.monotonic() - self.start < self.seconds and self.found is None:
            time.sleep(0.5)
        self.done.set()
        self.thread.join(10)
        lines = self.unit.log.lines()
        figure("quiet watch", "%.0f s, %d looks at the screen, %d log lines while acting, %d while idle" % (
            time.monotonic() - self.start, self.looks, idle_from - self.log_from, len(lines) - idle_from))
        expect(self.found is None, self.found)
        unasked = [line for line in lines[self.log_from:idle_from] if self.UNASKED.search(line)]
        expect(not unasked, "the log carried unasked lines in the quiet minute: %s" % unasked[:5])
        expect(len(lines) == idle_from, "the program left alone logged: %s" % lines[idle_from:idle_from + 5])
        expect(self.looks >= self.seconds // 2, "the screen was looked at only %d times in %d s" % (self.looks, self.seconds))


def run(scenario, name, **unit_options):
    """Runs one scenario on a fresh unit; on a failure keeps and names its folder, else removes it."""
    print("== %s" % name, flush=True)
    print("   %s" % (sys.modules["__main__"].__doc__ or "").strip().replace("\n", "\n   "), flush=True)
    unit = None
    ok = False
    try:
        unit = Unit(name, **unit_options)
        scenario(unit)
        ok = True
    except Failure as failure:
        print("FAILED: %s" % failure, flush=True)
    except Exception:
        traceback.print_exc()
    finally:
        if unit is not None:
            if not ok and unit.display and unit.program is not None:
                try:
                    _, path = unit.screenshot("at-failure")
                except Exception:
                    pass
            unit.close()
            if ok:
                print("== passed", flush=True)
            else:
                print("== kept for the failure: %s" % unit.folder, flush=True)
                for f in sorted(os.listdir(unit.folder)):
                    print("   %s" % os.path.join(unit.folder, f), flush=True)
    sys.exit(0 if ok else 1)


# The unit's settings file and where the part lies on the stage.


def set_unit_settings(unit, section, values, name="tarvo.ini"):
    """Keys of a section of the unit's settings file set (added when missing), as a service engineer
    edits it between runs."""
    path = unit.path(name)
    lines = open(path).read().splitlines() if os.path.exists(path) else []
    start = next((i for i, line in enumerate(lines) if line.strip() == "[%s]" % section), None)
    if start is None:
        lines.append("[%s]" % section)
        start = len(lines) - 1
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("[")), len(lines))
    body = [line for line in lines[start + 1:end] if line.split("=")[0].strip() not in values]
    body += ["%s=%s" % (key, value) for key, value in values.items()]
    lines[start + 1:end] = body
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


class Placement:
    """The part moved on the stage by (x, y) mm and turned by the angle about the stage's zero
    ("[CameraSim] PartX, PartY, PartAngle"): where a point of the part, in stage millimetres as it
    lies unmoved, now lies."""

    def __init__(self, x, y, degrees):
        self.x, self.y, self.degrees = x, y, degrees

    def at(self, px, py):
        import math
        a = math.radians(self.degrees)
        return (self.x + px * math.cos(a) - py * math.sin(a), self.y + px * math.sin(a) + py * math.cos(a))

    def place(self, unit):
        counts = 1 / SCENE.MM_PER_COUNT
        values = {"PartX": "%g" % (self.x * counts), "PartY": "%g" % (self.y * counts),
                  "PartAngle": "%g" % self.degrees}
        figure("the part placed", "moved %.4f, %.4f mm, turned %g degrees (%s)" % (
            self.x, self.y, self.degrees, ", ".join("%s=%s" % kv for kv in values.items())))
        set_unit_settings(unit, "CameraSim", values)
