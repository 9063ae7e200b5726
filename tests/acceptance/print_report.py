"""Video machine, printing: a circle of the plate measured with the single edge tool, then PRINT
sends the report to the unit's PDF printer; the PDF's text (pdftotext) names the circle and
holds its centre and diameter, within 0.002 mm of the scene's hole."""
from driver import SCENE, expect, figure, near, run, step
from video_steps import circle_by_edge_tool, first_start

TOLERANCE = 0.002


def scenario(unit):
    first_start(unit)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, diameter %.4f mm" % (hole.x, hole.y, 2 * hole.r))
    step("a circle with the single edge tool")
    circle_by_edge_tool(unit, hole)
    unit.screenshot("circle")
    step("PRINT: the report to the PDF printer")
    report = unit.print_report()
    for row in report:
        figure("report row", row.text.strip())
    circles = [row for row in report if row.kind == "circle"]
    expect(len(circles) == 1, "the report holds %d circles, not one:\n%s" % (len(circles),
                                                                           "\n".join(r.text for r in report)))
    circle = circles[0]
    expect("Circle" in circle.text or "Cir" in circle.text, "the circle's row has no name: %s" % circle.text)
    near("printed centre X", circle.x, hole.x, TOLERANCE)
    near("printed centre Y", circle.y, hole.y, TOLERANCE)
    near("printed diameter", circle.d, 2 * hole.r, 2 * TOLERANCE)


if __name__ == "__main__":
    run(scenario, "print_report", machine="video")
