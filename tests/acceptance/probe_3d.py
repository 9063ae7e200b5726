"""Probe-3d machine, the touch probe's day: the operator qualifies the stylus on the 20 mm reference
sphere (the probe window's Teach Probe, five touches, FINISH), then measures the 25 mm ball of the
part and the block's left face by touches, pushing the stage by hand in the stage window. The
qualified tip's diameter (from the fit the unit logs) and the printed sphere's centre and diameter
are within 0.001 mm of the stage's probe scene, the printed plane is flat and faces -X, the plane's
X, Y and Z that the extra menu sends to a host PC on port 0 put it on the block's face amid its
touches within 0.001 mm, and both features are in the list. The hand's drags move the stage at the
map's scale, as far as the pointer went over what the map shows. The probe window's Properties page
and its Teach Probe window cover the DRO behind them while its values change: no row line of the DRO
runs through them. VIEW names the plane's angles by the DRO pane's letters: its theta row is the
DRO pane's to the pixel, and its phi is the Greek letter, its stem through the middle of its bowl."""

import time

from Xlib import X
from Xlib.ext import xtest

from driver import Failure, box_shown, expect, figure, main_shown, near, step
from hostpc import run_serial
from manual_point import no_optical_edge_keys

TOLERANCE = 0.001
MM_PER_COUNT = 0.0005  # the default scales
Z_COUNTS_PER_PIXEL = 10  # the stage window's hand on Z
# Where the window's hand let go of the stage: its counts of X, Y and Z.
HAND_LETS_GO = r"^SimulatedStage: -?\d+ ms, X (-?\d+) Y (-?\d+) Z (-?\d+): the window's hand lets go"
# The stage's default probe scene (README "Simulated probe"), in counts.
SPHERE, SPHERE_D = (0, 0, -30000), 40000
BALL, BALL_D = (0, 90000, -70000), 50000
BLOCK_LEFT = 40000
TIP_D = 4000
QUALIFICATION_DIAMETER_MM = 20.0

PROBE_BUTTON, TEACH_PROBE = (505, 40), (474, 233)
# A pixel of the probe button's face: the red drop-down face while the tip is not qualified.
PROBE_FACE = (487, 22)
MEASURE_TAB, SPHERE_TOOL, PLANE_TOOL = (715, 495), (182, 553), (258, 553)
# The extra menu of the ready-made machine: its class's icon, then send X, Y and Z of the last feature.
EXTRA_TAB, SEND_ICONS = (497, 495), {"X": (256, 553), "Y": (336, 553), "Z": (416, 553)}
PROBE_WINDOW = (260, 170, 280, 260)  # the Teach Probe window on the screen
# Inside the probe window's frame: rows from top to bottom, columns from left to right (its tab, a
# trapezoid at the top left, by the columns inside both of its slanted sides).
PROBE_WINDOW_INSIDE = ((172, 189, 275, 345), (192, 428, 262, 538))
# The DRO's row lines: their grey, and where a line runs clear of the probe window.
LINE_GREY = (199, 199, 199)
LINE_CLEAR = (560, 690)
# The X row's value above the probe window: it shows a touch's X.
X_VALUE_ABOVE = (365, 110, 250, 55)
DRO_TAB, VIEW_TAB = (65, 73), (190, 73)
# A pixel of VIEW's square, and its fill.
VIEW_SQUARE, SQUARE_FILL = (300, 300), (231, 231, 231)
# The plane's theta row (its first information row): the DRO pane's, and VIEW's. The phi row of VIEW
# (its second result row).
DRO_THETA, VIEW_THETA, VIEW_PHI = (605, 112, 50, 44), (478, 188, 50, 40), (478, 150, 50, 36)
LEFT, MIDDLE = 1, 2
# The most a stroke takes the pointer from the stage window's centre, in pixels (the window fills
# the room right of the panel): a stroke goes from one side of the centre to the other.
REACH = 300
STROKE = 2 * REACH - 2  # pixels, inside the window at both ends
SWEEP = 150  # pixels of one motion of a stroke
SCALE_STROKE = 200  # pixels of the strokes that find the hand's scale


def mm(counts):
    return counts * MM_PER_COUNT


class Hand:
    """The operator's hand on the stage window: a drag with the left button pushes X and Y by the
    pointer's travel at the map's scale (learnt from the stage's own lines at the first strokes),
    with the middle button Z, 10 counts a pixel. Where the hand left the stage is the stage's own
    line at each release, so a push's part of a pixel never adds up."""

    def __init__(self, unit):
        self.unit = unit
        self.window = unit.stage_window()
        figure("stage window", "%d, %d, %d x %d" % self.window)
        left, top, width, height = self.window
        expect(width // 2 >= REACH and height // 2 >= REACH,
               "the stage window %d x %d leaves the hand less than %d pixels" % (width, height, REACH))
        self.at = [0, 0, 0]
        # Out and back along X, well above the solids: the stage's counts give the scale.
        out = self.drag(LEFT, SCALE_STROKE, 0)
        back = self.drag(LEFT, -SCALE_STROKE, 0)
        self.scale = (out[0] - back[0]) / SCALE_STROKE
        figure("the hand's scale", "%.2f counts a pixel in X and Y" % self.scale)
        expect(self.scale > 0, "a drag of %d pixels moved X %d counts" % (SCALE_STROKE, out[0] - back[0]))

    def drag(self, button, dx, dy):
        """One stroke of the hand across the window's centre by (dx, dy) pixels: the button pressed,
        the pointer moved in a few long motions as a hand sweeps, the button let go. The program
        takes the travel of each motion and probes along it, so the motions' length costs nothing
        in accuracy; the X server keeps their order, so nothing waits between them. Returns the
        stage's counts where the hand let it go."""
        left, top, width, height = self.window
        x0, y0 = left + width // 2 - dx // 2, top + height // 2 - dy // 2
        d = self.unit.display
        mark = self.unit.log.mark()
        d.move(x0, y0)
        xtest.fake_input(d.x, X.ButtonPress, button)
        steps = max(1, -(-max(abs(dx), abs(dy)) // SWEEP))
        for i in range(1, steps + 1):
            xtest.fake_input(d.x, X.MotionNotify, x=x0 + dx * i // steps, y=y0 + dy * i // steps)
        xtest.fake_input(d.x, X.ButtonRelease, button)
        d.x.sync()
        m = self.unit.log.wait(HAND_LETS_GO, 10, since=mark)
        self.at = [int(m.group(k)) for k in (1, 2, 3)]
        return self.at

    def push(self, dx=0, dy=0, dz=0):
        """Pushes the stage by counts of X, Y, Z, one axis after the other, in drags within reach:
        X and Y to the nearest pixel of the map's scale, Z exactly."""
        for axis, counts in enumerate((dx, dy, dz)):
            if axis < 2:
                pixels = round(counts / self.scale)
            else:
                expect(counts % Z_COUNTS_PER_PIXEL == 0, "a push of %d counts of Z is no whole number of pixels" % counts)
                pixels = counts // Z_COUNTS_PER_PIXEL
            while pixels:
                part = max(-STROKE, min(STROKE, pixels))
                if axis == 0:
                    self.drag(LEFT, part, 0)
                elif axis == 1:
                    self.drag(LEFT, 0, -part)
                else:
                    self.drag(MIDDLE, 0, -part)
                pixels -= part

    def go(self, x=None, y=None, z=None):
        """To a place, X, Y, Z in that order (X and Y within half a pixel of the map's scale)."""
        for axis, v in enumerate((x, y, z)):
            if v is not None:
                delta = [0, 0, 0]
                delta[axis] = v - self.at[axis]
                self.push(*delta)


def touch_along(unit, hand, axis, towards, approach, what, changed):
    """A touch: the stage pushed along one axis from where it stands by approach counts (past the
    surface), then back; the screen box changes as the point is taken."""
    before = unit.steady(what, lambda p: p.crop(*changed).data)
    delta = [0, 0, 0]
    delta[axis] = towards * approach
    hand.push(*delta)
    unit.wait_screen(what, lambda p: p.crop(*changed).data != before, 10)
    delta[axis] = -delta[axis]
    hand.push(*delta)


def sphere_touches(unit, hand, centre, contact, what, changed):
    """Five touches on a sphere: its top, then its equator from -X, -Y, +X and +Y, going round it
    at half a millimetre off the surface; the stage ends beside its +Y side."""
    cx, cy, cz = centre
    clear = contact + 1000
    hand.go(x=cx, y=cy)
    hand.go(z=cz + clear)
    touch_along(unit, hand, 2, -1, 1400, "%s: the top" % what, changed)
    hand.go(x=cx - clear)
    hand.go(z=cz)
    touch_along(unit, hand, 0, 1, 1400, "%s: -X" % what, changed)
    hand.go(y=cy - clear)
    hand.go(x=cx)
    touch_along(unit, hand, 1, 1, 1400, "%s: -Y" % what, changed)
    hand.go(x=cx + clear)
    hand.go(y=cy)
    touch_along(unit, hand, 0, -1, 1400, "%s: +X" % what, changed)
    hand.go(y=cy + clear)
    hand.go(x=cx)
    touch_along(unit, hand, 1, -1, 1400, "%s: +Y" % what, changed)


def dro_lines(p):
    """The rows of the DRO's row lines: the grey across the pane right of the probe window."""
    return [y for y in range(100, 500) if all(p.pixel(x, y) == LINE_GREY for x in range(*LINE_CLEAR))]


def longest_grey_run(p, y, left, right):
    run = best = 0
    for x in range(left, right):
        run = run + 1 if p.pixel(x, y) == LINE_GREY else 0
        best = max(best, run)
    return best


def covers_lines(unit, lines, what):
    """The probe window over the DRO: along each of the DRO's row lines no run of the line's grey
    inside the window longer than an edge's shade."""
    p, path = unit.screenshot(what.replace(" ", "-"))
    runs = {y: longest_grey_run(p, y, left, right + 1) for y in lines
            for top, bottom, left, right in PROBE_WINDOW_INSIDE if top <= y <= bottom}
    figure("longest run of the DRO's line grey in %s" % what, runs)
    expect(runs, "no DRO line behind %s: lines at %s" % (what, lines))
    struck = {y: n for y, n in runs.items() if n > 4}
    expect(not struck, "the DRO's row lines run through %s at %s: %s" % (what, struck, path))


def ink(p, box):
    """The ink of a label (dark or blue pixels) as a set of points from the top left of its ink."""
    left, top, width, height = box
    points = {(x, y) for y in range(top, top + height) for x in range(left, left + width) if sum(p.pixel(x, y)) < 600}
    if not points:
        return points
    x0, y0 = min(x for x, _ in points), min(y for _, y in points)
    return {(x - x0, y - y0) for x, y in points}


def stem_in_middle(points):
    """Of the label's first glyph (its columns up to the first empty one), whether the column with the
    longest run of ink stands in the middle third of the glyph: phi's stem crosses its bowl, where the
    letter p has it on the left."""
    columns = sorted({x for x, _ in points})
    glyph = []
    for x in columns:
        if glyph and x != glyph[-1] + 1:
            break
        glyph.append(x)

    def run(x):
        ys = sorted(y for px, y in points if px == x)
        best = length = 0
        for i, y in enumerate(ys):
            length = length + 1 if i and y == ys[i - 1] + 1 else 1
            best = max(best, length)
        return best

    stem = max(glyph, key=run)
    width = glyph[-1] - glyph[0] + 1
    return glyph[0] + width / 3 <= stem <= glyph[0] + 2 * width / 3, stem - glyph[0], width


def view_angles(unit, dro):
    """VIEW of the plane: its theta row's label is the DRO pane's to the pixel, its phi's stem in the
    middle of the glyph."""
    step("VIEW: the plane's angles in the DRO pane's letters")
    unit.touch(*VIEW_TAB)
    unit.wait_screen("the feature view", lambda q: q.pixel(*VIEW_SQUARE) == SQUARE_FILL and ink(q, VIEW_THETA), 10)
    unit.steady("VIEW's rows", lambda q: q.crop(470, 120, 300, 250).data)
    p, path = unit.screenshot("view")
    theta_dro, theta_view = ink(dro, DRO_THETA), ink(p, VIEW_THETA)
    figure("theta label ink", "%d pixels in the DRO pane, %d in VIEW" % (len(theta_dro), len(theta_view)))
    expect(theta_dro and theta_view == theta_dro, "VIEW's theta label is not the DRO pane's: %s" % path)
    middle, stem, width = stem_in_middle(ink(p, VIEW_PHI))
    figure("VIEW's phi", "its stem %d pixels into a glyph %d wide" % (stem, width))
    expect(middle, "VIEW's phi label is no phi (its stem %d of %d pixels in): %s" % (stem, width, path))
    unit.touch(*DRO_TAB)
    unit.wait_screen("the DRO pane", lambda q: q.pixel(*VIEW_SQUARE) != SQUARE_FILL, 10)


def wait_main(unit):
    return unit.wait_screen("the main screen", main_shown, 30)


def report_values(text, name):
    """The values of the report's feature whose name starts with name: label -> number."""
    import re
    values, inside = {}, False
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3:
            continue
        if cells[1]:
            inside = cells[1].startswith(name)
        m = re.match(r"^(\S+)\s+(-?\d+(?:\.\d+)?)$", cells[2])
        angle = re.match(r"^<\s+(\d+)\.(\d+)\.(\d+)$", cells[2])
        if inside and m:
            values[m.group(1)] = float(m.group(2))
        elif inside and angle:
            values["angle"] = tuple(int(v) for v in angle.groups())
    return values


def scenario(unit):
    unit.wait_box("the touch screen needs calibrating")
    unit.answer(1, "touch screen calibration (No)")
    p = wait_main(unit)
    unit.screenshot("start")
    unqualified = p.pixel(*PROBE_FACE)
    lines = dro_lines(p)
    figure("the DRO's row lines", lines)
    expect(len(lines) >= 2, "the DRO shows %d row lines" % len(lines))
    hand = Hand(unit)

    step("the probe window: Teach Probe on the %g mm reference sphere" % QUALIFICATION_DIAMETER_MM)
    unit.touch(*PROBE_BUTTON)
    time.sleep(1.5)
    unit.screenshot("probe-window")
    # A touch on the reference sphere's -X side under the window: the DRO behind it shows the
    # touch's X, above the window.
    clear = (SPHERE_D + TIP_D) // 2 + 1000
    hand.go(x=SPHERE[0] - clear)
    hand.go(z=SPHERE[2])
    touch_along(unit, hand, 0, 1, 1400, "a touch under the Properties page", X_VALUE_ABOVE)
    covers_lines(unit, lines, "the Properties page")
    hand.go(z=0)
    hand.go(x=0)
    mark = unit.log.mark()
    unit.touch(*TEACH_PROBE)
    time.sleep(1)
    unit.screenshot("teaching")
    sphere_touches(unit, hand, SPHERE, (SPHERE_D + TIP_D) // 2, "qualification", (285, 315, 200, 50))
    unit.screenshot("qualification-points")
    covers_lines(unit, lines, "the Teach Probe window")
    unit.key("FINISH")
    time.sleep(1)
    # The fit through the ball's centres logs its diameter: the sphere's plus the ball's.
    fit = unit.log.wait(r"^Diameter = (-?[0-9.]+)", 10, since=mark)
    near("qualified tip diameter", float(fit.group(1)) - QUALIFICATION_DIAMETER_MM, mm(TIP_D), TOLERANCE)
    p, path = unit.screenshot("qualified")
    if box_shown(p):
        raise Failure("the qualification ended with a box: %s" % path)
    unit.key("QUIT")
    p = wait_main(unit)
    # The button's face is drawn a moment after the main screen comes back.
    try:
        p = unit.wait_screen("the probe button's qualified face",
                             lambda q: main_shown(q) and q.pixel(*PROBE_FACE) != unqualified, 5)
    except Failure:
        p = unit.screen()
    figure("probe button face", "%s (unqualified: %s)" % (p.pixel(*PROBE_FACE), unqualified))
    expect(p.pixel(*PROBE_FACE) != unqualified, "the probe button still shows the unqualified tip")

    step("the 3D measure set: a sphere on the part's ball")
    unit.touch(*MEASURE_TAB)
    time.sleep(0.5)
    unit.touch(*SPHERE_TOOL)
    unit.wait_screen("the points counter", unit.counter_shown, 10)
    # Round the reference sphere's side and over the block's end to the ball.
    hand.go(x=SPHERE[0] + 23000)
    hand.go(y=BALL[1], z=-30000)
    sphere_touches(unit, hand, BALL, (BALL_D + TIP_D) // 2, "sphere", (15, 100, 105, 55))
    unit.key("FINISH")
    time.sleep(1)
    unit.screenshot("sphere")

    step("a plane on the block's left face")
    unit.touch(*PLANE_TOOL)
    unit.wait_screen("the points counter", unit.counter_shown, 10)
    face = BLOCK_LEFT - TIP_D // 2
    hand.go(x=face - 8000)
    for y, z in ((-20000, -70000), (20000, -70000), (20000, -110000), (-20000, -110000)):
        hand.go(y=y, z=z)
        hand.push(dx=7000)
        touch_along(unit, hand, 0, 1, 1400, "plane at %d, %d" % (y, z), (15, 100, 105, 55))
        hand.push(dx=-7000)
    unit.key("FINISH")
    p = unit.wait_screen("the plane and the sphere in the feature list", lambda q: unit.features_listed(q) == 2, 10)
    unit.screenshot("plane")
    figure("features listed", unit.features_listed(p))
    unit.steady("the DRO pane's rows", lambda q: q.crop(*DRO_THETA).data)
    view_angles(unit, unit.screen())

    step("PRINT: the report")
    unit.print_report()
    text = unit.last_report_text
    figure("report", "\n" + text)
    sphere = report_values(text, "Sph")
    plane = report_values(text, "Pln")
    figure("sphere values", sphere)
    figure("plane values", plane)
    expect(sphere, "the report has no sphere:\n%s" % text)
    expect(plane, "the report has no plane:\n%s" % text)
    near("sphere centre X", sphere.get("X", float("nan")), mm(BALL[0]), TOLERANCE)
    near("sphere centre Y", sphere.get("Y", float("nan")), mm(BALL[1]), TOLERANCE)
    near("sphere centre Z", sphere.get("Z", float("nan")), mm(BALL[2]), TOLERANCE)
    near("sphere diameter", sphere.get("dia", sphere.get("D", float("nan"))), mm(BALL_D), TOLERANCE)
    # The report gives a plane its flatness and the angle of its normal in the XY plane (degrees,
    # minutes, seconds): the block's left face faces -X.
    near("plane flatness", plane.get("f", float("nan")), 0.0, TOLERANCE)
    expect(plane.get("angle") == (180, 0, 0), "the plane's normal is at %s, not 180.00.00" % (plane.get("angle"),))

    step("the extra menu: the plane's X, Y and Z sent to the host PC on port 0")
    bar = unit.steady("the bottom bar", lambda p: p.crop(140, 525, 640, 60).data)
    unit.touch(*EXTRA_TAB)
    unit.wait_screen("the extra menu's icons in the bottom bar", lambda p: p.crop(140, 525, 640, 60).data != bar, 10)
    unit.screenshot("extra-menu")
    sent = {axis: sent_value(unit, axis) for axis in "XYZ"}
    figure("plane sent", sent)
    # The plane's place is the centre of its touches: on the face, amid the four of them.
    near("plane X (the block's face)", sent["X"], mm(BLOCK_LEFT), TOLERANCE)
    near("plane Y", sent["Y"], mm(0), TOLERANCE)
    near("plane Z", sent["Z"], mm(-90000), TOLERANCE)
    no_optical_edge_keys(unit)

    map_click_under_ball(unit, hand)


# The solids' colours on the stage window's map.
SPHERE_COLOUR, BALL_COLOUR, BLOCK_COLOUR = (48, 96, 192), (48, 160, 64), (128, 96, 64)
BLOCK = ((40000, -40000), (100000, 40000))  # the block's corners in X and Y (the scene's default)


def map_click_under_ball(unit, hand):
    """The stage window's map shows the sphere, the ball and the block where the scene has them (the
    block's edges give the map's scale and place); a click on the ball brings the stage under it, so
    that a push up touches the ball's bottom."""
    step("the stage window's map: the probe's solids, and a click under the ball")
    window = hand.window
    shot = unit.display.shot(window)
    found = {c: [] for c in (SPHERE_COLOUR, BALL_COLOUR, BLOCK_COLOUR)}
    for y in range(0, window[3], 2):
        for x in range(0, window[2], 2):
            c = shot.pixel(x, y)
            if c in found:
                found[c].append((x, y))
    expect(all(found.values()), "the map lacks a solid: %s" % unit.screenshot("map-solids")[1])
    box = {c: (min(x for x, _ in q), max(x for x, _ in q), min(y for _, y in q), max(y for _, y in q))
           for c, q in found.items()}
    bx0, bx1, by0, by1 = box[BLOCK_COLOUR]
    (lx, ly), (hx, hy) = BLOCK
    scale = ((hx - lx) / (bx1 - bx0) + (hy - ly) / (by1 - by0)) / 2
    figure("map scale", "%.1f counts a pixel, the block at %s" % (scale, box[BLOCK_COLOUR]))
    # The block's edges give the scale to a pixel of its width and depth.
    expect(abs(hand.scale - scale) <= 0.02 * scale, "a drag moves the stage %.2f counts a pixel, the map shows "
           "%.1f counts a pixel" % (hand.scale, scale))

    def at(c):
        x0, x1, y0, y1 = box[c]
        return lx + ((x0 + x1) / 2 - bx0) * scale, hy - ((y0 + y1) / 2 - by0) * scale, (x1 - x0) * scale

    for c, (centre, diameter), what in ((SPHERE_COLOUR, (SPHERE, SPHERE_D), "sphere"),
                                        (BALL_COLOUR, (BALL, BALL_D), "ball")):
        x, y, d = at(c)
        figure("the map's %s" % what, "centre %.0f, %.0f, diameter %.0f counts" % (x, y, d))
        for got, want, name in ((x, centre[0], "X"), (y, centre[1], "Y"), (d, diameter, "diameter")):
            expect(abs(got - want) <= 3 * scale, "the map's %s %s is %.0f counts, not %d" % (what, name, got, want))
    # Below the ball's bottom, clear of everything; the hand then pushes Z up through its bottom.
    below = BALL[2] - (BALL_D + TIP_D) // 2 - 10000
    hand.go(z=below)
    (x0, x1, y0, y1) = box[BALL_COLOUR]
    d = unit.display
    d.move(window[0] + (x0 + x1) // 2, window[1] + (y0 + y1) // 2)
    d.button(True)
    time.sleep(0.1)
    d.button(False)
    readout = (140, 100, 560, 260)
    before = unit.screen().crop(*readout).data
    hand.push(dz=20000)
    unit.wait_screen("the touch on the ball's bottom in the readout", lambda p: p.crop(*readout).data != before, 10)
    unit.screenshot("touched-under-the-ball")


def sent_value(unit, axis):
    """The number the unit sends on port 0 for the send icon of the axis (touched again when a
    loaded machine lets the touch go by)."""
    import re
    unit.port.drain()
    for attempt in range(3):
        unit.touch(*SEND_ICONS[axis])
        try:
            line = unit.port.lines(1, 5)[0]
        except Failure:
            figure("send %s touched again" % axis, attempt + 1)
            continue
        m = re.search(r"-?\d+\.\d+", line)
        expect(m, "the unit sent %r for %s" % (line, axis))
        return float(m.group(0))
    raise Failure("the send %s icon sent nothing on port 0: %s" % (axis, unit.screenshot("send")[1]))


if __name__ == "__main__":
    run_serial(scenario, "probe_3d", machine="probe-3d")
